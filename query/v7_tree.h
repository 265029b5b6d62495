// The Version7 B-tree of NODEX.NDX and SYSOP.NDX: a control block, then
// leaves and index blocks of 512 bytes. Every key is in a leaf; the index
// blocks above hold the first key of each block below.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "query/source.h"

namespace tx::query {

inline constexpr uint32_t kV7Block = 512;
// Deeper than any tree of 512-byte blocks over a 32-bit file; a corrupt
// tree may claim more.
inline constexpr int kV7MaxLevels = 32;

// How the keys of a tree compare: addresses word by word as numbers (a node
// before its points), names byte by byte.
enum class V7Keys { Address, Name };
int CompareV7Keys(V7Keys kind, std::string_view a, std::string_view b);

struct V7Control {
  uint16_t BlockSize = 0;
  uint32_t Root = 0, HiBlock = 0, LoLeaf = 0, HiLeaf = 0, Free = 0;
  uint16_t Levels = 0, Parity = 0;
  bool ParityFits = false;
};

struct V7Ref {
  std::string Key;
  uint32_t Data = 0;   // offset in NODEX.DAT
  uint32_t Child = 0;  // index blocks: the block below that begins with the key
  uint16_t KeyOffset = 0;
};

struct V7Block {
  uint32_t Number = 0;
  bool Leaf = false;
  uint32_t First = 0, BLink = 0, FLink = 0;  // First: the block below for keys under the first key
  uint16_t Count = 0, Str = 0;
  std::vector<V7Ref> Refs;
};

struct V7Found {
  std::string Key;
  uint32_t Data = 0;
};

class V7Tree {
 public:
  V7Tree(Source& file, V7Keys kind) : file_(file), kind_(kind) {}

  bool ReadControl(V7Control& control, std::string& error);
  // Block n with its references; false when it is outside the file or its
  // count or a key does not fit in it.
  bool Load(uint32_t n, V7Block& block, std::string& error);
  // Every leaf key equal to key, going down from the root and on along the
  // leaves, as a mailer looks an entry up.
  bool Find(std::string_view key, std::vector<V7Found>& found, std::string& error);

  uint32_t Blocks() const { return static_cast<uint32_t>(file_.Size() / kV7Block); }
  V7Keys Kind() const { return kind_; }
  Source& File() { return file_; }

 private:
  Source& file_;
  V7Keys kind_;
};

}  // namespace tx::query
