// The GoldEd sort records and line pointers, read back from their layout.
#include "compile/ge/ge_record.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compile/sort.h"

namespace {

// Builds sort records and line pointers with the GoldEd functions and checks them byte by byte,
// then orders records with the two sort specs. Most records start in NameRecord, which packs a
// line pointer, a four-part address and a name. A node record is made from such a finished name
// record, so the node tests build one first. The sort tests look only at the sign of the
// comparison, or at its being zero for records that count as equal.
std::string NameRecord(uint32_t pointer, uint16_t zone, uint16_t net, uint16_t node, uint16_t point,
                       std::string_view name) {
  // The buffer starts as 0x55 instead of zero, so a byte that MakeGeNameRecord leaves unwritten
  // shows up in the comparison with zero padding.
  std::string r(tx::kGeNameRecordSize, '\x55');
  tx::MakeGeNameRecord(pointer, zone, net, node, point, name, reinterpret_cast<uint8_t*>(r.data()));
  return r;
}

uint32_t U32(const std::string& s, size_t at) {
  uint32_t v = 0;
  // The highest byte is taken first: 45 23 01 00 gives 0x00012345. Without the cast a char of 0x80
  // or more could be sign-extended and spoil the upper bits.
  for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<uint8_t>(s[at + i]);
  return v;
}

uint16_t U16(const std::string& s, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(s[at]) | static_cast<uint8_t>(s[at + 1]) << 8);
}

TEST(GeNameRecord, FieldsByteByByte) {
  std::string r = NameRecord(0x02001234, 2, 201, 330, 1, "Smith, John");
  // The length 12 is needed because the literal holds zero bytes; without it the string would end
  // after 34 12. Net 201 is C9 00 and node 330 is 4A 01, low byte first.
  std::string expected("\x34\x12\x00\x02\x02\x00\xC9\x00\x4A\x01\x01\x00", 12);
  expected += "Smith, John";
  expected.resize(48, '\0');
  EXPECT_EQ(r, expected);
}

TEST(GeNameRecord, TheNameIsCutToThirtyFourCharactersWithTheLastTwoBytesZero) {
  const std::string name = "Abcdefghijklmnopqrstuvwxyz, Abcdefghijklm";  // 41 characters
  std::string r = NameRecord(0, 1, 1, 1, 0, name);
  // The name starts at byte 12 and fills bytes 12 to 45, so the cut falls after "z, Abcdef".
  EXPECT_EQ(r.substr(12, 34), name.substr(0, 34)) << "no room is kept for a terminator";
  EXPECT_EQ(r.substr(46), std::string(2, '\0'));
}

struct PointerCase {
  int list;
  uint32_t offset;
  bool fits;
  uint32_t pointer;
};

class GeLinePointer : public ::testing::TestWithParam<PointerCase> {};

TEST_P(GeLinePointer, ListInTheTopByteOffsetInTheLow24Bits) {
  const PointerCase& c = GetParam();
  // A start value that no case expects, so that the case with pointer 0 cannot pass on a variable
  // that was never set.
  uint32_t pointer = 0xDEADBEEF;
  EXPECT_EQ(tx::MakeGeLinePointer(c.list, c.offset, pointer), c.fits);
  if (c.fits) {
    EXPECT_EQ(pointer, c.pointer);
  }
}

// List 1 with offset 0x123456 gives 0x01123456. The largest pair that fits is list 255 with offset
// 0xFFFFFF; one more in either number is refused, and so is a negative list.
INSTANTIATE_TEST_SUITE_P(Cases, GeLinePointer,
                         ::testing::Values(PointerCase{0, 0, true, 0}, PointerCase{1, 0x123456, true, 0x01123456},
                                           PointerCase{255, 0xFFFFFF, true, 0xFFFFFFFF},
                                           PointerCase{0, 0x1000000, false, 0},    // past 16 MB
                                           PointerCase{3, 0x80000000u, false, 0},  // a wrapped 32-bit offset
                                           PointerCase{256, 10, false, 0}, PointerCase{-1, 10, false, 0}));

