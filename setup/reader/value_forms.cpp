/*
 * Checks and converts single words of the configuration text. The parsers return false for a word
 * they reject and write their output only on success, so a caller's earlier value survives a bad
 * line. Paths go through ExpandValue first, which makes them absolute, and then through the checks
 * for a directory or a file.
 */
#include "setup/reader/value_forms.h"

#include "common/fileops.h"
#include "platform/paths.h"

namespace tx {

bool ParseNumber(std::string_view word, uint32_t& value) {
  if (word.empty()) return false;
  uint32_t v = 0;
  for (char c : word) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + static_cast<uint32_t>(c - '0');
    // Tested after each digit, so v is at most 65535 before the next step and v * 10 + 9 fits 32
    // bits however long the word is; 65536 fails at its last digit.
    if (v > 65535) return false;
  }
  value = v;
  return true;
}

bool ParseSwitch(std::string_view word, bool& yes) {
  if (word.empty() || EqualNoCase(word, "YES")) {
    yes = true;
    return true;
  }
  if (EqualNoCase(word, "NO")) {
    yes = false;
    return true;
  }
  return false;
}

bool HasWildcard(std::string_view text) { return text.find_first_of("?*") != std::string_view::npos; }

bool HasDirectory(std::string_view text) { return text.find_first_of("\\/:") != std::string_view::npos; }

namespace {

// Characters a DOS file name cannot hold (the wildcards are checked apart).
bool IsNameCharacter(char c) {
  // Without the cast, bytes above 127 would be negative where char is signed and be refused as
  // blanks.
  if (static_cast<unsigned char>(c) <= ' ') return false;
  return std::string_view("\"+,/:;<=>[\\]|.?*").find(c) == std::string_view::npos;
}

bool IsNamePart(std::string_view part, size_t maxLength) {
  if (part.empty() || part.size() > maxLength) return false;
  for (char c : part)
    if (!IsNameCharacter(c)) return false;
  return true;
}

bool ExpandValue(std::string_view value, std::string& full) {
  if (value.size() < 3) return false;
  if (plat::ExpandPath(value, full) != 0) return false;
  // The size is tested first so that the indexing stays in range; only a result that starts with a
  // drive letter, colon and backslash passes.
  return full.size() >= 3 && ((full[0] >= 'A' && full[0] <= 'Z') || (full[0] >= 'a' && full[0] <= 'z')) &&
         full[1] == ':' && full[2] == '\\' && !HasWildcard(full);
}

}  // namespace

bool MakeDirectory(std::string_view value, std::string& directory) {
  std::string full;
  if (!ExpandValue(value, full)) return false;
  // The backslash is added before the length test, so it counts towards the limit.
  full = UpperCase(AddBackslash(full));
  if (full.size() > kPathWidth) return false;
  directory = full;
  return true;
}

bool ExpandFileName(std::string_view value, std::string& file) {
  std::string full;
  if (!ExpandValue(value, full)) return false;
  if (full.back() == '\\') return false;
  std::string name = FileNameOf(full);
  if (name.empty() || name == "." || name == "..") return false;
  file = UpperCase(full);
  return true;
}

bool MakeFullFileName(std::string_view value, std::string& file) {
  std::string full;
  if (!ExpandFileName(value, full) || full.size() > kPathWidth) return false;
  file = full;
  return true;
}

bool IsFileName(std::string_view name) {
  size_t dot = name.find('.');
  if (dot == std::string_view::npos) return IsNamePart(name, 8);
  // The split is at the first dot and a dot is no name character, so A.B.C fails on its extension
  // B.C, and a name ending in a dot fails on an empty one.
  return IsNamePart(name.substr(0, dot), 8) && IsNamePart(name.substr(dot + 1), 3);
}

bool IsBareName(std::string_view name) { return IsNamePart(name, 8); }

bool ParseTargets(std::string_view word, uint16_t& targets) {
  static constexpr struct {
    char letter;
    uint16_t bit;
  } kLetters[] = {{'7', 0x01}, {'F', 0x02}, {'G', 0x04}, {'D', 0x08}, {'M', 0x10}, {'R', 0x20}, {'T', 0x40}};
  // FD gives 0x02 + 0x08 = 0x0A, and a repeated letter changes nothing. An empty word is accepted
  // and gives 0.
  uint16_t bits = 0;
  for (char c : word) {
    char up = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    bool known = false;
    for (const auto& l : kLetters)
      if (l.letter == up) {
        bits |= l.bit;
        known = true;
      }
    if (!known) return false;
  }
  targets = bits;
  return true;
}

bool AddSwapWord(std::string_view word, uint16_t& bits) {
  static constexpr struct {
    const char* word;
    uint16_t bit;
  } kWords[] = {{"XMS", 2}, {"EMS", 4}, {"HIDE", 8}};
  for (const auto& w : kWords)
    if (EqualNoCase(word, w.word)) {
      bits |= w.bit;
      return true;
    }
  return false;
}

std::string UnderscoreToBlank(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c == '_') c = ' ';
  return out;
}

std::string Hex4(uint16_t value) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out(4, '0');
  // Filled from the right, lowest four bits first; leading zeros stay, so 0x2F gives 002F.
  for (int i = 3; i >= 0; --i) {
    out[static_cast<size_t>(i)] = kDigits[value & 0xF];
    value = static_cast<uint16_t>(value >> 4);
  }
  return out;
}

}  // namespace tx
