// Addresses of the configuration's node entries.
#pragma once

#include <string>
#include <string_view>

namespace tx {

// Turns an address text (zone:net/node.point, parts may be omitted, "*" or
// "?" wildcards where allowed) into its AddressKey: four 5-character columns,
// each the number left-aligned and padded with blanks. In a wildcard address a
// part given as "*", or omitted, becomes "?????", each "?" stands for one
// digit, and the key is cut at the first column that begins with "?"; without
// wildcards an omitted part becomes "0". "*" alone gives the empty key.
// False when the text is not such an address (characters other than
// 0-9 * ? : / ., a number above 65535, wildcards where none are allowed).
//
// The parts are read from the left, each ended by its own separator, so only
// trailing parts can be omitted: "2:280" is zone 2, net 280; "280/1" (no
// zone) is refused rather than guessed at. Within a part "*" fills the rest of
// its column with "?" ("28*" is "28???") and must end the part; a part of
// digits and "?" has at most five characters. The empty text counts as "*".
bool MakeAddressKey(std::string_view text, bool wildcardsAllowed, std::string& key);

// The key written back as address text ("2:280/*" and the like).
std::string AddressKeyToText(std::string_view key);

}  // namespace tx
