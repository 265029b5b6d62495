/*
 * Matches file names against patterns and sorts extensions into kinds. PatternKind judges the
 * extension of a pattern, FoundKind that of a real file, and both give the same set of kinds, so
 * the two can be compared. Names are split at the first dot throughout.
 */
#include "update/files/file_names.h"

#include "common/fileops.h"

namespace tx {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

const ArchiverNames& BuiltInArchiverNames() {
  static const ArchiverNames names{{"ARC", "ARJ", "LZH", "PAK", "RAR", "SQZ", "UC2", "ZIP", "ZOO"},
                                   {'A', 'J', 'L', 'P', 'R', 'S', 'U', 'Z', 'O'}};
  return names;
}

bool PatternMatch(std::string_view name, std::string_view pattern) {
  // Each pattern sign stands for exactly one character, so lengths must agree: "NODELIST.###"
  // takes "NODELIST.023" but not "NODELIST.23".
  if (name.size() != pattern.size()) return false;
  for (size_t i = 0; i < name.size(); ++i) {
    const char p = pattern[i], c = name[i];
    if (p == '#') {
      if (!IsDigit(c)) return false;
    } else if (p == '=') {
      if (!IsLetter(c)) return false;
    } else if (p != '?' && Upper(p) != Upper(c)) {
      return false;
    }
  }
  return true;
}

std::string BaseName(std::string_view name) {
  size_t dot = name.find('.');
  // Without a dot the position is npos, and substr then gives the whole name.
  return std::string(name.substr(0, dot));
}

std::string Extension(std::string_view name) {
  size_t dot = name.find('.');
  return dot == std::string_view::npos ? std::string() : std::string(name.substr(dot + 1));
}

bool HasExtension(std::string_view name) { return name.find('.') != std::string_view::npos; }

FileKind PatternKind(std::string_view ext) {
  if (ext == "===") return kKindFullArchive;
  if (ext == "=##") return kKindDayArchive;
  if (ext == "###") return kKindDayNumber;
  return kKindFixed;
}

bool IsDigits(std::string_view text, size_t count) {
  if (text.size() != count) return false;
  for (char c : text)
    if (!IsDigit(c)) return false;
  return true;
}

bool IsLetterAndTwoDigits(std::string_view ext) {
  return ext.size() == 3 && IsLetter(ext[0]) && IsDigit(ext[1]) && IsDigit(ext[2]);
}

FileKind FoundKind(std::string_view ext, const ArchiverNames& names) {
  // Empty entries are skipped, or a name without an extension would count as a full archive. With
  // the built-in names "ZIP" is a full archive, "z23" a day archive, "023" a day number, and "X23"
  // is fixed because no archiver has that letter.
  for (const std::string& known : names.Extension)
    if (!known.empty() && EqualNoCase(known, ext)) return kKindFullArchive;
  // The letter is compared as the directory search gives it: upper case.
  if (IsLetterAndTwoDigits(ext))
    for (char letter : names.Letter)
      if (letter != 0 && letter == Upper(ext[0])) return kKindDayArchive;
  if (IsDigits(ext, 3)) return kKindDayNumber;
  return kKindFixed;
}

std::string WithoutTrailingSpaces(std::string_view text) {
  size_t end = text.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string() : std::string(text.substr(0, end + 1));
}

bool IsUsableName(std::string_view name) {
  std::string trimmed = WithoutTrailingSpaces(name);
  // The test for empty comes first, so there is a first character to look at.
  return !trimmed.empty() && trimmed[0] != '_';
}

}  // namespace tx
