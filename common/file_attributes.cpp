// Deleting files and setting their attributes and time stamps.
#include "common/fileops.h"
#include "platform/errors.h"

namespace tx {

int FileDelete(std::string_view path) {
  int rc = plat::DeleteFile(path);
  if (rc == plat::kErrAccessDenied) {
    // A read-only file: clear its attributes and try once more.
    plat::SetAttributes(path, 0);
    rc = plat::DeleteFile(path);
  }
  return rc;
}

int SetFileAttr(std::string_view path, uint16_t attributes) { return plat::SetAttributes(path, attributes); }

int SetFileTime(std::string_view path, uint32_t packed) {
  plat::File file;
  int rc = plat::Open(file, path, plat::Access::Write, plat::Share::DenyNone);
  if (rc != 0) return rc;
  rc = plat::SetTime(file, packed);
  int closed = plat::Close(file);
  return rc != 0 ? rc : closed;
}

}  // namespace tx
