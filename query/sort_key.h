// The key an index files a sysop under, from a name as the sysop types it.
//
// The indexes hold names in sort form, last name first, in one letter case
// rule; a lookup turns the name it is given into that form the same way, so
// "John W. Smith", "john w smith" and "Smith, John W" all find
// "Smith, John W". A name with an at sign is kept as it is, in upper case.
#pragma once

#include <string>
#include <string_view>

namespace tx::query {

// Last name, separator, first names, suffix (Jr, Sr), each word with an upper
// case first letter; "Smith, John" is taken as already in that order.
std::string SortNameOf(std::string_view name, std::string_view separator);

// The keys of the formats.
std::string Version7NameKey(std::string_view name);   // "Smith, John W", at most 31
std::string GoldEdNameKey(std::string_view name);     // "Smith, John W", at most 34
std::string FrontdoorNameKey(std::string_view name);  // "SMITH JOHN W   ", exactly 15
std::string MaindoorNameKey(std::string_view name);   // "smith_john_w", at most 31

// A system name that is an address ("bbs@fido.example.org") is filed in
// SYSOP.NDX a second time, each word with an upper-case first letter
// ("Bbs@Fido.Example.Org"); empty for a name that is no such address.
std::string Version7AddressNameKey(std::string_view name);

}  // namespace tx::query
