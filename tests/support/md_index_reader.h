// A Maindoor index file (MDNAMES.NDX, MDOOR.NDX) taken apart from its bytes
// as its readers take it, for the tests of the writer: blocks of 1024 bytes
// after a first block of 1030 that copies the root; each block its own
// offset, the bytes of its entries, its leftmost child, then entries of a
// link, a 24-bit data offset in 32 bits and a zero-terminated key.
//
// Every structural fault (a block that does not decode, an offset that is no
// block, a block reached twice or never) is a non-fatal test failure.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace txtest {

inline constexpr uint32_t kMdNone = 0xFFFFFFFFu;

struct MdIndexEntry {
  uint32_t Link = kMdNone;
  uint32_t Data = 0;
  std::string Key;
  uint32_t Block = 0;  // the offset of the block that holds it
};

struct MdIndexBlock {
  uint32_t Offset = 0;  // where it lies in the file
  uint32_t Own = 0;     // what its first field says
  uint16_t Bytes = 0;
  uint32_t Leftmost = kMdNone;
  std::vector<MdIndexEntry> Entries;
  bool Leaf() const { return Leftmost == kMdNone; }
};

class MdIndexReader {
 public:
  explicit MdIndexReader(std::string bytes);

  // Block 0 and every block after it, in file order.
  const MdIndexBlock& Root() const { return root_; }
  const std::vector<MdIndexBlock>& Blocks() const { return blocks_; }
  const std::string& Bytes() const { return bytes_; }

  // Every entry in tree order: from block 0, each leftmost child before a
  // block's entries and each entry's link right after it.
  std::vector<MdIndexEntry> Walk() const;
  // The number of blocks on the way from block 0 to a leaf.
  int Depth() const;

  // MDOOR.NDX: the entry whose key starts with this class letter and address
  // ("N00002:00201/00501", "P00002:00201/00501.00007"), looked for from
  // block 0 down by comparing the key's text up to its first space.
  std::optional<MdIndexEntry> FindAddress(std::string_view classAndAddress) const;

  // The block at an offset (0: block 0); nullptr and a failure when there is none.
  const MdIndexBlock* BlockAt(uint32_t offset) const;

 private:
  MdIndexBlock Decode(uint32_t offset, size_t size) const;
  void WalkFrom(uint32_t offset, std::vector<bool>& seen, std::vector<MdIndexEntry>& out, int depth) const;

  std::string bytes_;
  MdIndexBlock root_;
  std::vector<MdIndexBlock> blocks_;
};

// "00002:00201/00501", with ".00007" when the point is not 0.
std::string MdAddressText(uint16_t zone, uint16_t net, uint16_t node, uint16_t point);

}  // namespace txtest
