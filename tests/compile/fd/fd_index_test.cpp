// The Frontdoor B-trees, read back from their layout: the block rule at 32,
// 33 and 65 records, deeper trees, the entries of each index and the header.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "compile/fd/fd_index.h"
#include "compile/fd/fd_records.h"
#include "tests/support/fdx_reader.h"
#include "tests/support/scratch.h"

namespace txtest {
namespace {

// Writes FDX files with tx::WriteFdx from 48-byte records and takes the result apart again, block
// by block. NameRecords builds numbered input, Write puts it in the work directory, runs the
// writer and hands the file to an FdxFile, whose blocks and raw bytes the tests compare with fixed
// figures. A record's number travels in the low 24 bits of its data pointer, so Number can tell
// which record landed in which entry. Block 0 is the header; tree blocks count from 1.
class FdxWriter : public ::testing::Test {
 protected:
  FdxWriter() {
    dir_.MakeDirs("TMP");
    dir_.MakeDirs("NL");
    work_.Directory = "C:\\TMP\\";
  }

  // Name records 0 .. n-1 in key order: NAME00000 at 2:280/0, and so on.
  static std::string NameRecords(int n) {
    std::string bytes;
    for (int i = 0; i < n; ++i) {
      tx::NodeRecord r;
      char name[16];
      // Zero padding makes text order agree with number order: NAME00009 comes before NAME00010,
      // while NAME10 would come before NAME9. The node number below is 16 bits wide and would wrap
      // from 65536 on.
      std::snprintf(name, sizeof name, "NAME%05d", i);
      r.SortName.Assign(name);
      r.Zone = 2;
      r.Net = 280;
      r.Node = static_cast<uint16_t>(i);
      r.BossNet = 280;
      r.Kind = tx::kEntryNode;
      std::array<uint8_t, 48> record;
      tx::MakeFdNameRecord(r, 0x10000000u + static_cast<uint32_t>(i), 1, record.data());
      bytes.append(reinterpret_cast<const char*>(record.data()), record.size());
    }
    return bytes;
  }

  FdxFile Write(const std::string& records, tx::FdxKind kind, const tx::FdxNodeHeader& header = {}) {
    // An empty string writes no input file, so the empty index is made from a missing one. Within
    // a test such a call has to come first, before another has put records there.
    if (!records.empty()) dir_.WriteFile("TMP/$ME$.$1", records);
    EXPECT_EQ(tx::WriteFdx("C:\\NL\\TEST.FDX", "C:\\TMP\\$ME$.$1", kind, work_, header), 0);
    EXPECT_FALSE(dir_.Exists("TMP/$ME$.$2"));
    EXPECT_FALSE(dir_.Exists("TMP/$ME$.$3"));
    // Bytes per key. They fix the block size: 5 bytes of block head and 32 entries of 9 bytes plus
    // the key, so 5 + 32 * 33 = 1061 for names, 741 for nodes and 933 for phones.
    const size_t width = kind == tx::FdxKind::Names ? 24 : kind == tx::FdxKind::Nodes ? 14 : 20;
    return FdxFile(dir_.ReadFile("NL/TEST.FDX"), width);
  }

  // The record number a name entry stands for (its data pointer's low part).
  static int Number(const FdxEntry& e) { return static_cast<int>(e.Data & 0xFFFFFF); }

