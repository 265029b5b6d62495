// Small file-system routines on DOS paths. They answer with an error number
// (0 = success) and never end the program; only the copy, move and tree
// routines write log lines, and only on failure.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/files.h"

namespace tx {

bool FileExists(std::string_view path);
bool DirExists(std::string_view path);
int EnsureFile(std::string_view path);
int FileDelete(std::string_view path);
int SetFileAttr(std::string_view path, uint16_t attributes);
int SetFileTime(std::string_view path, uint32_t packed);
int FileCopy(std::string_view source, std::string_view target);
int FileMove(std::string_view source, std::string_view target);
int MakeDir(std::string_view path);
int RemoveDir(std::string_view path);
int ChangeDir(std::string_view path);
// Current directory of a drive, with a trailing backslash.
int GetDriveDir(char drive, std::string& path);
int ClearDirectory(std::string_view path);
int DeleteTreeContents(std::string& path);
// Searches the ";"-separated directory list, then PATH; for a name without
// extension .COM before .EXE before .BAT, then a file without extension.
// Returns the full path, or empty when not found.
std::string FindProgram(std::string_view name, std::string_view directoryList);
std::string TempDirectory();

// Files-only search (mask 0x37, directories and volume labels skipped).
int FindFiles(std::string_view pattern, plat::SearchRec& rec);
int FindNextFile(plat::SearchRec& rec);

// Path helpers used everywhere.
std::string AddBackslash(std::string_view directory);  // "" stays ""
std::string DirectoryOf(std::string_view path);         // with its backslash
std::string FileNameOf(std::string_view path);
std::string UpperCase(std::string_view text);            // ASCII a-z only
bool EqualNoCase(std::string_view a, std::string_view b);

}  // namespace tx
