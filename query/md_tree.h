// The B-trees of the Maindoor index (MDNAMES.NDX, MDOOR.NDX): blocks of 1024
// bytes after a block 0 of 1030 bytes that is a copy of the root, where a
// reader starts. An entry is a link to the block of the keys after it, the
// 24-bit line offset and a zero-terminated text key; every key is stored
// once, a separator in an upper block or in a leaf.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "query/source.h"

namespace tx::query {

inline constexpr uint32_t kMdBlock = 1024;
inline constexpr uint32_t kMdFirst = 1030;  // block 0, and where block 1 begins
inline constexpr uint32_t kMdNone = 0xFFFFFFFFu;
inline constexpr int kMdMaxDepth = 32;

struct MdEntry {
  uint32_t Link = kMdNone;
  uint32_t Data = 0;
  std::string Key;
};

struct MdBlock {
  uint32_t At = 0;   // where it was read
  uint32_t Own = 0;  // the offset it gives itself
  uint16_t Bytes = 0;
  uint32_t Leftmost = kMdNone;
  std::vector<MdEntry> Entries;
  bool TailClear = true;  // zero bytes after the entries
  bool Leaf() const { return Leftmost == kMdNone; }
};

class MdTree {
 public:
  explicit MdTree(Source& file) : file_(file) {}

  // Whether an offset is that of a block after block 0 inside the file.
  bool IsBlock(uint32_t offset) const;
  uint32_t Blocks() const;  // after block 0
  // The block at offset (0: block 0).
  bool Load(uint32_t offset, MdBlock& block, std::string& error);

  // Every entry whose key begins with prefix, in key order (for a tree whose
  // keys are in text order).
  bool FindPrefix(std::string_view prefix, std::vector<MdEntry>& found, std::string& error);
  // Every entry in the order the tree holds them, from block 0.
  bool Walk(const std::function<void(const MdEntry&)>& visit, std::string& error);

  Source& File() { return file_; }

 private:
  Source& file_;
};

}  // namespace tx::query
