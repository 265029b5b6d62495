// The header line of a nodelist or nodediff and the running CRC of its body.
//
// Both are computed while a file moves through a BufferedFile: one of the two
// hooks below is installed as its BlockHook and keeps the header state in the
// object's HookState. The state is read back once the file has been read or
// written.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/buffered_file.h"

namespace tx {

enum NodelistHeaderFlags : uint8_t {
  kHeaderHasDate = 0x02,
  kHeaderHasDayNumber = 0x04,
  kHeaderHasCrc = 0x08,
};

// The header state, all zero for a freshly opened file.
struct NodelistHeader {
  int32_t DateKey = 0;       // Julian day number of the header's date; 0 = none
  uint16_t HeaderCrc = 0;    // CRC of the header text before its CR, as stored
  uint16_t StatedCrc = 0;    // the CRC written at the end of the header; 0 = none
  uint16_t DayNumber = 0;    // 1..366 when kHeaderHasDayNumber
  uint16_t RunningCrc = 0;   // CRC of everything after the header line
  uint8_t CrcActive = 0;     // the header stated a CRC: later blocks are summed
  uint8_t HeaderFlags = 0;   // NodelistHeaderFlags
  // Write hook only: end-of-file characters that ended the last block and are
  // kept out of the CRC until more text shows they were not the end.
  uint16_t HeldBackEof = 0;
};
static_assert(sizeof(NodelistHeader) <= 16);

// Parses a block that starts at the beginning of a file (the header must end
// with a CR below offset 100). Returns the state the block gives; a block
// without a valid header gives the all-zero state.
NodelistHeader ParseHeaderBlock(const uint8_t* block, size_t length);

// Parses the block described by file.Data and `blockLength` into the file's
// header state.
void ParseNodelistHeader(BufferedFile& file, int32_t blockLength);

// The block transfers: the read hook strips the end-of-file characters that
// end the file, so the reader never sees them; the write hook writes the
// block unchanged. Both parse the first block and sum the later ones.
int NodelistReadHook(BufferedFile& file);
int NodelistWriteHook(BufferedFile& file);

// Install a hook with a zeroed header state (after Open, and again after
// every Reopen).
void InstallNodelistReadHook(BufferedFile& file);
void InstallNodelistWriteHook(BufferedFile& file);

// The header state of a file.
NodelistHeader NodelistHeaderOf(BufferedFile& file);

}  // namespace tx
