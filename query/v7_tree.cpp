/*
 * Looks keys up in a tree of 512-byte blocks: Find reads the control block for the root, fetches
 * blocks one at a time through Load, steers down with CompareV7Keys, then walks the leaf chain and
 * collects equal keys with their data offsets. A failure returns false with a text in the caller's
 * error string. An absent key is no failure and adds nothing to found.
 */
#include "query/v7_tree.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

#include "query/bytes.h"
#include "query/open_error.h"

namespace tx::query {

// Address words are little-endian, so a plain byte compare would put 256 (00 01) before 1 (01 00).
// When the common part is equal the shorter key comes first, which puts a 6-byte node key ahead of
// its 8-byte point keys.
int CompareV7Keys(V7Keys kind, std::string_view a, std::string_view b) {
  if (kind == V7Keys::Address) {
    size_t words = std::min(a.size(), b.size()) / 2;
    for (size_t i = 0; i < words; ++i) {
      uint16_t x = Le16(reinterpret_cast<const uint8_t*>(a.data()) + 2 * i);
      uint16_t y = Le16(reinterpret_cast<const uint8_t*>(b.data()) + 2 * i);
      if (x != y) return x < y ? -1 : 1;
    }
  } else {
    size_t n = std::min(a.size(), b.size());
    int c = n == 0 ? 0 : std::memcmp(a.data(), b.data(), n);
    if (c != 0) return c < 0 ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

bool V7Tree::ReadControl(V7Control& c, std::string& error) {
  uint8_t b[26];
  if (!file_.ReadAt(0, b, sizeof b)) {
    error = ReadError(file_, "the control block");
    return false;
  }
  c.BlockSize = Le16(b);
  c.Root = Le32(b + 2);
  c.HiBlock = Le32(b + 6);
  c.LoLeaf = Le32(b + 10);
  c.HiLeaf = Le32(b + 14);
  c.Free = Le32(b + 18);
  c.Levels = Le16(b + 22);
  c.Parity = Le16(b + 24);
  uint16_t parity = 0;
  // The parity is the XOR of the twelve words before it. A mismatch is only recorded in
  // ParityFits; the read still succeeds.
  for (int i = 0; i < 12; ++i) parity ^= Le16(b + 2 * i);
  c.ParityFits = parity == c.Parity;
  return true;
}

bool V7Tree::Load(uint32_t n, V7Block& block, std::string& error) {
  uint8_t b[kV7Block];
  // Block 0 is the control block, and Blocks() rounds down, so a partial block at the end of the
  // file is refused too.
  if (n == 0 || n >= Blocks()) {
    error = file_.Name() + ": block " + std::to_string(n) + " is not a tree block of the file (" +
            std::to_string(Blocks()) + " blocks)";
    return false;
  }
  if (!file_.ReadAt(static_cast<uint64_t>(n) * kV7Block, b, sizeof b)) {
    error = ReadError(file_, "block " + std::to_string(n));
    return false;
  }
  block = V7Block{};
  block.Number = n;
  block.First = Le32(b);
  block.Leaf = block.First == 0xFFFFFFFFu;
  block.BLink = Le32(b + 4);
  block.FLink = Le32(b + 8);
  block.Count = Le16(b + 12);
  block.Str = Le16(b + 14);
  const uint32_t ref = block.Leaf ? 8 : 12;
  // An index reference has 4 bytes more for its child number, so the 496 bytes after the header
  // hold at most 62 leaf references or 41 index references.
  if (16 + block.Count * ref > kV7Block) {
    error = file_.Name() + ": block " + std::to_string(n) + " claims " + std::to_string(block.Count) +
            " keys, more than fit in it";
    return false;
  }
  block.Refs.resize(block.Count);
  for (uint32_t i = 0; i < block.Count; ++i) {
    const uint8_t* r = b + 16 + i * ref;
    V7Ref& k = block.Refs[i];
    k.KeyOffset = Le16(r);
    uint32_t length = Le16(r + 2);
    k.Data = Le32(r + 4);
    if (!block.Leaf) k.Child = Le32(r + 8);
    // Both numbers are 16-bit values added in 32 bits, so the sum cannot wrap; a key may end
    // exactly at byte 512.
    if (k.KeyOffset + length > kV7Block) {
      error = file_.Name() + ": key " + std::to_string(i + 1) + " of block " + std::to_string(n) +
              " lies outside the block";
      return false;
    }
    k.Key.assign(reinterpret_cast<const char*>(b + k.KeyOffset), length);
  }
  return true;
}

bool V7Tree::Find(std::string_view key, std::vector<V7Found>& found, std::string& error) {
  V7Control control;
  if (!ReadControl(control, error)) return false;
  // Shared by the descent and the leaf walk: no block is visited twice, so a damaged file cannot
  // keep Find running forever.
  std::unordered_set<uint32_t> seen;
  uint32_t at = control.Root;
  V7Block block;
  // Down to the leaf that may hold the first key equal to the one looked
  // for: the last key below it leads down.
  for (int depth = 0;; ++depth) {
    if (depth >= kV7MaxLevels || !seen.insert(at).second) {
      error = file_.Name() + ": the tree leads back to block " + std::to_string(at) + " (a loop)";
      return false;
    }
    if (!Load(at, block, error)) return false;
    if (block.Leaf) break;
    uint32_t down = block.First;
    for (const V7Ref& r : block.Refs) {
      // Stops at an equal key as well, because equal keys may already end the block before. With
      // index keys 10, 20, 30 and a search for 20, the way down is the child of 10, and the leaf
      // walk moves on to the 20s.
      if (CompareV7Keys(kind_, r.Key, key) >= 0) break;
      down = r.Child;
    }
    at = down;
  }
  // Along the leaves while the keys do not pass it.
  while (true) {
    for (const V7Ref& r : block.Refs) {
      int c = CompareV7Keys(kind_, r.Key, key);
      if (c > 0) return true;
      if (c == 0) found.push_back({r.Key, r.Data});
    }
    if (block.FLink == 0) return true;
    if (!seen.insert(block.FLink).second) {
      error = file_.Name() + ": the leaves lead back to block " + std::to_string(block.FLink) + " (a loop)";
      return false;
    }
    // Kept aside because Load overwrites block, and the message below still needs the number.
    uint32_t next = block.FLink;
    if (!Load(next, block, error)) return false;
    if (!block.Leaf) {
      error = file_.Name() + ": the leaf link leads to block " + std::to_string(next) + ", which is no leaf";
      return false;
    }
  }
}

}  // namespace tx::query
