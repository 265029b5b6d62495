// The line and record reader of the buffered file, with small buffers.
//
// Whatever the input, the reader must hand out pieces that lie inside its
// buffer and, where it does not cut line ends, pieces that put together give
// the file back byte for byte.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "common/buffered_file.h"
#include "common/errors.h"
#include "common/exitproc.h"
#include "fuzz/fuzz_support.h"
#include "platform/paths.h"

namespace {

std::string hostFile;

void WriteInput(const uint8_t* data, size_t size) { fuzzsupport::WriteHostFile(hostFile, data, size); }

// Reads the whole file; returns what was handed out, joined.
std::string ReadAll(uint32_t mode, int32_t bufferSize, int32_t record, bool* failed) {
  std::string joined;
  tx::BufferedFile file;
  if (file.Open("C:\\INPUT.FUZ", mode, bufferSize) != 0) abort();
  for (int guard = 0;; ++guard) {
    if (guard > (1 << 22)) abort();  // a reader that never reaches the end
    int rc = file.Read(record);
    if (rc != 0) {
      if (!file.AtEnd) abort();  // an error must let the caller's loop end
      *failed = true;
      break;
    }
    if (file.AtEnd) break;
    if (file.Length < 0 || file.Data < file.Buffer || file.Data + file.Length > file.Buffer + file.BufferSize)
      abort();
    if (record > 0 && file.Length > record) abort();
    joined.append(reinterpret_cast<const char*>(file.Data), static_cast<size_t>(file.Length));
  }
  file.Close(true);
  return joined;
}

void SeekAround(const uint8_t* data, size_t size, int32_t bufferSize) {
  tx::BufferedFile file;
  if (file.Open("C:\\INPUT.FUZ", tx::kModeReadRecords, bufferSize) != 0) abort();
  for (size_t i = 0; i + 1 < size && i < 64; i += 2) {
    int32_t offset = static_cast<int32_t>(data[i] % (size + 1));
    int32_t n = 1 + data[i + 1] % 16;
    if (n > bufferSize) n = bufferSize;
    if (file.Seek(offset) != 0) abort();
    if (file.Read(n) != 0) abort();
    if (file.AtEnd) {
      if (static_cast<size_t>(offset) < size) abort();
      continue;
    }
    size_t expect = size - static_cast<size_t>(offset) < static_cast<size_t>(n) ? size - offset : n;
    if (static_cast<size_t>(file.Length) != expect) abort();
    for (int32_t k = 0; k < file.Length; ++k)
      if (file.Data[k] != data[offset + k]) abort();
  }
  file.Close(true);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const std::string dir = fuzzsupport::MapDriveToScratch("fuzz_buffered_file");
  hostFile = dir + "/INPUT.FUZ";
  // A line that does not fit the buffer is 111; the run must go on.
  tx::SetFileErrorHandler(tx::SilentReporter);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // The first byte chooses the buffer size, the rest is the file.
  const int32_t bufferSize = 1 + data[0] % 96;
  const uint8_t* content = data + 1;
  const size_t length = size - 1;
  const std::string original(reinterpret_cast<const char*>(content), length);
  try {
    WriteInput(content, length);
    for (uint32_t mode : {0x41u, 0x141u}) {
      // Without cutting, the lines put together are the file (up to the point
      // where a line did not fit).
      bool failed = false;
      std::string joined = ReadAll(mode, bufferSize, 0, &failed);
      if (!failed && joined != original) abort();
      if (failed && original.compare(0, joined.size(), joined) != 0) abort();
    }
    for (uint32_t mode : {0x241u, 0x341u}) {
      bool failed = false;
      ReadAll(mode, bufferSize, 0, &failed);
    }
    for (int32_t record : {1, 3, 7, 16}) {
      if (record > bufferSize) continue;
      bool failed = false;
      if (ReadAll(tx::kModeReadRecords, bufferSize, record, &failed) != original || failed) abort();
    }
    SeekAround(content, length, bufferSize);
  } catch (const tx::ProgramExit&) {
  }
  return 0;
}
