/*
 * Decodes the index bytes into blocks at construction, then answers tree walks, depth and address
 * lookups from those blocks. Links are file offsets, which BlockAt turns into decoded blocks for
 * the recursion and the two descents. Checks report through gtest without throwing, so later
 * results may rest on a partly decoded tree.
 */
#include "tests/support/md_index_reader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

namespace txtest {
namespace {

constexpr uint32_t kFirst = 1030;
constexpr uint32_t kBlock = 1024;

// Little-endian, highest byte first: 06 04 00 00 gives 0x406, or 1030. The four bytes must exist.
uint32_t U32(const std::string& s, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<uint8_t>(s[at + static_cast<size_t>(i)]);
  return v;
}

std::string AddressPart(const std::string& key) { return key.substr(0, key.find(' ')); }

}  // namespace

MdIndexReader::MdIndexReader(std::string bytes) : bytes_(std::move(bytes)) {
  // The smallest size accepted is 2054. On failure blocks_ stays empty and root_ a leaf without
  // entries, so Walk and FindAddress come back empty.
  if (bytes_.size() < kFirst + kBlock || (bytes_.size() - kFirst) % kBlock != 0) {
    ADD_FAILURE() << "an index of " << bytes_.size() << " bytes is not 1030 + 1024 k bytes with k > 0";
    return;
  }
  root_ = Decode(0, kFirst);
  for (uint32_t at = kFirst; at < bytes_.size(); at += kBlock) blocks_.push_back(Decode(at, kBlock));
  // Block 0 is the last block, the root, with own offset 0 and six zero bytes more.
  const std::string last = bytes_.substr(bytes_.size() - kBlock);
  // The own offsets differ by rule, so the last block's four bytes are put in before the
  // comparison.
  std::string copy = bytes_.substr(0, kBlock);
  EXPECT_EQ(U32(copy, 0), 0u) << "own offset of block 0";
  copy.replace(0, 4, last.substr(0, 4));
  EXPECT_TRUE(copy == last) << "block 0 is no copy of the last block";
  EXPECT_EQ(bytes_.substr(kBlock, 6), std::string(6, '\0')) << "the six bytes after the copy";
}

MdIndexBlock MdIndexReader::Decode(uint32_t offset, size_t size) const {
  MdIndexBlock b;
  b.Offset = offset;
  b.Own = U32(bytes_, offset);
  b.Bytes = static_cast<uint16_t>(static_cast<uint8_t>(bytes_[offset + 4]) | static_cast<uint8_t>(bytes_[offset + 5]) << 8);
  b.Leftmost = U32(bytes_, offset + 6);
  if (offset != 0) {
    EXPECT_EQ(b.Own, offset) << "own offset of the block at " << offset;
  }
  // At most 1013 bytes may follow the 10-byte header. Returning here keeps the entry loop inside
  // the block.
  if (10u + b.Bytes > 1023u) {
    ADD_FAILURE() << "block at " << offset << " claims " << b.Bytes << " bytes of entries";
    return b;
  }
  size_t at = offset + 10, end = at + b.Bytes;
  while (at < end) {
    // Link and data take 8 bytes and the key's zero byte one more, hence at least 9.
    if (end - at < 9) {
      ADD_FAILURE() << "a cut entry in the block at " << offset;
      break;
    }
    MdIndexEntry e;
    e.Block = offset;
    e.Link = U32(bytes_, at);
    e.Data = U32(bytes_, at + 4);
    const char* key = bytes_.data() + at + 8;
    const void* zero = std::memchr(key, 0, end - at - 8);
    if (zero == nullptr) {
      ADD_FAILURE() << "a key without its zero byte in the block at " << offset;
      break;
    }
    e.Key.assign(key, static_cast<const char*>(zero));
    EXPECT_FALSE(e.Key.empty()) << "an empty key in the block at " << offset;
    EXPECT_LT(e.Data, 1u << 24) << "data beyond 24 bits: " << e.Key;
    at += e.Key.size() + 9;
    b.Entries.push_back(std::move(e));
  }
  for (size_t i = offset + 10 + b.Bytes; i < offset + size; ++i)
    if (bytes_[i] != 0) {
      ADD_FAILURE() << "byte " << i - offset << " after the entries of the block at " << offset << " is not 0";
      break;
    }
  return b;
}

const MdIndexBlock* MdIndexReader::BlockAt(uint32_t offset) const {
  if (offset == 0) return &root_;
  // The first test keeps the unsigned subtraction from wrapping. Offset 2054 gives 1024 / 1024 =
  // 1, the second block.
  if (offset < kFirst || (offset - kFirst) % kBlock != 0 || (offset - kFirst) / kBlock >= blocks_.size()) {
    ADD_FAILURE() << "offset " << offset << " is no block";
    return nullptr;
  }
  return &blocks_[(offset - kFirst) / kBlock];
}

void MdIndexReader::WalkFrom(uint32_t offset, std::vector<bool>& seen, std::vector<MdIndexEntry>& out, int depth) const {
  if (depth > 16) {
    ADD_FAILURE() << "a tree deeper than 16 levels";
    return;
  }
  const MdIndexBlock* b = BlockAt(offset);
  if (b == nullptr) return;
  // Block 0 has no place in seen; the depth limit ends a circle of links through it.
  if (offset != 0) {
    size_t index = (offset - kFirst) / kBlock;
    if (seen[index]) {
      ADD_FAILURE() << "the block at " << offset << " is reached twice";
      return;
    }
    seen[index] = true;
  }
  if (b->Leftmost != kMdNone) WalkFrom(b->Leftmost, seen, out, depth + 1);
  for (const MdIndexEntry& e : b->Entries) {
    if (b->Leaf()) {
      EXPECT_EQ(e.Link, kMdNone) << "a link in a leaf: " << e.Key;
    }
    out.push_back(e);
    if (e.Link != kMdNone) WalkFrom(e.Link, seen, out, depth + 1);
  }
}

std::vector<MdIndexEntry> MdIndexReader::Walk() const {
  std::vector<MdIndexEntry> out;
  if (blocks_.empty()) return out;
  std::vector<bool> seen(blocks_.size(), false);
  // Block 0 stands for the root, which is the last block.
  seen.back() = true;
  WalkFrom(0, seen, out, 0);
  for (size_t i = 0; i < seen.size(); ++i) EXPECT_TRUE(seen[i]) << "the block at " << kFirst + i * kBlock << " is never reached";
  return out;
}

int MdIndexReader::Depth() const {
  int depth = 0;
  // A leaf root gives 1; the limit of 17 ends a circle of leftmost links.
  for (const MdIndexBlock* b = &root_; b != nullptr && depth < 17; ++depth)
    b = b->Leaf() ? nullptr : BlockAt(b->Leftmost);
  return depth;
}

std::optional<MdIndexEntry> MdIndexReader::FindAddress(std::string_view classAndAddress) const {
  const std::string target(classAndAddress);
  const MdIndexBlock* b = &root_;
  for (int depth = 0; b != nullptr && depth < 17; ++depth) {
    // Entries must be in rising order; zero-padded numbers make text order match number order. i
    // counts the keys below the target, and the child lies just before entry i: with nodes 00100
    // and 00300 and target 00200, i is 1 and the link of 00100 is followed.
    size_t i = 0;
    while (i < b->Entries.size() && AddressPart(b->Entries[i].Key) < target) ++i;
    if (i < b->Entries.size() && AddressPart(b->Entries[i].Key) == target) return b->Entries[i];
    uint32_t child = i == 0 ? b->Leftmost : b->Entries[i - 1].Link;
    if (child == kMdNone) return std::nullopt;
    b = BlockAt(child);
  }
  return std::nullopt;
}

std::string MdAddressText(uint16_t zone, uint16_t net, uint16_t node, uint16_t point) {
  // Four numbers of at most 5 digits and three separators need 23 characters plus the zero.
  char text[32];
  int n = std::snprintf(text, sizeof text, "%05u:%05u/%05u", zone, net, node);
  if (point != 0) n += std::snprintf(text + n, sizeof text - static_cast<size_t>(n), ".%05u", point);
  return std::string(text, static_cast<size_t>(n));
}

}  // namespace txtest
