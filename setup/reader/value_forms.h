// The value forms of the configuration keywords: numbers, switches,
// directories, file names, targets and swap words.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tx {

// Field widths of TARNIX.BIN: a char[n] field holds n - 1 characters.
inline constexpr size_t kPathWidth = 79;

// Decimal digits only, 0..65535.
bool ParseNumber(std::string_view word, uint32_t& value);

// "YES" 1, "NO" 0, any case; an absent value (empty word) is yes.
bool ParseSwitch(std::string_view word, bool& yes);

// A directory in DOS form: at least 3 characters, made absolute (host paths
// through the drive table, relative ones against the current directory), a
// trailing backslash, drive-qualified, no wildcards, upper case, at most 79
// characters. The directory need not exist.
bool MakeDirectory(std::string_view value, std::string& directory);

// A full file name in DOS form: as a directory, but naming a file in it.
bool MakeFullFileName(std::string_view value, std::string& file);
// The same without the limit of 79 characters, for callers that treat an
// over-long name apart from an invalid one.
bool ExpandFileName(std::string_view value, std::string& file);

// A file name without directory: 1-8 name characters, optionally "." and 1-3
// extension characters, none of them a wildcard.
bool IsFileName(std::string_view name);
// A file name without directory, extension or wildcards.
bool IsBareName(std::string_view name);
bool HasWildcard(std::string_view text);
bool HasDirectory(std::string_view text);

// Letters of TargetLetters ("7", "F", "G", "D", "M", "R", "T"), any case.
bool ParseTargets(std::string_view word, uint16_t& targets);

// "XMS" 2, "EMS" 4, "HIDE" 8, any case; ORed into `bits`.
bool AddSwapWord(std::string_view word, uint16_t& bits);

// "_" becomes a blank (values cannot hold blanks on a line).
std::string UnderscoreToBlank(std::string_view text);

// Four upper-case hexadecimal digits.
std::string Hex4(uint16_t value);

}  // namespace tx
