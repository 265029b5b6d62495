// Writing through the buffer.
#include <cstring>

#include "common/buffered_file.h"
#include "common/wrap32.h"

namespace tx {
namespace {

constexpr int kErrNotOpen = 103;

}  // namespace

int BufferedFile::Write(const void* data, int32_t n) {
  if (!(Options & kOptWriting)) return 0;
  if (!Buffer) return Fail(kErrNotOpen);
  RecordStart = Position;
  int rc = 0;
  if (static_cast<int64_t>(Pending) + n > BufferSize) {
    if (n > BufferSize) {
      rc = kErrBufferTooSmall;
    } else {
      Length = Pending;
      Data = Buffer;
      Cursor = Buffer;
      Pending = 0;
      rc = Hook ? Hook(*this) : PlainBlockWrite(*this);
      if (rc == 0) Advance32(Transferred, Length);
    }
  }
  if (rc == 0 && n > 0) {
    std::memcpy(Cursor, data, static_cast<size_t>(n));
    Cursor += n;
    Advance32(Position, n);
    Pending += n;
  }
  ProgressRule();
  if (rc != 0) return Fail(rc);
  return 0;
}

int BufferedFile::Flush() {
  if (!(Options & kOptWriting)) return 0;
  Length = Pending;
  Data = Cursor = Buffer;
  Pending = 0;
  // The hook is called even for an empty buffer and without a file: the
  // sort stream writes its last run from here.
  Options |= kOptFlushing;
  int rc = Hook ? Hook(*this) : PlainBlockWrite(*this);
  Options &= static_cast<uint8_t>(~kOptFlushing);
  if (rc != 0) return Fail(rc);
  Advance32(Transferred, Length);
  return 0;
}

}  // namespace tx