TEST(GeNodeRecord, RecordNumberThenAddressAndTheFirstFourNameBytes) {
  std::string name = NameRecord(0x01000010, 2, 280, 5, 7, "Jansen, Jan");
  std::string node(tx::kGeNodeRecordSize, '\0');
  // The record number takes the place of the line pointer 0x01000010; the address keeps its place
  // at bytes 4 to 11.
  tx::MakeGeNodeRecord(0x00012345, reinterpret_cast<const uint8_t*>(name.data()),
                       reinterpret_cast<uint8_t*>(node.data()));
  EXPECT_EQ(U32(node, 0), 0x12345u);
  EXPECT_EQ(U16(node, 4), 2);
  EXPECT_EQ(U16(node, 6), 280);
  EXPECT_EQ(U16(node, 8), 5);
  EXPECT_EQ(U16(node, 10), 7);
  EXPECT_EQ(node.substr(12), "Jans");
}

int Compare(const tx::SortSpec& spec, const std::string& a, const std::string& b) {
  return spec.CompareRecords(reinterpret_cast<const uint8_t*>(a.data()), reinterpret_cast<const uint8_t*>(b.data()));
}

TEST(GeSortSpecs, NamesByTheirFirst32CharactersThenAddressesAsNumbers) {
  const tx::SortSpec& names = tx::GeNameSortSpec();
  EXPECT_EQ(names.RecordSize, 48);
  EXPECT_EQ(names.Prefer, nullptr);
  EXPECT_LT(Compare(names, NameRecord(9, 3, 1, 1, 0, "Adams"), NameRecord(1, 1, 1, 1, 0, "Baker")), 0);
  // The shorter name is padded with zeros, so "Adam" has 0 where "Adams" has its s and comes
  // first.
  EXPECT_LT(Compare(names, NameRecord(9, 1, 1, 1, 0, "Adam"), NameRecord(1, 1, 1, 1, 0, "Adams")), 0);
  // Little-endian in the record, numeric in the order: 256 after 255.
  EXPECT_LT(Compare(names, NameRecord(0, 1, 255, 1, 0, "Adams"), NameRecord(0, 1, 256, 1, 0, "Adams")), 0);
  EXPECT_LT(Compare(names, NameRecord(0, 1, 1, 1, 0, "Adams"), NameRecord(0, 1, 1, 1, 1, "Adams")), 0);
  // The line pointer never counts; neither do characters 33 and 34.
  EXPECT_EQ(Compare(names, NameRecord(7, 1, 2, 3, 0, "Adams"), NameRecord(8, 1, 2, 3, 0, "Adams")), 0);
  // With two more letters the name is 34 long and still fits the record whole, so the difference
  // is stored but not compared.
  const std::string long32(32, 'L');
  EXPECT_EQ(Compare(names, NameRecord(0, 1, 2, 3, 0, long32 + "AB"), NameRecord(0, 1, 2, 3, 0, long32 + "CD")), 0);
  // Bytes above 127 after the letters, as unsigned bytes.
  EXPECT_LT(Compare(names, NameRecord(0, 1, 1, 1, 0, "Zorro"),
                    NameRecord(0, 1, 1, 1, 0,
                               "\x8E"
                               "sterberg")),
            0);
}

TEST(GeSortSpecs, NodesByAddressAlone) {
  const tx::SortSpec& nodes = tx::GeNodeSortSpec();
  EXPECT_EQ(nodes.RecordSize, 16);
  EXPECT_EQ(nodes.Prefer, nullptr);
  auto node = [](uint32_t number, uint16_t zone, uint16_t net, uint16_t n, uint16_t point, std::string_view name) {
    std::string rec = NameRecord(0, zone, net, n, point, name);
    std::string out(16, '\0');
    tx::MakeGeNodeRecord(number, reinterpret_cast<const uint8_t*>(rec.data()), reinterpret_cast<uint8_t*>(out.data()));
    return out;
  };
  // Zone 1 wins although its net, record number and name are all the greater ones.
  EXPECT_LT(Compare(nodes, node(9, 1, 5, 1, 0, "Zed"), node(1, 2, 1, 1, 0, "Abe")), 0);
  EXPECT_LT(Compare(nodes, node(0, 2, 255, 9, 0, "A"), node(0, 2, 256, 1, 0, "A")), 0);
  EXPECT_EQ(Compare(nodes, node(3, 2, 5, 1, 0, "Zed"), node(4, 2, 5, 1, 0, "Abe")), 0) << "one record per address";
}

}  // namespace
