/*
 * Moves a file by renaming it, or by copy and delete when the rename reports another device.
 * SafeMove flushes the source, tries the rename and falls back on SafeCopy for that one error.
 * SafeCopy builds the target through an OutputFile, so each early failure drops the temporary and
 * leaves the old target alone. Errors travel back as return codes, and SafeMove alone turns them
 * into messages.
 */
#include "common/safe_move.h"

#include <string>

#include "common/errors.h"
#include "common/fileops.h"
#include "common/output_file.h"
#include "common/textout.h"
#include "platform/errors.h"
#include "platform/files.h"

namespace tx {
namespace {

constexpr size_t kCopyPiece = 65536;

int SyncFile(std::string_view path) {
  plat::File file;
  int rc = plat::Open(file, path, plat::Access::Read, plat::Share::DenyNone);
  if (rc == 0) rc = plat::Sync(file);
  return rc;
}

int CopyBytes(std::string_view source, std::string_view target) {
  plat::File in, out;
  int rc = plat::Open(in, source, plat::Access::Read, plat::Share::DenyNone);
  if (rc != 0) return rc;
  rc = plat::Open(out, target, plat::Access::Write, plat::Share::DenyNone);
  if (rc != 0) return rc;
  std::string buffer(kCopyPiece, '\0');
  for (;;) {
    size_t got = 0;
    rc = plat::Read(in, buffer.data(), buffer.size(), got);
    // A read that succeeds with no bytes marks the end: 100000 bytes arrive as 65536, 34464 and
    // then 0.
    if (rc != 0 || got == 0) break;
    rc = plat::Write(out, buffer.data(), got);
    if (rc != 0) break;
  }
  // Closing can fail too, so its result is returned when reading and writing went well.
  int closed = plat::Close(out);
  return rc != 0 ? rc : closed;
}

}  // namespace

int SafeCopy(std::string_view source, std::string_view target) {
  uint32_t time = 0;
  uint16_t attributes = 0;
  int rc = plat::GetFileTime(source, time);
  if (rc == 0) rc = plat::GetAttributes(source, attributes);
  if (rc != 0) return rc;
  OutputFile output;
  rc = output.Create(target);
  if (rc == 0) rc = CopyBytes(source, output.TempPath());
  // The time is set after the last write, which would otherwise stamp the file anew.
  if (rc == 0) rc = plat::SetFileTime(output.TempPath(), time);
  if (rc == 0)
    rc = plat::SetAttributes(output.TempPath(), attributes & (plat::kAttrReadOnly | plat::kAttrHidden |
                                                              plat::kAttrSystem | plat::kAttrArchive));
  if (rc == 0) rc = output.Commit();
  return rc;
}

int SafeMove(std::string_view source, std::string_view target) {
  int rc = 0;
  // Names that differ only in case count as the same file, and a move onto itself is refused.
  if (UpperCase(source) == UpperCase(target)) {
    rc = plat::kErrAccessDenied;
  } else {
    rc = SyncFile(source);
    if (rc == 0) rc = plat::ReplaceFile(source, target);
    if (rc == plat::kErrNotSameDevice) {
      rc = SafeCopy(source, target);
      // The source goes only after the copy is in place. If this delete fails, both files remain
      // and the error is reported.
      if (rc == 0) rc = FileDelete(source);
    }
  }
  if (rc != 0) {
    SayLine("1Error moving file: " + ErrorText(rc));
    SayLine("1-Move(" + std::string(source) + " to " + std::string(target) + ")");
  }
  return rc;
}

}  // namespace tx
