// DOS paths over host paths.
//
// Inside the system every path has the DOS form: drive letter, colon,
// backslashes, 8.3 names, compared without regard to case. A drive table maps
// letters to host directories: C: is "/" unless TARNIX_DRIVE_C names another
// directory; any other letter X: exists only when TARNIX_DRIVE_X names one.
#pragma once

#include <string>
#include <string_view>

namespace plat {

// Re-reads the TARNIX_DRIVE_x variables and resets the per-drive current
// directories. Done once on first use; tests call it after changing the
// environment.
void ReloadDriveTable();

// Host directory of a drive letter (any case), without trailing slash ("/" for
// a drive mapped to the root); empty when the drive does not exist.
std::string DriveRoot(char letter);

// A host absolute path ("/home/fido/nodelist") in DOS form, through the drive
// whose host directory is its longest prefix ("C:\HOME\FIDO\NODELIST"). The
// components keep their case. Empty when no drive covers the path.
std::string HostToDos(std::string_view hostAbsolute);

// Resolves a full DOS path ("C:\FIDO\NODELIST.123") to its host path. Each
// component is matched against the directory's entries without regard to case
// (an exact match first); a component that matches nothing keeps the case
// given, so new files are created as the system names them. Any path that
// ExpandPath takes is accepted (a relative one is expanded first, its given
// components keeping their case); a trailing backslash gives a trailing "/".
// Returns 0, or 15 for a drive that does not exist, 3 for a malformed path
// (a colon after the drive, a zero byte).
int DosToHost(std::string_view dosPath, std::string& hostPath);

// Expands a path to a full DOS path in upper case: a relative path is taken
// against the current directory of its drive (or of the current drive), "."
// and ".." are resolved, "/" counts as "\". A host absolute path (beginning
// with "/") is first turned into DOS form with HostToDos. A trailing backslash
// is kept. Returns 0, 15 (no such drive, or a host path no drive covers) or 3.
int ExpandPath(std::string_view path, std::string& full);

// The current drive letter (upper case).
char CurrentDrive();

// Current directory of a drive ("C:\FIDO", root "C:\"): drive 0 = current,
// a letter in either case, or 1 to 26 for A: to Z:. Returns 0 or 15.
int GetCurrentDir(char drive, std::string& dir);

// Makes a directory current on its drive; with a drive letter in the path (or
// a host absolute path), that drive becomes the current drive. Returns 0, 3
// when it is no directory, 15. The host working directory follows
// the current directory of the current drive, so started programs run there.
int ChangeDir(std::string_view path);

}  // namespace plat
