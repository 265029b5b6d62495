// The current directory of each drive.
//
// Each drive keeps its own current directory, as DOS does. The host working
// directory follows the current directory of the current drive, so that the
// programs the system starts run where it expects them to.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/dos_path.h"
#include "platform/drive_table.h"
#include "platform/errors.h"
#include "platform/host_util.h"
#include "platform/paths.h"

namespace plat {

char CurrentDrive() { return detail::CurrentDriveLetter(); }

int GetCurrentDir(char drive, std::string& dir) {
  char letter = drive;
  if (drive == 0) letter = CurrentDrive();
  else if (drive >= 1 && drive <= 26) letter = static_cast<char>('A' + drive - 1);
  const detail::Drive* entry = detail::FindDrive(letter);
  if (entry == nullptr) return kErrInvalidDrive;
  detail::DosPath path;
  path.drive = static_cast<char>(letter >= 'a' ? letter - 'a' + 'A' : letter);
  path.parts = entry->current;
  dir = detail::FormatDosPath(path);
  return kOk;
}

int ChangeDir(std::string_view path) {
  detail::DosPath target;
  int rc = detail::ParseDosPath(path, target);
  if (rc != kOk) return rc;
  std::string host;
  rc = detail::ResolveHostPath(target, host);
  if (rc != kOk) return rc;
  struct stat st;
  if (stat(host.c_str(), &st) != 0) return errno == EACCES ? kErrAccessDenied : kErrPathNotFound;
  if (!S_ISDIR(st.st_mode)) return kErrPathNotFound;
  // A host absolute path names its drive as much as a letter does.
  bool hasDrive = (path.size() >= 2 && path[1] == ':') || (!path.empty() && path[0] == '/');
  char newCurrent = hasDrive ? target.drive : CurrentDrive();
  if (newCurrent == target.drive && chdir(host.c_str()) != 0) return FromErrno(errno, kErrPathNotFound);
  detail::Drive* drive = detail::FindDrive(target.drive);
  drive->current.clear();
  for (const std::string& part : target.parts) drive->current.push_back(detail::UpperAscii(part));
  detail::CurrentDriveLetter() = newCurrent;
  return kOk;
}

}  // namespace plat
