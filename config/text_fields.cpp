/*
 * Folds the case of single characters and pads or trims blanks; tabs and other white space are not
 * trimmed.
 */
#include "config/text_fields.h"

namespace tx::cfgtext {

char UpperChar(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
char LowerChar(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string PadRight(std::string_view text, size_t width) {
  std::string out(text);
  // The size test keeps the unsigned subtraction from wrapping.
  if (out.size() < width) out.append(width - out.size(), ' ');
  return out;
}

std::string TrimRightBlanks(std::string_view text) {
  size_t end = text.size();
  while (end > 0 && text[end - 1] == ' ') --end;
  return std::string(text.substr(0, end));
}

std::string TrimBlanks(std::string_view text) {
  size_t begin = 0;
  while (begin < text.size() && text[begin] == ' ') ++begin;
  // An all-blank text leaves begin at its size, which substr accepts, giving an empty result.
  return TrimRightBlanks(text.substr(begin));
}

}  // namespace tx::cfgtext
