// DOS components to host names.
//
// Each component is looked up in its directory: the name as given first, then
// any entry equal to it without regard to case (of several, the smallest by
// byte order, so the choice does not depend on the order of the directory).
// Once a component matches nothing, the rest cannot exist either and keeps
// the case given, which is how new files get the names the system gives them.
#include <dirent.h>
#include <sys/stat.h>
#include <string>

#include "platform/dos_path.h"
#include "platform/drive_table.h"
#include "platform/errors.h"
#include "platform/host_util.h"

namespace plat::detail {

namespace {

// The host name of `name` in `directory`; false when nothing matches.
bool MatchEntry(const std::string& directory, const std::string& name, std::string& found) {
  std::string exact = JoinHostPath(directory, {name}, 1);
  struct stat st;
  if (lstat(exact.c_str(), &st) == 0) {
    found = name;
    return true;
  }
  DIR* dir = opendir(directory.c_str());
  if (dir == nullptr) return false;
  bool any = false;
  while (const dirent* entry = readdir(dir)) {
    if (!EqualNoCaseAscii(entry->d_name, name)) continue;
    if (!any || found.compare(entry->d_name) > 0) found = entry->d_name;
    any = true;
  }
  closedir(dir);
  return any;
}

}  // namespace

int ResolveHostPath(const DosPath& path, std::string& host) {
  const Drive* drive = FindDrive(path.drive);
  if (drive == nullptr) return kErrInvalidDrive;
  std::string current = drive->root;
  bool matching = true;
  for (const std::string& part : path.parts) {
    std::string name = part;
    if (matching && !MatchEntry(current, part, name)) {
      matching = false;
      name = part;
    }
    current = JoinHostPath(current, {name}, 1);
  }
  if (path.trailing && current.back() != '/') current += '/';
  host = current;
  return kOk;
}

}  // namespace plat::detail
