// The program's own file and the directories offered to hold the
// configuration.
#include "platform/installation.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>

#include "platform/paths.h"

namespace plat {

std::string InstalledProgramFile() {
  char buffer[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string();
}

DirectoryState ExamineDirectory(std::string_view path) {
  std::string host;
  if (DosToHost(path, host) != 0) return DirectoryState::Missing;
  // A trailing slash would make lstat follow a link in the last component.
  while (host.size() > 1 && host.back() == '/') host.pop_back();
  struct stat st;
  if (lstat(host.c_str(), &st) != 0) return DirectoryState::Missing;
  if (S_ISLNK(st.st_mode)) return DirectoryState::SymbolicLink;
  if (!S_ISDIR(st.st_mode)) return DirectoryState::NotADirectory;
  if ((st.st_mode & S_IWUSR) == 0 || access(host.c_str(), W_OK | X_OK) != 0) return DirectoryState::ReadOnly;
  return DirectoryState::Usable;
}

}  // namespace plat
