// Small text helpers for the fixed-width fields and keys of the configuration.
//
// Letter case is folded for a-z only, as every comparison of the
// configuration does; other bytes (code page 437 letters included) stay.
// Whole texts are upper-cased and compared with UpperCase and EqualNoCase of
// the common library.
#pragma once

#include <string>
#include <string_view>

namespace tx::cfgtext {

char UpperChar(char c);
char LowerChar(char c);
// Blanks appended up to `width`; a longer text stays as it is.
std::string PadRight(std::string_view text, size_t width);
std::string TrimRightBlanks(std::string_view text);
std::string TrimBlanks(std::string_view text);

}  // namespace tx::cfgtext
