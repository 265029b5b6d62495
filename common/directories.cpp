// Making, removing and changing directories.
#include "common/fileops.h"
#include "platform/errors.h"
#include "platform/paths.h"

namespace tx {
namespace {

// "C:\X\" names the directory "C:\X"; a root keeps its backslash.
std::string WithoutTrailingBackslash(std::string_view path) {
  std::string dir(path);
  if (dir.size() > 1 && dir.back() == '\\' && !(dir.size() == 3 && dir[1] == ':')) dir.pop_back();
  return dir;
}

}  // namespace

int MakeDir(std::string_view path) {
  std::string dir = WithoutTrailingBackslash(path);
  int rc = plat::MakeDirectory(dir);
  // An existing directory reads as "access denied" (or "exists"); a real
  // refusal leaves no directory behind and stays an error.
  if ((rc == plat::kErrAccessDenied || rc == plat::kErrFileExists) && DirExists(dir)) return 0;
  return rc;
}

int RemoveDir(std::string_view path) { return plat::RemoveDirectory(WithoutTrailingBackslash(path)); }

int ChangeDir(std::string_view path) { return plat::ChangeDir(path); }

int GetDriveDir(char drive, std::string& path) {
  char letter = drive;
  if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
  // Anything else is a drive number: 0 the current drive, 1 A:, 2 B: ...
  if (!(letter >= 'A' && letter <= 'Z')) {
    auto number = static_cast<unsigned char>(drive);
    if (number == 0)
      letter = 0;
    else if (number <= 26)
      letter = static_cast<char>('A' + number - 1);
    else
      return plat::kErrInvalidDrive;
  }
  std::string dir;
  int rc = plat::GetCurrentDir(letter, dir);
  if (rc != 0) return rc;
  path = AddBackslash(dir);
  return 0;
}

}  // namespace tx
