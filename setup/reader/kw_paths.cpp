// Directories, the log file and included files.
#include "common/fileops.h"
#include "platform/paths.h"
#include "setup/reader/keyword_handlers.h"
#include "setup/reader/value_forms.h"

namespace tx {

namespace {
constexpr uint16_t kDescPortal = 2;
}

bool SetDirectoryField(ReaderContext& c, const LineWords& w, std::string Configuration::*field) {
  std::string directory;
  if (!MakeDirectory(w[1], directory)) return false;
  c.Cfg().*field = directory;
  return true;
}

bool HandlePopPath(ReaderContext& c, const LineWords& w) {
  if (!SetDirectoryField(c, w, &Configuration::PopPath)) return false;
  c.Template().DescFlags |= kDescPortal;
  return true;
}

bool HandleLogFile(ReaderContext& c, const LineWords& w) {
  std::string file;
  if (!MakeFullFileName(w[1], file)) return false;
  c.Cfg().LogFile = file;
  return true;
}

bool HandleIncludeFile(ReaderContext& c, const LineWords& w) {
  const std::string& value = w[1];
  std::string path;
  // A bare file name belongs beside the file that names it, wherever the
  // reader was started from.
  if (!HasDirectory(value)) {
    if (plat::ExpandPath(DirectoryOf(c.currentFile) + value, path) != 0) return false;
  } else if (plat::ExpandPath(value, path) != 0) {
    return false;
  }
  path = UpperCase(path);
  if (path.size() > kPathWidth || HasWildcard(path) || path.back() == '\\' || !FileExists(path)) return false;
  c.includeFile = path;
  return true;
}

}  // namespace tx
