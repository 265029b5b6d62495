// The directory for temporary files.
#include <string>

#include "common/fileops.h"
#include "platform/paths.h"
#include "platform/system.h"

namespace tx {

std::string TempDirectory() {
  // TEMP is tried before TMP. A value that is empty, cannot be expanded or names no existing
  // directory passes the turn on.
  for (const char* variable : {"TEMP", "TMP"}) {
    std::string value = plat::GetEnvPath(variable);
    if (value.empty()) continue;
    std::string full;
    if (plat::ExpandPath(value, full) == 0 && DirExists(full)) return AddBackslash(full);
  }
  std::string root;
  // The fallback is not tested for existence.
  if (plat::ExpandPath("\\", root) != 0) root = "C:\\";
  return AddBackslash(root);
}

}  // namespace tx
