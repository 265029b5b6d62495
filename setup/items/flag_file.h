// GOLDED.FLG: GoldEd's names for the Version7 modem-type and node-flag bits,
// written from the flag list.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "config/configuration.h"

namespace tx {

// The name offered for it: the GOLDED directory (upper case, with its
// backslash; nothing when the variable is unset or empty) and "GOLDED.FLG".
std::string DefaultFlagFileName();

// The lines, CR LF ended: "NODEV7MODEM " + name padded to 30 characters,
// " b" and the modem-type bit less one, for every flag with a name and a
// modem-type bit in list order; an empty line; the same as "NODEV7FLAGS"
// lines for the node-flag bits.
std::string FlagFileText(const std::vector<ModemSource>& flags);

// Writes the text whole under a temporary name beside the file and renames
// it into place; 0 or the error number (the old file then stays).
int WriteFlagFile(std::string_view path, std::string_view text);

}  // namespace tx
