// DOS names and wildcards.
//
// A pattern is matched the way DOS matches it: name and extension are padded
// with blanks to 8 and 3 characters, "*" fills the rest of its part with "?",
// and "?" matches any character, a blank included. So "?" also matches
// nothing at the end of a part, "*.*" matches a name without extension, and
// "*" alone only names without one. Characters of a pattern beyond 8 or 3 are
// ignored, as DOS ignores them.
#include <array>
#include <string_view>

#include "platform/files.h"

namespace plat {

namespace {

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Characters DOS does not allow in a name; bytes outside printable ASCII are
// left out too, since a host name in UTF-8 would not read as its DOS name.
bool IsNameCharacter(char c) {
  auto u = static_cast<unsigned char>(c);
  if (u <= 0x20 || u >= 0x7F) return false;
  return std::string_view("\"*+,./:;<=>?[\\]|").find(c) == std::string_view::npos;
}

bool AllNameCharacters(std::string_view part) {
  for (char c : part)
    if (!IsNameCharacter(c)) return false;
  return true;
}

template <size_t N>
std::array<char, N> PadPart(std::string_view part, bool pattern) {
  std::array<char, N> padded;
  padded.fill(' ');
  for (size_t i = 0; i < N && i < part.size(); ++i) {
    if (pattern && part[i] == '*') {
      for (size_t j = i; j < N; ++j) padded[j] = '?';
      break;
    }
    padded[i] = Upper(part[i]);
  }
  return padded;
}

template <size_t N>
bool MatchPart(const std::array<char, N>& name, const std::array<char, N>& pattern) {
  for (size_t i = 0; i < N; ++i)
    if (pattern[i] != '?' && pattern[i] != name[i]) return false;
  return true;
}

void SplitName(std::string_view text, std::string_view& base, std::string_view& extension) {
  size_t dot = text.find('.');
  base = text.substr(0, dot);
  extension = dot == std::string_view::npos ? std::string_view() : text.substr(dot + 1);
}

}  // namespace

bool IsShortName(std::string_view name) {
  std::string_view base, extension;
  SplitName(name, base, extension);
  if (base.empty() || base.size() > 8 || !AllNameCharacters(base)) return false;
  if (base.size() == name.size()) return true;
  return !extension.empty() && extension.size() <= 3 && AllNameCharacters(extension);
}

bool WildcardMatch(std::string_view name, std::string_view pattern) {
  if (!IsShortName(name)) return false;
  std::string_view nameBase, nameExtension, patternBase, patternExtension;
  SplitName(name, nameBase, nameExtension);
  SplitName(pattern, patternBase, patternExtension);
  return MatchPart(PadPart<8>(nameBase, false), PadPart<8>(patternBase, true)) &&
         MatchPart(PadPart<3>(nameExtension, false), PadPart<3>(patternExtension, true));
}

}  // namespace plat
