// The sort records of the Version7 compiler, the NODEX.DAT header, the
// FIDOUSER.LST lines and the node pass.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/buffered_file.h"
#include "compile/sort.h"
#include "compile/v7/v7_index.h"
#include "tests/support/sort_fixture.h"

namespace {

// Returns the record as a string, so that tests can compare it, cut it and join several into a
// file. The buffer has its full size before MakeV7NameRecord writes into it.
std::string NameRecord(uint16_t zone, uint16_t net, uint16_t node, uint16_t point, std::string_view name,
                       uint32_t offset) {
  std::string r(tx::kV7NameRecordSize, '\0');
  tx::MakeV7NameRecord(zone, net, node, point, name, offset, reinterpret_cast<uint8_t*>(r.data()));
  return r;
}

TEST(V7NameRecordTest, FieldsByteByByte) {
  std::string r = NameRecord(2, 201, 330, 1, "Smith, John", 0x01020304);
  // The length 16 is needed because the literal contains zeros. After four zero bytes comes the
  // data offset in little-endian order, then zone, net, node and point as big-endian words: 330 is
  // 01 4A. In that order a plain byte comparison agrees with the numeric one.
  std::string expected("\0\0\0\0\x04\x03\x02\x01\x00\x02\x00\xC9\x01\x4A\x00\x01", 16);
  expected += "Smith, John";
  // The name starts at 16 and is padded with zeros to the record size of 48.
  expected.resize(48, '\0');
  EXPECT_EQ(r, expected);
  const auto* bytes = reinterpret_cast<const uint8_t*>(r.data());
  EXPECT_EQ(tx::V7RecordDataOffset(bytes), 0x01020304u);
  tx::V7SortAddress a = tx::V7RecordAddress(bytes);
  EXPECT_EQ(a.Zone, 2);
  EXPECT_EQ(a.Net, 201);
  EXPECT_EQ(a.Node, 330);
  EXPECT_EQ(a.Point, 1);
  EXPECT_EQ(tx::V7RecordName(bytes), "Smith, John");
}

TEST(V7NameRecordTest, NameIsCutToThirtyOneCharacters) {
  std::string r = NameRecord(1, 1, 1, 0, std::string(40, 'N'), 0);
  EXPECT_EQ(r.substr(16, 31), std::string(31, 'N'));
  // The name takes bytes 16 to 46, which leaves the last byte as a terminating zero even for a
  // name that was cut.
  EXPECT_EQ(r[47], '\0');
  EXPECT_EQ(tx::V7RecordName(reinterpret_cast<const uint8_t*>(r.data())).size(), 31u);
}

TEST(V7NameRecordTest, SortSpecsOrderNamesThenAddressesAndNodesByAddress) {
  const tx::SortSpec& names = tx::V7NameSortSpec();
  const tx::SortSpec& nodes = tx::V7NodeSortSpec();
  EXPECT_EQ(names.RecordSize, 48);
  EXPECT_EQ(nodes.RecordSize, 16);
  EXPECT_EQ(names.Prefer, nullptr);
  EXPECT_EQ(nodes.Prefer, nullptr);
  // A negative result means that a sorts before b, and 0 means that the merge treats the two as
  // duplicates.
  auto cmp = [](const tx::SortSpec& sortSpec, const std::string& a, const std::string& b) {
    return sortSpec.CompareRecords(reinterpret_cast<const uint8_t*>(a.data()), reinterpret_cast<const uint8_t*>(b.data()));
  };
  // Name first, the data offset never.
  EXPECT_LT(cmp(names, NameRecord(3, 1, 1, 0, "Adams", 9), NameRecord(1, 1, 1, 0, "Baker", 1)), 0);
  // A name that is the beginning of another sorts before it.
  EXPECT_LT(cmp(names, NameRecord(1, 1, 1, 0, "Adam", 9), NameRecord(1, 1, 1, 0, "Adams", 1)), 0);
  // Net 2 comes before net 10, which a comparison of the numbers as text would reverse.
  EXPECT_LT(cmp(names, NameRecord(1, 2, 1, 0, "Adams", 9), NameRecord(1, 10, 1, 0, "Adams", 1)), 0);
  // Since the offset does not count, one entry found in two lists collapses into one record.
  EXPECT_EQ(cmp(names, NameRecord(1, 2, 1, 0, "Adams", 9), NameRecord(1, 2, 1, 0, "Adams", 1)), 0);
  // Addresses numerically, a node before its points, 256 after 255.
  EXPECT_LT(cmp(nodes, NameRecord(2, 201, 330, 0, "", 0), NameRecord(2, 201, 330, 1, "", 0)), 0);
  EXPECT_LT(cmp(nodes, NameRecord(2, 255, 1, 0, "", 0), NameRecord(2, 256, 0, 0, "", 0)), 0);
  // The node order ignores the name, which lies outside the 16 bytes of a node record anyway.
  EXPECT_EQ(cmp(nodes, NameRecord(2, 5, 1, 0, "A", 0), NameRecord(2, 5, 1, 0, "B", 7)), 0);
}

TEST(NodexHeaderTest, IdentificationAndFlagNames) {
  txtest::ScratchDir scratch;
  std::array<std::string, 24> flags;
  flags[0] = "HST";
  flags[8] = "CM";
  // Longer than a flag slot, to show where the name is cut.
  flags[23] = std::string(60, 'F');
  tx::BufferedFile data;
  ASSERT_EQ(data.Open("C:\\NODEX.DAT", tx::kModeWriteNew, 60 * 1024), 0);
  ASSERT_EQ(tx::WriteNodexHeader(data, flags), 0);
  ASSERT_EQ(data.Close(true), 0);
  std::string file = scratch.ReadFile("NODEX.DAT");
  // 80 bytes of identification and 24 flag slots of 48 bytes: 80 + 24 * 48 = 1232.
  ASSERT_EQ(file.size(), 1232u);
  std::string ident("Tarnix 2.03i OS2");
  ident.resize(80, '\0');
  EXPECT_EQ(file.substr(0, 80), ident);
  // A slot is a length byte followed by the text and zeros.
  EXPECT_EQ(file.substr(80, 48), std::string("\x03HST") + std::string(44, '\0'));
  // The literal is split because C is a hex digit and would otherwise be read as part of the \x02
  // escape.
  EXPECT_EQ(file.substr(80 + 8 * 48, 48), std::string("\x02" "CM") + std::string(45, '\0'));
  EXPECT_EQ(file.substr(80 + 1 * 48, 48), std::string(48, '\0'));
  // The length byte leaves room for 47 characters, so the 60 are cut and the length says 0x2F,
  // which is 47.
  EXPECT_EQ(file.substr(80 + 23 * 48, 48), std::string("\x2F") + std::string(47, 'F'));
}

TEST(FidoUserLineTest, AlwaysSixtyTwoBytes) {
  struct Case {
    uint16_t Zone, Net, Node, Point;
    std::string Name;
    std::string Line;
  };
  // Name, spaces and address fill 60 columns, and CR LF makes 62. The spaces take up the
  // difference: 11 + 38 + 11 for the first case, 37 spaces once the point has two digits. The
  // longest name and address still leave six: 31 + 6 + 23.
  const std::vector<Case> cases = {
      {2, 201, 330, 0, "Smith, John", "Smith, John" + std::string(38, ' ') + "2:201/330.0\r\n"},
      {2, 201, 330, 17, "Smith, John", "Smith, John" + std::string(37, ' ') + "2:201/330.17\r\n"},
      {65535, 65535, 65535, 65535, std::string(31, 'X'), std::string(31, 'X') + std::string(6, ' ') +
                                                             "65535:65535/65535.65535\r\n"},
      {1, 0, 0, 0, "", std::string(53, ' ') + "1:0/0.0\r\n"},
  };
  for (const Case& c : cases) {
    std::string r = NameRecord(c.Zone, c.Net, c.Node, c.Point, c.Name, 0);
    std::string line = tx::FidoUserLine(reinterpret_cast<const uint8_t*>(r.data()));
    EXPECT_EQ(line.size(), 62u);
    EXPECT_EQ(line, c.Line);
  }
}

class SortNodesTest : public txtest::SortTest {
 protected:
  // Writes name records as the merged $ME$.$1.
  void WriteNames(const std::vector<std::string>& records) {
    std::string bytes;
    // Records are joined without separators, so each must have the full record size for the reader
    // to stay in step.
    for (const std::string& r : records) bytes += r;
    scratch.WriteFile("TMP/$ME$.$1", bytes);
  }
};

TEST_F(SortNodesTest, NodesWithAZoneGoToTheNodeRunsAndFidoUser) {
  scratch.MakeDirs("V7");
  WriteNames({NameRecord(0, 0, 0, 0, "Zero, Zone", 1), NameRecord(2, 201, 330, 1, "Adams, Ann", 2),
              NameRecord(1, 5, 7, 0, "Baker, Bob", 3)});
  // The zone 0 record must reach neither output, and the other two go to both.
  int runs = tx::SortNodes(tx::ExternalSort(tx::V7NodeSortSpec(), work), "C:\\TMP\\$ME$.$1", "C:\\V7\\FIDOUSER.LST");
  EXPECT_EQ(runs, 1);
  // SortNodes consumes its input, so whatever needs the merged names has to read them before this
  // call.
  EXPECT_FALSE(scratch.Exists("TMP/$ME$.$1"));
  // The list keeps the order of the input file; the run below is sorted by address instead.
  EXPECT_EQ(scratch.ReadFile("V7/FIDOUSER.LST"), "Adams, Ann" + std::string(39, ' ') + "2:201/330.1\r\n" +
                                                     "Baker, Bob" + std::string(43, ' ') + "1:5/7.0\r\n");
  // The run holds the first 16 bytes of each, sorted by address.
  std::string run = ReadTmp("$ME$0000");
  ASSERT_EQ(run.size(), 32u);
  // Zone 1 comes first although it was written last. The data offset is kept and the name is gone.
  EXPECT_EQ(run.substr(0, 16), NameRecord(1, 5, 7, 0, "", 3).substr(0, 16));
  EXPECT_EQ(run.substr(16, 16), NameRecord(2, 201, 330, 1, "", 2).substr(0, 16));
}

TEST_F(SortNodesTest, WithoutFidoUserNoListIsWritten) {
  // With the directory in place, a missing list cannot be explained by a path that does not exist.
  scratch.MakeDirs("V7");
  WriteNames({NameRecord(2, 1, 1, 0, "A", 1)});
  EXPECT_EQ(tx::SortNodes(tx::ExternalSort(tx::V7NodeSortSpec(), work), "C:\\TMP\\$ME$.$1", ""), 1);
  EXPECT_FALSE(scratch.Exists("V7/FIDOUSER.LST"));
}

TEST_F(SortNodesTest, OnlyZoneZeroGivesNoRun) {
  WriteNames({NameRecord(0, 1, 1, 0, "A", 1)});
  // No run is created, so the caller gets 0 to pass on to the merge. The input file is deleted in
  // this case too, which leaves the work directory empty.
  EXPECT_EQ(tx::SortNodes(tx::ExternalSort(tx::V7NodeSortSpec(), work), "C:\\TMP\\$ME$.$1", ""), 0);
  EXPECT_TRUE(WorkFiles().empty());
}

}  // namespace
