// The buffered file through which lists, indexes, sort runs and work files are
// read and written.
//
// A file is read by lines or by records through a buffer the caller sizes, or
// written through it. A line ends at CR LF, at a CR alone or, as text files
// on this host do, at an LF alone. The transfer of one block between buffer and disk is a
// replaceable hook (the nodelist reader strips end-of-file characters and sums
// the CRC there; the sort stream sorts the buffer and writes it as a run). An
// object opened without a name has no file: it is a buffer in front of its
// hook. Every error goes to the process-wide file-error handler, whose result
// the operation returns.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/files.h"

namespace tx {

// Mode bits given to Open.
enum BufferedMode : uint32_t {
  kModeRead = 0x01,
  kModeWrite = 0x02,
  kModeCreate = 0x04,
  kModeAppend = 0x08,
  kModeShareMask = 0xF0,  // 0x40 = deny nothing (the only one in use)
  kModeDenyNone = 0x40,
  kModeDenyAll = 0x10,    // no other process may read or write the file
  // Bits 8-15 are copied into Options when reading:
  kModeZeroTerminated = 0x100,  // lines end with a zero byte instead of CR
  kModeCutLineEnds = 0x200,     // line ends are cut and the line zero-terminated
  // A line longer than the buffer is handed out cut, with LineCut set, and
  // the rest of it skipped, instead of being error 111.
  kModeSkipLongLines = 0x400,

  kModeReadRecords = 0x41,
  kModeReadLines = 0x241,
  kModeWriteNew = 0x46,
  kModeWriteInPlace = 0x42,
};

// Option bits.
enum BufferedOption : uint8_t {
  kOptZeroTerminated = 0x01,
  kOptCutLineEnds = 0x02,
  kOptSkipLongLines = 0x04,
  kOptSkippingRest = 0x08,  // the rest of a cut line is still to be skipped
  kOptPendingLF = 0x10,     // an LF that may follow the last CR is to be skipped
  kOptFlushing = 0x20,
  kOptDiskExhausted = 0x40,
  kOptWriting = 0x80,
};

// The first line end in [from, from + n): a CR, or an LF that comes first;
// nullptr when there is none.
const uint8_t* FindLineEnd(const uint8_t* from, size_t n);

// The object's own error: a line that does not fit the buffer, or a record
// larger than the buffer.
constexpr int kErrBufferTooSmall = 111;

class BufferedFile;
// Moves one block: Data/Length describe it; on return Length is the number of
// bytes moved. Returns an error number (0 = fine).
using BlockHook = int (*)(BufferedFile& file);
using ProgressHook = std::function<void(int32_t position, int32_t total)>;

class BufferedFile {
 public:
  BufferedFile() = default;
  ~BufferedFile();
  BufferedFile(const BufferedFile&) = delete;
  BufferedFile& operator=(const BufferedFile&) = delete;

  int Init();
  // name empty = no file. bufferSize > 0.
  int Open(std::string_view name, uint32_t mode, int32_t bufferSize);
  int Reopen(std::string_view name);
  // n = 0: one line; n > 0: one record of n bytes (cut to what is left).
  // A record that lies in the buffer already is handed out here; the merges
  // and index writers read millions of them.
  int Read(int32_t n) {
    if (n > 0 && n <= Pending) {
      RecordStart = Position;
      Data = Cursor;
      Position = static_cast<int32_t>(static_cast<uint32_t>(Position) + static_cast<uint32_t>(n));
      Cursor += n;
      Length = n;
      Pending -= n;
      if (Progress) ProgressRule();
      return 0;
    }
    return ReadAny(n);
  }
  int Write(const void* data, int32_t n);
  int Flush();
  int Close(bool release);
  int Seek(int32_t offset);
  // Writes straight to the file at its current position, past the buffer;
  // the platform's result, without the error handler.
  int WriteDirect(const void* data, int32_t n);

  bool IsOpen() const { return file_.IsOpen(); }
  const std::string& Name() const { return name_; }
  plat::File& PlatformFile() { return file_; }

  // The plain block transfers that Open installs.
  static int PlainBlockRead(BufferedFile& file);
  static int PlainBlockWrite(BufferedFile& file);

  // The 16 bytes private to the installed BlockHook, as a trivially copyable T.
  template <class T>
  T& State() {
    static_assert(sizeof(T) <= sizeof(HookState) && std::is_trivially_copyable_v<T>);
    return *reinterpret_cast<T*>(HookState.data());
  }

  // Fields, as the algorithms use them.
  uint8_t* Data = nullptr;  // line or record just read; block being moved
  int32_t Length = 0;
  int32_t Transferred = 0;
  int32_t RecordStart = 0;
  int32_t Position = 0;
  int32_t Pending = 0;
  int32_t BufferSize = 0;
  uint8_t* Buffer = nullptr;
  uint8_t* Cursor = nullptr;
  uint8_t AtEnd = 0;
  uint8_t Options = 0;
  BlockHook Hook = nullptr;
  int32_t LineCount = 0;
  uint8_t LineCut = 0;  // the line just read was longer than the buffer
  uint32_t Mode = 0;
  int32_t FileSize = 0;
  int32_t ProgressStep = 0;
  int32_t NextProgress = -1;
  ProgressHook Progress;
  alignas(8) std::array<uint8_t, 16> HookState{};

 private:
  int ReadAny(int32_t n);
  int OpenName(std::string_view name);
  int Refill();
  int SkipRestOfLine();
  int SkipPendingLF();
  int Fail(int code);
  void ProgressRule();

  plat::File file_;
  std::string name_;
  std::unique_ptr<uint8_t[]> storage_;
};

}  // namespace tx
