// Environment variables, and those among them that name paths.
//
// A path variable holding a host absolute path ("/var/tmp") is given to the
// system in DOS form through the drive table, in upper case as DOS would
// show it; a value already in DOS form is passed on as it is. Relative PATH
// entries (and the empty entry, which the host reads as the working
// directory) are left out: the system searches the current directory only
// when told to.
#include <cstdlib>
#include <string>

#include "platform/host_util.h"
#include "platform/paths.h"
#include "platform/system.h"

namespace plat {

std::string GetEnv(std::string_view name) {
  const char* value = getenv(std::string(name).c_str());
  return value ? value : std::string();
}

bool HasEnv(std::string_view name) { return getenv(std::string(name).c_str()) != nullptr; }

std::string GetEnvPath(std::string_view name) {
  std::string value = GetEnv(name);
  if (value.empty() || value[0] != '/') return value;
  return detail::UpperAscii(HostToDos(value));
}

std::string GetEnvPathList() {
  std::string path = GetEnv("PATH");
  std::string list;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find(':', start);
    if (end == std::string::npos) end = path.size();
    std::string entry = path.substr(start, end - start);
    start = end + 1;
    if (entry.empty() || entry[0] != '/') continue;
    std::string dos = detail::UpperAscii(HostToDos(entry));
    if (dos.empty()) continue;
    if (!list.empty()) list += ';';
    list += dos;
  }
  return list;
}

}  // namespace plat
