// Reading lines and records through the buffer; seeking while reading.
#include <cstring>

#include "common/buffered_file.h"
#include "common/wrap32.h"

namespace tx {
namespace {

constexpr int kErrNotOpen = 103;
constexpr uint8_t kCR = 0x0D;
constexpr uint8_t kLF = 0x0A;

}  // namespace

int BufferedFile::Refill() {
  if (Pending > 0 && Cursor != Buffer) std::memmove(Buffer, Cursor, static_cast<size_t>(Pending));
  Cursor = Buffer;
  Data = Buffer + Pending;
  const int32_t room = BufferSize - Pending;
  Length = room;
  int rc = Hook ? Hook(*this) : PlainBlockRead(*this);
  if (rc != 0) return rc;
  // A hook never hands back more than there was room for.
  if (Length < 0) Length = 0;
  if (Length > room) Length = room;
  Advance32(Transferred, Length);
  Pending += Length;
  if (Pending != BufferSize) Options |= kOptDiskExhausted;
  return 0;
}

int BufferedFile::ReadAny(int32_t n) {
  if (!Buffer) {
    AtEnd = 1;
    Length = 0;
    return Fail(kErrNotOpen);
  }
  RecordStart = Position;
  // A record the buffer cannot hold would come back cut short and every
  // record after it misaligned.
  if (n > BufferSize) {
    AtEnd = 1;
    Length = 0;
    return Fail(kErrBufferTooSmall);
  }
  int rc = 0;
  if (!(Options & kOptDiskExhausted) && (Pending == 0 || n > Pending)) rc = Refill();
  if (rc != 0) {
    // A caller whose handler returns loops until AtEnd; a failing disk must
    // not keep it there.
    AtEnd = 1;
    Length = 0;
    return Fail(rc);
  }
  if (n > Pending) n = Pending;
  if (Pending == 0) {
    AtEnd = 1;
    Length = 0;
    return 0;
  }

  int32_t taken = 0;
  int32_t cut = 0;
  if (n > 0) {
    taken = n;
  } else {
    const bool zeroTerminated = (Options & kOptZeroTerminated) != 0;
    const uint8_t terminator = zeroTerminated ? 0 : kCR;
    int32_t searched = 0;  // bytes at Cursor already known to hold no terminator
    for (;;) {
      const void* hit = std::memchr(Cursor + searched, terminator, static_cast<size_t>(Pending - searched));
      if (hit) {
        auto at = static_cast<int32_t>(static_cast<const uint8_t*>(hit) - Cursor);
        if (terminator == kCR && at == Pending - 1 && !(Options & kOptDiskExhausted)) {
          // The LF of this CR may be the first byte of the next block.
          if (Pending == BufferSize) {
            // No room for it: the line and its line end do not fit.
            AtEnd = 1;
            Length = 0;
            return Fail(kErrBufferTooSmall);
          }
          rc = Refill();
          if (rc != 0) break;
          searched = at;
          continue;
        }
        taken = at + 1;
        if (Options & kOptCutLineEnds) {
          Cursor[at] = 0;
          cut = 1;
        }
        if (taken < Pending && Cursor[taken] == kLF) {
          ++taken;
          if (Options & kOptCutLineEnds) ++cut;
        }
        ++LineCount;
        break;
      }
      if (Options & kOptDiskExhausted) {
        // The last line has no terminator; it still ends with a zero byte, for
        // which an exhausted buffer always has room.
        taken = Pending;
        Cursor[Pending] = 0;
        ++LineCount;
        break;
      }
      if (Pending == BufferSize) {
        AtEnd = 1;
        Length = 0;
        return Fail(kErrBufferTooSmall);
      }
      searched = Pending;
      rc = Refill();
      if (rc != 0) break;
    }
    if (rc != 0) {
      AtEnd = 1;
      Length = 0;
      return Fail(rc);
    }
  }

  Data = Cursor;
  Advance32(Position, taken);
  Cursor += taken;
  Length = taken - cut;
  Pending -= taken;
  ProgressRule();
  return 0;
}

int BufferedFile::Seek(int32_t offset) {
  if (Options & kOptWriting) return 0;
  const int64_t end = Transferred;
  const int64_t buffered = Buffer ? (Cursor - Buffer) + Pending : 0;
  const int64_t start = end - buffered;
  if (!(Options & kOptCutLineEnds) && Buffer && start <= offset && offset < end) {
    AtEnd = 0;
    Cursor = Buffer + (offset - start);
    Pending = static_cast<int32_t>(end - offset);
    Position = RecordStart = offset;
    return 0;
  }
  if (offset == end) {
    // The cursor moves to the end of the buffered data rather than staying
    // put, so that the buffer still describes the bytes before `end` and a
    // later seek into them finds the right ones.
    if (Buffer) Cursor += Pending;
    Pending = 0;
    AtEnd = 0;
    Position = RecordStart = offset;
    return 0;
  }
  Pending = 0;
  AtEnd = 0;
  Cursor = Buffer;
  Transferred = Position = RecordStart = offset;
  Options &= static_cast<uint8_t>(~kOptDiskExhausted);
  return plat::Seek(file_, offset);
}

void BufferedFile::ProgressRule() {
  if (Progress && Position > NextProgress) {
    Progress(Position, FileSize);
    Advance32(NextProgress, ProgressStep);
  }
}

}  // namespace tx