  ScratchDir dir_;
  tx::SortWork work_;
};

struct Shape {
  int Records;
  std::vector<std::vector<int>> Blocks;  // the records of blocks 1, 2, ... in order
  uint32_t Root;
  std::vector<uint32_t> RootChildren;  // block 0 of the list is the lower pointer
};

TEST_F(FdxWriter, BlocksTakeThirtyTwoButThirtyOneWhenThirtyThreeRemain) {
  auto range = [](int from, int to) {
    std::vector<int> v;
    for (int i = from; i <= to; ++i) v.push_back(i);
    return v;
  };
  // A leaf takes 32 records and the next one goes up as separator. If 33 remain, a full leaf and
  // its separator would leave nothing for the leaf after them, so it takes 31. Blocks are numbered
  // as they fill, which puts the root last: block 4 for 66 records.
  const Shape shapes[] = {
      {0, {{}}, 1, {}},
      {1, {{0}}, 1, {}},
      {32, {range(0, 31)}, 1, {}},
      // 31 in the first leaf, the 32nd goes up, the 33rd alone in the second.
      {33, {range(0, 30), {32}, {31}}, 3, {1, 2}},
      {34, {range(0, 31), {33}, {32}}, 3, {1, 2}},
      {64, {range(0, 31), range(33, 63), {32}}, 3, {1, 2}},
      // No separator after the second full leaf: no record remains.
      {65, {range(0, 31), range(33, 64), {32}}, 3, {1, 2}},
      // 33 remain after the first separator: 31 and 1.
      {66, {range(0, 31), range(33, 63), {65}, {32, 64}}, 4, {1, 2, 3}},
  };
  for (const Shape& s : shapes) {
    SCOPED_TRACE(s.Records);
    FdxFile fdx = Write(NameRecords(s.Records), tx::FdxKind::Names);
    // gtest evaluates the streamed message only when the check fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(fdx.Faults.empty()) << fdx.Faults.front();
    ASSERT_EQ(fdx.BlockCount(), s.Blocks.size() + 1);
    EXPECT_EQ(fdx.Root(), s.Root);
    for (size_t b = 0; b < s.Blocks.size(); ++b) {
      FdxBlock block = fdx.Block(static_cast<uint32_t>(b + 1));
      std::vector<int> numbers;
      for (const FdxEntry& e : block.Entries) numbers.push_back(Number(e));
      EXPECT_EQ(numbers, s.Blocks[b]) << "block " << b + 1;
    }
    FdxBlock root = fdx.Block(fdx.Root());
    if (!s.RootChildren.empty()) {
      EXPECT_EQ(root.Lower, s.RootChildren[0]);
      for (size_t i = 0; i < root.Entries.size(); ++i) EXPECT_EQ(root.Entries[i].Child, s.RootChildren[i + 1]);
    } else {
      EXPECT_TRUE(root.Leaf());
    }
    // Every record is in the tree exactly once and found from the root.
    std::vector<FdxEntry> all = fdx.InOrder();
    ASSERT_EQ(all.size(), static_cast<size_t>(s.Records));
    for (int i = 0; i < s.Records; ++i) {
      EXPECT_EQ(Number(all[static_cast<size_t>(i)]), i);
      auto found = fdx.Find(all[static_cast<size_t>(i)].Key);
      ASSERT_TRUE(found.has_value()) << i;
      EXPECT_EQ(Number(*found), i);
    }
  }
}

// A full leaf uses up 33 records with its separator: 40000 = 1212 * 33 + 4 gives 1213 leaves and
// 1212 separators. These fill 37 blocks and send 36 up, which fill 2 blocks and send 1 up to the
// root.
TEST_F(FdxWriter, ADeepTreeFindsEveryKeyFromTheRoot) {
  const int n = 40000;  // four levels
  FdxFile fdx = Write(NameRecords(n), tx::FdxKind::Names);
  std::vector<FdxEntry> all = fdx.InOrder();
  EXPECT_TRUE(fdx.Faults.empty()) << fdx.Faults.front();
  ASSERT_EQ(all.size(), static_cast<size_t>(n));
  // 7 shares no factor with 33, so the samples reach separators as well as each place in a leaf.
  for (int i = 0; i < n; i += 7) {
    auto found = fdx.Find(all[static_cast<size_t>(i)].Key);
    ASSERT_TRUE(found.has_value()) << i;
    EXPECT_EQ(Number(*found), i);
  }
  // 1213 leaves, 37 blocks above them, 2 above those, and the root.
  EXPECT_EQ(fdx.BlockCount(), 1u + 1213 + 37 + 2 + 1);
  int depth = 1;
  for (FdxBlock b = fdx.Block(fdx.Root()); !b.Leaf(); b = fdx.Block(b.Lower)) ++depth;
  EXPECT_EQ(depth, 4);
  EXPECT_FALSE(fdx.Find(FdNameKey("NAME99999", 2, 280, 1, 0, 0)).has_value());
  EXPECT_FALSE(fdx.Find(FdNameKey("A", 2, 280, 1, 0, 0)).has_value());
}

// Offsets within a block: entry count at 0, lower pointer at 1, then for the first entry the data
// pointer at 5, child at 9, key length at 13 and key at 14. One name entry thus uses 14 + 24 = 38
// bytes.
TEST_F(FdxWriter, EachIndexHasItsEntriesAndBlockSize) {
  tx::NodeRecord r;
  r.SortName.Assign("Smith John");
  r.Zone = 2;
  r.Net = 280;
  r.Node = 5;
  r.Point = 1;
  r.BossNet = 0x0118;
  r.BossNode = 0x0005;
  r.Kind = tx::kEntryPoint;
  std::array<uint8_t, 48> name;
  tx::MakeFdNameRecord(r, 0x20000123, 1, name.data());
  const std::string record(reinterpret_cast<const char*>(name.data()), 48);

  FdxFile names = Write(record, tx::FdxKind::Names);
  EXPECT_EQ(names.BlockSize(), 1061u);
  const std::string& n = names.Bytes();
  ASSERT_EQ(n.size(), 2u * 1061);
  EXPECT_EQ(n[1061], 1) << "one entry";
  EXPECT_EQ(Le32(n, 1062), 0u) << "a leaf";
  EXPECT_EQ(Le32(n, 1066), 0x20000123u);
  EXPECT_EQ(Le32(n, 1070), 0u);
  EXPECT_EQ(n[1074], 24);
  EXPECT_EQ(n.substr(1075, 24), FdNameKey("Smith John", 2, 280, 5, 1, 9));
  EXPECT_EQ(n.substr(1099, 1061 - 38), std::string(1061 - 38, '\0')) << "unused entries are zero";

  tx::FdxNodeHeader header;
  header.DayTag = "122";
  header.SwePulse = true;
  header.HighestZone = 0x0104;
  // Setting the first and last of the 32 bytes pins the map at both ends, 274 and 274 + 31 = 305.
  header.ZonesBelow256[0] = 0x06;
  header.ZonesBelow256[31] = 0x80;
  FdxFile nodes = Write(record, tx::FdxKind::Nodes, header);
  EXPECT_EQ(nodes.BlockSize(), 741u);
  const std::string& d = nodes.Bytes();
  ASSERT_EQ(d.size(), 2u * 741);
  EXPECT_EQ(Le32(d, 0), 0xFFFFFFFFu);
  EXPECT_EQ(Le32(d, 4), 0u);
  EXPECT_EQ(Le32(d, 8), 1u) << "root";
  EXPECT_EQ(Le32(d, 12), 741u);
  EXPECT_EQ(d.substr(16, 240), std::string(240, '\0'));
  // The literal is split because the digits would otherwise be read as part of the hex escape.
  EXPECT_EQ(d.substr(256, 4), "\x03" "122");
  EXPECT_EQ(d.substr(260, 3), "\x02\x03\x01");
  EXPECT_EQ(d.substr(263, 9), std::string(9, '\0'));
  EXPECT_EQ(Le16(d, 272), 0x0104);
  EXPECT_EQ(static_cast<uint8_t>(d[274]), 0x06);
  EXPECT_EQ(static_cast<uint8_t>(d[305]), 0x80);
  EXPECT_EQ(d.substr(306, 741 - 306), std::string(741 - 306, '\0'));
  EXPECT_EQ(d[741], 1);
  EXPECT_EQ(Le32(d, 746), 0x20000123u);
  EXPECT_EQ(d[754], 14);
  EXPECT_EQ(d.substr(755, 14), FdNodeKey(2, 280, 5, 1, 0x0118, 0x0005, 9));

  std::array<uint8_t, 48> phone;
  tx::MakeFdPhoneRecord("31-30-", 4, phone.data());
  FdxFile phones = Write(std::string(reinterpret_cast<const char*>(phone.data()), 48), tx::FdxKind::Phones);
  EXPECT_EQ(phones.BlockSize(), 933u);
  const std::string& p = phones.Bytes();
  ASSERT_EQ(p.size(), 2u * 933);
  EXPECT_EQ(p.substr(256, 50), std::string(50, '\0')) << "only NODELIST.FDX has the extras";
  EXPECT_EQ(Le32(p, 938), 4u) << "the PHONE.FDA record";
  // The length counts the 6 characters of the prefix, although the key is padded to 20 bytes.
  EXPECT_EQ(p[946], 6);
  EXPECT_EQ(p.substr(947, 20), FdPhoneKey("31-30-"));
}

// A reader still finds a root to follow: block 1, a leaf without entries, behind the header.
TEST_F(FdxWriter, WithoutRecordsTheIndexIsOneEmptyLeaf) {
  FdxFile fdx = Write("", tx::FdxKind::Phones);
  EXPECT_TRUE(fdx.Faults.empty());
  EXPECT_EQ(fdx.Root(), 1u);
  EXPECT_EQ(fdx.BlockCount(), 2u);
  EXPECT_TRUE(fdx.Block(1).Entries.empty());
}

}  // namespace
}  // namespace txtest
