// File-name patterns and the kinds of file extensions.
//
// A pattern is an 8.3 name whose "#" stands for any decimal digit, "=" for
// any letter and "?" for any character; other characters stand for
// themselves, compared without regard to case (mailers store names in either
// case). The extension says what kind of file a name is.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace tx {

enum FileKind : int {
  kKindFullArchive = 0,  // NODELIST.ZIP: an archiver's own extension
  kKindDayArchive = 1,   // NODELIST.Z23: archiver letter and two digits of the day
  kKindDayNumber = 2,    // NODELIST.023: three digits of the day
  kKindFixed = 3,        // NODELIST.TXT: one fixed name
};

// The extensions and letters of the nine unpacking archivers, by number - 1.
struct ArchiverNames {
  std::array<std::string, 9> Extension;
  std::array<char, 9> Letter{};
};
// ARC A, ARJ J, LZH L, PAK P, RAR R, SQZ S, UC2 U, ZIP Z, ZOO O.
const ArchiverNames& BuiltInArchiverNames();

bool PatternMatch(std::string_view name, std::string_view pattern);

// "NODELIST.123" -> "NODELIST" and "123"; no dot: the whole name and "".
std::string BaseName(std::string_view name);
std::string Extension(std::string_view name);
bool HasExtension(std::string_view name);

// The kind a pattern's extension gives: "===", "=##", "###", anything else.
FileKind PatternKind(std::string_view patternExtension);
// The kind of a found file's extension.
FileKind FoundKind(std::string_view extension, const ArchiverNames& names);

bool IsDigits(std::string_view text, size_t count);
// A letter followed by two digits ("Z23").
bool IsLetterAndTwoDigits(std::string_view extension);

// A name is usable when, without trailing spaces, it is not empty and does
// not begin with "_".
bool IsUsableName(std::string_view name);
std::string WithoutTrailingSpaces(std::string_view text);

}  // namespace tx
