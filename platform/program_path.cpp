// The path the program was started as.
//
// argv[0] is taken as the shell found it: with a slash, against the working
// directory; without one, along PATH. Symbolic links are deliberately not
// resolved, so that a directory of links to the installed programs is the
// program's directory (with its TARNIX.BIN). Only when argv[0] cannot be
// found at all does the host's own record of the executable stand in.
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <string>

#include "platform/host_util.h"
#include "platform/paths.h"
#include "platform/system.h"

namespace plat {

namespace {

std::string WorkingDirectory() {
  char buffer[PATH_MAX];
  return getcwd(buffer, sizeof buffer) ? std::string(buffer) : std::string();
}

bool IsExecutableFile(const std::string& host) {
  struct stat st;
  return stat(host.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(host.c_str(), X_OK) == 0;
}

std::string Absolute(const std::string& path) {
  if (!path.empty() && path[0] == '/') return path;
  std::string cwd = WorkingDirectory();
  return cwd.empty() ? std::string() : cwd + "/" + path;
}

std::string SearchPath(const std::string& name) {
  std::string path = GetEnv("PATH");
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find(':', start);
    if (end == std::string::npos) end = path.size();
    std::string directory = path.substr(start, end - start);
    start = end + 1;
    std::string candidate = Absolute((directory.empty() ? std::string(".") : directory) + "/" + name);
    if (!candidate.empty() && IsExecutableFile(candidate)) return candidate;
  }
  return {};
}

std::string OwnExecutable() {
  char buffer[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string();
}

}  // namespace

std::string ProgramPath(const char* argv0) {
  std::string name = argv0 ? argv0 : "";
  std::string host;
  if (name.find('/') != std::string::npos) {
    host = Absolute(name);
  } else if (!name.empty()) {
    host = SearchPath(name);
  }
  if (host.empty() || !IsExecutableFile(host)) host = OwnExecutable();
  if (host.empty()) return {};
  return detail::UpperAscii(HostToDos(host));
}

}  // namespace plat
