// Copying a file with its time stamp and attributes.
#include <string>

#include "common/buffered_file.h"
#include "common/errors.h"
#include "common/fileops.h"
#include "common/textout.h"
#include "platform/errors.h"
#include "platform/paths.h"

namespace tx {
namespace {

constexpr int32_t kCopyBufferSize = 16384;
constexpr int32_t kCopyPiece = 4096;
constexpr int kErrSameFile = 1;

// Two spellings of one file ("C:\NL\A" and "c:\nl\..\nl\a"): copying one
// onto the other would truncate the source before it is read.
bool SameFile(std::string_view source, std::string_view target) {
  if (EqualNoCase(source, target)) return true;
  std::string a, b;
  if (plat::ExpandPath(source, a) != 0 || plat::ExpandPath(target, b) != 0) return false;
  return EqualNoCase(a, b);
}

int CopyContents(BufferedFile& in, BufferedFile& out) {
  for (;;) {
    int rc = in.Read(kCopyPiece);
    if (rc != 0) return rc;
    if (in.AtEnd) return 0;
    rc = out.Write(in.Data, in.Length);
    if (rc != 0) return rc;
  }
}

int CopyOpened(std::string_view source, std::string_view target, const plat::SearchRec& found) {
  BufferedFile in;
  int rc = in.Open(source, kModeReadRecords, kCopyBufferSize);
  if (rc != 0) return rc;
  uint16_t targetAttributes = 0;
  if (plat::GetAttributes(target, targetAttributes) == 0 &&
      (targetAttributes & (plat::kAttrReadOnly | plat::kAttrHidden)))
    plat::SetAttributes(target, plat::kAttrArchive);
  BufferedFile out;
  rc = out.Open(target, kModeWriteNew, kCopyBufferSize);
  // A target that could not even be opened is not ours to delete: it may
  // be an older file that is still intact.
  const bool opened = rc == 0;
  if (opened) rc = CopyContents(in, out);
  int closed = opened ? out.Close(true) : 0;
  if (rc == 0) rc = closed;
  in.Close(true);
  if (rc != 0) {
    if (opened) plat::DeleteFile(target);
    return rc;
  }
  rc = SetFileTime(target, found.Time);
  if (rc == 0) rc = plat::SetAttributes(target, found.Attr & (plat::kAttrReadOnly | plat::kAttrHidden |
                                                              plat::kAttrSystem | plat::kAttrArchive));
  return rc;
}

}  // namespace

int FileCopy(std::string_view source, std::string_view target) {
  ScopedErrorHandler silent(SilentReporter);
  if (SameFile(source, target)) return kErrSameFile;
  plat::SearchRec found;
  if (FindFiles(source, found) != 0) return plat::kErrFileNotFound;
  int rc = CopyOpened(source, target, found);
  if (rc != 0) {
    SayLine("1Error copying file: " + ErrorText(rc));
    SayLine("1-Copy(" + std::string(source) + " to " + std::string(target) + ")");
  }
  return rc;
}

}  // namespace tx
