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

const uint8_t* FindLineEnd(const uint8_t* from, size_t n) {
  const void* cr = std::memchr(from, kCR, n);
  const size_t before = cr ? static_cast<size_t>(static_cast<const uint8_t*>(cr) - from) : n;
  const void* lf = std::memchr(from, kLF, before);
  return static_cast<const uint8_t*>(lf ? lf : cr);
}

// Drops the rest of a line that was handed out cut, its line end included.
int BufferedFile::SkipRestOfLine() {
  for (;;) {
    if (Pending == 0) {
      if (Options & kOptDiskExhausted) break;
      int rc = Refill();
      if (rc != 0) return rc;
      if (Pending == 0) break;
    }
    const uint8_t* end = FindLineEnd(Cursor, static_cast<size_t>(Pending));
    if (!end) {
      Advance32(Position, Pending);
      Cursor += Pending;
      Pending = 0;
      continue;
    }
    int32_t taken = static_cast<int32_t>(end - Cursor) + 1;
    if (*end == kCR) {
      if (taken == Pending && !(Options & kOptDiskExhausted)) {
        int rc = Refill();  // the LF may be the first byte of the next block
        if (rc != 0) return rc;
      }
      if (taken < Pending && Cursor[taken] == kLF) ++taken;
    }
    Advance32(Position, taken);
    Cursor += taken;
    Pending -= taken;
    break;
  }
  Options &= static_cast<uint8_t>(~kOptSkippingRest);
  return 0;
}

int BufferedFile::SkipPendingLF() {
  Options &= static_cast<uint8_t>(~kOptPendingLF);
  if (Pending == 0 && !(Options & kOptDiskExhausted)) {
    int rc = Refill();
    if (rc != 0) return rc;
  }
  if (Pending > 0 && *Cursor == kLF) {
    Advance32(Position, 1);
    ++Cursor;
    --Pending;
  }
  return 0;
}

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
  LineCut = 0;
  int rc = 0;
  if (n == 0 && (Options & kOptSkippingRest)) rc = SkipRestOfLine();
  if (rc == 0 && n == 0 && (Options & kOptPendingLF)) rc = SkipPendingLF();
  RecordStart = Position;
  if (rc == 0 && !(Options & kOptDiskExhausted) && (Pending == 0 || n > Pending)) rc = Refill();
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
    int32_t searched = 0;  // bytes at Cursor already known to hold no terminator
    for (;;) {
      const size_t left = static_cast<size_t>(Pending - searched);
      const void* hit = zeroTerminated ? std::memchr(Cursor + searched, 0, left) : FindLineEnd(Cursor + searched, left);
      if (hit) {
        auto at = static_cast<int32_t>(static_cast<const uint8_t*>(hit) - Cursor);
        const bool cr = !zeroTerminated && Cursor[at] == kCR;
        if (cr && at == Pending - 1 && !(Options & kOptDiskExhausted)) {
          // The LF of this CR may be the first byte of the next block.
          if (Pending == BufferSize && (Options & kOptSkipLongLines)) {
            // The line fits but its LF cannot be looked at: it is dropped,
            // when it comes, before the next line.
            Options |= kOptPendingLF;
          } else if (Pending == BufferSize) {
            // No room for it: the line and its line end do not fit.
            AtEnd = 1;
            Length = 0;
            return Fail(kErrBufferTooSmall);
          }
          if (!(Options & kOptPendingLF)) {
            rc = Refill();
            if (rc != 0) break;
            searched = at;
            continue;
          }
        }
        taken = at + 1;
        if (Options & kOptCutLineEnds) {
          Cursor[at] = 0;
          cut = 1;
        }
        if (cr && taken < Pending && Cursor[taken] == kLF) {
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
        if (Options & kOptSkipLongLines) {
          // What fits is handed out, one byte given up for the zero; the
          // rest is skipped before the next line.
          taken = Pending;
          Cursor[Pending - 1] = 0;
          cut = 1;
          LineCut = 1;
          Options |= kOptSkippingRest;
          ++LineCount;
          break;
        }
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
