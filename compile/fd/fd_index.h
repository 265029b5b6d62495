// The B-tree writer of the three Frontdoor indexes.
//
// USERLIST.FDX (names), NODELIST.FDX (addresses) and PHONE.FDX (dial
// prefixes) are B-trees of fixed-size blocks numbered from 0, built bottom-up
// from the sorted records of a work file. Block 0 is the header (-1, 0, the
// root block, the block size; NODELIST.FDX adds the day tag of the main
// nodelist, the SwePulse switch and the zones seen). Every other block:
//
//   0      1  number of entries, at most 32
//   1      4  index levels: the block holding the keys below the first entry;
//             leaves: 0
//   5  32 x n  entries (unused ones zero): data pointer (4), child block (4;
//             the block holding the keys above the entry, 0 in leaves), key
//
// Each key lives in the tree exactly once: a leaf takes up to 32 records, and
// the record after a full block goes one level up as the separator between
// it and the next block. A block takes only 31 when exactly 33 records
// remain, so that the separator always has a block after it.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "compile/sort.h"

namespace tx {

enum class FdxKind { Names, Nodes, Phones };

struct FdxLayout {
  int32_t BlockSize;
  int32_t EntrySize;
};
FdxLayout FdxLayoutOf(FdxKind kind);

inline constexpr int kFdxEntriesPerBlock = 32;

// What NODELIST.FDX's header carries beyond the tree.
struct FdxNodeHeader {
  std::string_view DayTag = "pvt";  // three characters
  bool SwePulse = false;
  uint16_t HighestZone = 0;
  std::array<uint8_t, 32> ZonesBelow256{};
};

// Builds the entry of a sorted record (out: the kind's entry size); the child
// block is the record's block number.
void MakeFdxEntry(FdxKind kind, const uint8_t* record, bool withChild, uint8_t* out);

// Writes the index from the merged records of `workFile` (48 bytes each; a
// missing file counts as no records), with the upper levels passing through
// the work files $ME$.$2 and $ME$.$3. `nodeHeader` is used for Nodes only.
// File errors go to the file error handler, whose result is returned.
int WriteFdx(std::string_view indexFile, std::string_view workFile, FdxKind kind, const SortWork& work,
             const FdxNodeHeader& nodeHeader = {});

}  // namespace tx
