// The writers of the Maindoor index files: the node pass and the B-tree
// writer of MDNAMES.NDX and MDOOR.NDX.
//
// Both index files are B-trees of text keys in blocks of 1024 bytes, built
// bottom-up from sorted records, one level per pass. Block 0 (1030 bytes,
// written last) is a copy of the root, which is the last block of the file;
// the other blocks follow at 1030 + 1024 k, leaves first. A block: its own
// offset (32 bits), the bytes of its entries (16 bits), its leftmost child
// (32 bits, -1 in a leaf), then the entries: a link to the block of the keys
// after this one (-1 where none), the 24-bit line offset in 32 bits, the key
// text and a zero byte; zero bytes up to the end. Every key is stored once:
// the key that does not fit into a block moves up a level and separates that
// block from the next.
#pragma once

#include <cstdint>
#include <string_view>

#include "compile/md/md_record.h"
#include "compile/sort.h"

namespace tx {

inline constexpr int32_t kMdBlockSize = 1024;
inline constexpr int32_t kMdRootCopySize = 1030;
inline constexpr int32_t kMdBlockHeaderSize = 10;

enum class MdKey { Name, Node };

// Reads the merged name records of `workFile`, writes their node records to
// the stream of the node sort and deletes the file; returns the number of
// node runs.
int SortMaindoorNodes(const ExternalSort& nodeSort, std::string_view workFile);

// Writes MDNAMES.NDX (Name, from merged name records) or MDOOR.NDX (Node,
// from merged node records) from `workFile`, which stays; the upper levels
// pass through $ME$.$2 and $ME$.$3 of the work directory, removed at the end.
// File errors go to the file error handler; its result is returned.
int WriteMaindoorIndex(std::string_view indexFile, std::string_view workFile, MdKey key, const SortWork& work);

}  // namespace tx
