// Opening, reopening and closing a buffered file; the plain block transfers.
#include <new>

#include "common/buffered_file.h"
#include "common/errors.h"
#include "platform/errors.h"

namespace tx {
namespace {

constexpr int32_t kMinProgressStep = 8192;
constexpr int32_t kMaxProgressStep = 65536;

plat::Share ShareOf(uint32_t mode) {
  switch (mode & kModeShareMask) {
    case 0x10:
      return plat::Share::DenyReadWrite;
    case 0x20:
      return plat::Share::DenyWrite;
    default:  // 0x40, and 0x00 / 0x30 which the platform has no form for
      return plat::Share::DenyNone;
  }
}

int32_t ClampToInt32(int64_t value) {
  if (value > INT32_MAX) return INT32_MAX;
  if (value < 0) return 0;
  return static_cast<int32_t>(value);
}

}  // namespace

BufferedFile::~BufferedFile() = default;

int BufferedFile::Init() {
  if (file_.IsOpen()) plat::Close(file_);
  storage_.reset();
  name_.clear();
  Data = nullptr;
  Length = 0;
  Transferred = RecordStart = Position = Pending = BufferSize = 0;
  Buffer = Cursor = nullptr;
  AtEnd = Options = 0;
  Hook = nullptr;
  LineCount = 0;
  Mode = 0;
  FileSize = ProgressStep = 0;
  NextProgress = 0;
  Progress = nullptr;
  HookState.fill(0);
  return 0;
}

int BufferedFile::Open(std::string_view name, uint32_t mode, int32_t bufferSize) {
  // An object opened again keeps its buffer when the size fits: sort runs and
  // list readers reopen the same object many times.
  bool keep = storage_ && BufferSize == bufferSize;
  std::unique_ptr<uint8_t[]> kept = keep ? std::move(storage_) : nullptr;
  Init();
  Mode = mode;
  if (bufferSize <= 0) {
    name_ = name;
    AtEnd = 1;
    return Fail(kErrBufferTooSmall);
  }
  if (kept) {
    storage_ = std::move(kept);
  } else {
    storage_.reset(new (std::nothrow) uint8_t[static_cast<size_t>(bufferSize)]);
    if (!storage_) {
      name_ = name;
      AtEnd = 1;
      return Fail(plat::kErrNoMemory);
    }
  }
  Buffer = storage_.get();
  BufferSize = bufferSize;
  return OpenName(name);
}

int BufferedFile::Reopen(std::string_view name) { return OpenName(name); }

int BufferedFile::OpenName(std::string_view name) {
  Transferred = Position = RecordStart = Pending = LineCount = FileSize = ProgressStep = 0;
  AtEnd = 0;
  NextProgress = -1;
  Cursor = Data = Buffer;
  Length = 0;
  // A caller that reopens without closing first leaves no handle behind.
  if (file_.IsOpen()) plat::Close(file_);
  name_ = name;

  bool named = !name_.empty();
  // The create bit an append adds holds for this open only: a later Reopen
  // with the same mode must not truncate the next file.
  uint32_t mode = Mode;
  plat::Share share = ShareOf(mode);
  int rc = 0;
  if ((mode & kModeAppend) && named) {
    uint16_t attributes = 0;
    int probe = plat::GetAttributes(name_, attributes);
    if (probe == plat::kErrFileNotFound || probe == plat::kErrPathNotFound) mode |= kModeCreate;
  }
  if ((mode & kModeCreate) && named) {
    rc = plat::Create(file_, name_, share);
    if (rc == 0) rc = plat::Close(file_);
  }
  bool writing = (mode & kModeWrite) != 0;
  if (rc == 0 && (mode & kModeRead) && !writing) {
    if (named) {
      rc = plat::Open(file_, name_, plat::Access::Read, share);
      if (rc == 0) {
        int64_t size = 0;
        rc = plat::Size(file_, size);
        FileSize = ClampToInt32(size);
      }
      if (rc != 0) AtEnd = 1;
    }
    ProgressStep = FileSize / 32;
    if (ProgressStep < kMinProgressStep) ProgressStep = kMinProgressStep;
    if (ProgressStep > kMaxProgressStep) ProgressStep = kMaxProgressStep;
    Options = static_cast<uint8_t>((Mode >> 8) & 0xFF);
    Hook = PlainBlockRead;
  }
  if (rc == 0 && writing) {
    if (named) {
      plat::Access access = (mode & kModeRead) ? plat::Access::ReadWrite : plat::Access::Write;
      rc = plat::Open(file_, name_, access, share);
    }
    Options = kOptWriting;
    Hook = PlainBlockWrite;
  }
  if (rc == 0 && (mode & kModeAppend) && named) {
    int64_t size = 0;
    rc = plat::Size(file_, size);
    if (rc == 0) rc = plat::Seek(file_, size);
    Position = RecordStart = ClampToInt32(size);
  }
  if (rc != 0) return Fail(rc);
  return 0;
}

int BufferedFile::Close(bool release) {
  int flushResult = 0;
  int closeResult = 0;
  if (file_.IsOpen()) {
    if (Options & kOptWriting) flushResult = Flush();
    int rc = plat::Close(file_);
    if (rc != 0) closeResult = Fail(rc);
  }
  if (release && storage_) {
    storage_.reset();
    Buffer = Cursor = Data = nullptr;
    BufferSize = 0;
    Pending = 0;
  }
  if (Progress) Progress(1, 1);
  return closeResult != 0 ? closeResult : flushResult;
}

int BufferedFile::Fail(int code) {
  ErrorReporter handler = GetFileErrorHandler();
  return handler(code, name_);
}

int BufferedFile::PlainBlockRead(BufferedFile& file) {
  // Without a file the object is a buffer in front of its hook: nothing to read.
  if (!file.file_.IsOpen() || file.Length <= 0) {
    file.Length = 0;
    return 0;
  }
  size_t got = 0;
  int rc = plat::Read(file.file_, file.Data, static_cast<size_t>(file.Length), got);
  file.Length = static_cast<int32_t>(got);
  return rc;
}

int BufferedFile::PlainBlockWrite(BufferedFile& file) {
  if (!file.file_.IsOpen() || file.Length <= 0) return 0;
  return plat::Write(file.file_, file.Data, static_cast<size_t>(file.Length));
}

int BufferedFile::WriteDirect(const void* data, int32_t n) {
  if (n <= 0) return 0;
  if (!file_.IsOpen()) return plat::kErrBadHandle;
  return plat::Write(file_, data, static_cast<size_t>(n));
}

}  // namespace tx
