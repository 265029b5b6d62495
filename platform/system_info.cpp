// The host's free memory and its name and version.
#include <sys/utsname.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/system.h"

namespace plat {

int ProcessId() { return static_cast<int>(getpid()); }

uint64_t FreeMemory() {
  std::ifstream meminfo("/proc/meminfo");
  std::string key;
  uint64_t value = 0;
  std::string unit;
  // Each pass takes a key and a number; the getline then drops the unit and line end, so a line
  // without a unit cannot swallow the next key.
  while (meminfo >> key >> value) {
    std::getline(meminfo, unit);
    if (key == "MemAvailable:") return value * 1024;
  }
  // Reached when no MemAvailable line was read. sysconf gives -1 on failure, so both signs are
  // checked before the casts to unsigned.
  long pages = sysconf(_SC_AVPHYS_PAGES), size = sysconf(_SC_PAGESIZE);
  return pages > 0 && size > 0 ? static_cast<uint64_t>(pages) * static_cast<uint64_t>(size) : 0;
}

SystemVersion GetSystemVersion() {
  SystemVersion version;
  utsname name{};
  if (uname(&name) != 0) return version;
  const char* release = name.release;
  char* end = nullptr;
  version.Major = static_cast<int>(strtol(release, &end, 10));
  // "6.1.0-13" gives 6, then 1; without a dot Minor stays 0.
  if (end && *end == '.') version.Minor = static_cast<int>(strtol(end + 1, &end, 10));
  version.Text = std::string(name.sysname) + " " + std::to_string(version.Major) + "." + std::to_string(version.Minor);
  return version;
}

}  // namespace plat
