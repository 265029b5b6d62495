// Whether files and directories exist; files-only searches.
#include "common/fileops.h"
#include "platform/errors.h"

namespace tx {
namespace {

// Answers whether a path is a file or a directory from its attributes, and wraps the platform
// search so that callers see files only. One mask of directory and volume bits decides what is not
// a file for both.
constexpr uint16_t kFilesOnlyMask = 0x37;
constexpr uint16_t kNotAFile = plat::kAttrDirectory | plat::kAttrVolume;

// Takes the result of a search step and steps on until a file or an error, so an exhausted search
// returns its own error code.
int SkipNonFiles(int rc, plat::SearchRec& rec) {
  while (rc == 0 && (rec.Attr & kNotAFile)) rc = plat::FindNext(rec);
  return rc;
}

}  // namespace

bool FileExists(std::string_view path) {
  if (path.empty()) return false;
  uint16_t attributes = 0;
  if (plat::GetAttributes(path, attributes) != 0) return false;
  return (attributes & kNotAFile) == 0;
}

bool DirExists(std::string_view path) {
  if (path.empty()) return false;
  std::string dir(path);
  if (dir.size() > 1 && dir.back() == '\\') dir.pop_back();
  // "C:\" lost its backslash above and regains it here.
  if (dir.size() == 2 && dir[1] == ':') dir += '\\';  // a bare drive is its root
  uint16_t attributes = 0;
  if (plat::GetAttributes(dir, attributes) != 0) return false;
  return (attributes & plat::kAttrDirectory) != 0;
}

int EnsureFile(std::string_view path) {
  // An empty path counts as success, and an existing file is left untouched.
  if (path.empty() || FileExists(path)) return 0;
  plat::File file;
  int rc = plat::Create(file, path, plat::Share::DenyNone);
  if (rc != 0) return rc;
  return plat::Close(file);
}

int FindFiles(std::string_view pattern, plat::SearchRec& rec) {
  return SkipNonFiles(plat::FindFirst(pattern, kFilesOnlyMask, rec), rec);
}

int FindNextFile(plat::SearchRec& rec) { return SkipNonFiles(plat::FindNext(rec), rec); }

}  // namespace tx
