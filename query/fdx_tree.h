// The B-trees of the Frontdoor index (USERLIST.FDX, NODELIST.FDX, PHONE.FDX):
// a header block, then blocks of up to 32 entries. Each key is stored once,
// in a leaf or as a separator in an index block, with the block of the keys
// above it as its child; the block's lower pointer holds the keys below its
// first entry.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "query/source.h"

namespace tx::query {

inline constexpr uint32_t kFdxEntries = 32;
// 32 entries a block: far fewer levels than this hold any 32-bit file.
inline constexpr int kFdxMaxDepth = 16;

struct FdxShape {
  const char* Name;
  uint32_t BlockSize;
  uint32_t EntrySize;
  uint32_t KeyBytes;       // after the length byte
  uint32_t CompareBytes;   // how much of the key orders the entries
  bool TextKey;            // a string key (the phone prefix) rather than a fixed one
};

inline constexpr FdxShape kUserlistFdx{"USERLIST.FDX", 1061, 33, 24, 23, false};
inline constexpr FdxShape kNodelistFdx{"NODELIST.FDX", 741, 23, 14, 8, false};
inline constexpr FdxShape kPhoneFdx{"PHONE.FDX", 933, 29, 20, 20, true};

struct FdxEntry {
  uint32_t Data = 0;
  uint32_t Child = 0;
  uint8_t Length = 0;  // the key's length byte
  std::string Key;     // KeyBytes bytes
};

struct FdxBlock {
  uint32_t Number = 0;
  uint32_t Count = 0;
  uint32_t Lower = 0;
  std::vector<FdxEntry> Entries;
  bool UnusedClear = true;  // the slots past the count are zero
  bool Leaf() const { return Lower == 0; }
  // The block below entry i (i = -1: below the first entry).
  uint32_t ChildBefore(size_t i) const { return i == 0 ? Lower : Entries[i - 1].Child; }
};

struct FdxHeader {
  uint32_t Mark = 0, Zero = 0, Root = 0, BlockSize = 0;
  std::string Bytes;  // the whole block, for the fields of NODELIST.FDX
};

class FdxTree {
 public:
  FdxTree(Source& file, const FdxShape& shape) : file_(file), shape_(shape) {}

  uint32_t Blocks() const { return static_cast<uint32_t>(file_.Size() / shape_.BlockSize); }
  bool ReadHeader(FdxHeader& header, std::string& error);
  bool Load(uint32_t n, FdxBlock& block, std::string& error);
  // Every entry whose key begins with prefix, in key order, from the root.
  bool FindPrefix(std::string_view prefix, std::vector<FdxEntry>& found, std::string& error);
  // Compares the ordering part of two keys.
  int Compare(const std::string& a, const std::string& b) const;

  Source& File() { return file_; }
  const FdxShape& Shape() const { return shape_; }

 private:
  Source& file_;
  const FdxShape& shape_;
};

}  // namespace tx::query
