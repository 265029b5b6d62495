// The nodelist header parser and the CRC hooks, fed through a real file.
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
#include "nodelist/nlheader.h"
#include "platform/paths.h"

namespace {

// Each input is parsed as a bare header block, then stored as a host file and read back through
// the read hook with a buffer of 1024 and of 128 bytes, and last written out through the write
// hook. The initialiser must run first, since it maps drive C: to the scratch directory and sets
// this path. A broken bound aborts; a ProgramExit just ends the input.
std::string hostFile;

void WriteInput(const uint8_t* data, size_t size) { fuzzsupport::WriteHostFile(hostFile, data, size); }

void ReadWithHook(int32_t bufferSize) {
  tx::BufferedFile file;
  if (file.Open("C:\\NODELIST.FUZ", tx::kModeReadLines, bufferSize) != 0) return;
  tx::InstallNodelistReadHook(file);
  for (int guard = 0; guard < 1 << 20; ++guard) {
    if (file.Read(0) != 0 || file.AtEnd) break;
    if (file.Length < 0 || file.Data < file.Buffer || file.Data + file.Length > file.Buffer + file.BufferSize)
      abort();
  }
  tx::NodelistHeader header = tx::NodelistHeaderOf(file);
  if (header.HeaderFlags & ~(tx::kHeaderHasDate | tx::kHeaderHasDayNumber | tx::kHeaderHasCrc)) abort();
  // Day 366 must pass, as leap years have it.
  if ((header.HeaderFlags & tx::kHeaderHasDayNumber) && header.DayNumber >= 367) abort();
  file.Close(true);
}

void WriteWithHook(const uint8_t* data, size_t size, int32_t bufferSize) {
  tx::BufferedFile file;
  if (file.Open("C:\\NODELIST.OUT", tx::kModeWriteNew, bufferSize) != 0) return;
  tx::InstallNodelistWriteHook(file);
  // Pieces of 13 bytes do not divide the 64-byte buffer, so a write can straddle its end: the
  // fifth covers bytes 52 to 64.
  for (size_t at = 0; at < size; at += 13) {
    size_t n = size - at < 13 ? size - at : 13;
    if (file.Write(data + at, static_cast<int32_t>(n)) != 0) break;
  }
  file.Close(true);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const std::string dir = fuzzsupport::MapDriveToScratch("fuzz_header");
  hostFile = dir + "/NODELIST.FUZ";
  tx::SetFileErrorHandler(tx::SilentReporter);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    tx::ParseHeaderBlock(data, size);
    WriteInput(data, size);
    ReadWithHook(1024);
    ReadWithHook(128);
    WriteWithHook(data, size, 64);
  } catch (const tx::ProgramExit&) {
  }
  return 0;
}
