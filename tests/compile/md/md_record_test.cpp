// The Maindoor sort records, key texts and sort orders, read back byte by
// byte from the layout.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "compile/md/md_record.h"

namespace txtest {
namespace {

uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
// The address numbers stand high byte first, which makes byte order equal to number order: 9 is 00
// 09 and 256 is 01 00. Low byte first they would compare the other way round.
uint16_t Be16(const uint8_t* p) { return static_cast<uint16_t>(p[0] << 8 | p[1]); }
uint32_t Le32(const uint8_t* p) {
  // Each byte is widened before the shift, since a top byte of 0x80 or more would overflow a
  // signed int.
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

tx::NodeRecord Entry(uint8_t kind, std::string_view sortName, uint16_t zone, uint16_t net, uint16_t node,
                     uint16_t point = 0, uint16_t bossNode = 0) {
  tx::NodeRecord r;
  r.Kind = kind;
  r.SortName.Assign(sortName);
  r.Zone = zone;
  r.Net = net;
  r.Node = node;
  r.Point = point;
  r.BossNode = bossNode;
  return r;
}

struct Record {
  uint8_t Bytes[tx::kMdNameRecordSize];
};

Record NameRecord(const tx::NodeRecord& entry, uint32_t offset = 0, uint8_t list = 0) {
  Record r;
  tx::MakeMaindoorNameRecord(entry, offset, list, r.Bytes);
  return r;
}

std::string NameKey(const Record& r) {
  char key[tx::kMdMaxKeyLength];
  return std::string(key, tx::MaindoorNameKey(r.Bytes, key));
}

// Goes from name record to node record to key, so a class changed in the name record shows in the
// result.
std::string NodeKey(const Record& name) {
  uint8_t node[tx::kMdNodeRecordSize];
  tx::MakeMaindoorNodeRecord(name.Bytes, node);
  char key[tx::kMdMaxKeyLength];
  return std::string(key, tx::MaindoorNodeKey(node, key));
}

TEST(MaindoorNameRecord, EveryFieldStandsWhereTheLayoutPutsIt) {
  const Record r = NameRecord(Entry(tx::kEntryHub, "Smith_John W", 2, 201, 501, 0, 100), 0x123456, 7);
  const uint8_t* b = r.Bytes;
  EXPECT_EQ(Le32(b), 0x07123456u) << "line offset in bits 0-23, list number above";
  EXPECT_EQ(Le16(b + 4), 100);
  EXPECT_EQ(b[6], 'H');
  EXPECT_EQ(b[7], 'N');
  // Read as a C string, so it also shows a zero after the 12 characters; the loop below checks the
  // rest of the field, bytes 20 to 39.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(b + 8)), "smith_john_w");
  for (int i = 8 + 12; i < 40; ++i) EXPECT_EQ(b[i], 0) << "byte " << i;
  EXPECT_EQ(Be16(b + 40), 2);
  EXPECT_EQ(Be16(b + 42), 201);
  EXPECT_EQ(Be16(b + 44), 501);
  EXPECT_EQ(Be16(b + 46), 0);
  for (int i : {48, 49, 50, 51, 56, 57, 58, 59}) EXPECT_EQ(b[i], 0) << "unused byte " << i;
  EXPECT_EQ(Le32(b + 52), 0u) << "Placed";
  EXPECT_EQ(Le32(b + 60), 0xFFFFFFFFu) << "Child";

  uint8_t node[tx::kMdNodeRecordSize];
  tx::MakeMaindoorNodeRecord(b, node);
  // The first 8 bytes, from pointer to class letter, are taken over unchanged. The 32 name bytes
  // drop out, so what stood at 40 moves to 8.
  EXPECT_TRUE(std::equal(node, node + 8, b));
  EXPECT_TRUE(std::equal(node + 8, node + 32, b + 40)) << "the address at 8, Placed at 20, Child at 28";
}

struct LetterCase {
  uint8_t Kind;
  char Type, Class, CopyClass;  // CopyClass 0: no coordinator copy
  // GoogleTest uses PrintTo to show a case's value. The kind is a uint8_t, which a stream would
  // print as a character, hence the int.
  friend void PrintTo(const LetterCase& c, std::ostream* os) { *os << "kind " << int{c.Kind}; }
};

class MaindoorLetters : public ::testing::TestWithParam<LetterCase> {};

TEST_P(MaindoorLetters, TypeAndClassByKindAndTheCoordinatorCopy) {
  const LetterCase c = GetParam();
  Record r = NameRecord(Entry(c.Kind, "Name", 2, 201, 1));
  EXPECT_EQ(static_cast<char>(r.Bytes[6]), c.Type);
  EXPECT_EQ(static_cast<char>(r.Bytes[7]), c.Class);
  Record copy = r;
  // The result says whether the kind has a coordinator copy; when it is false the class letter
  // must stay as it was.
  EXPECT_EQ(tx::MakeCoordinatorCopy(copy.Bytes), c.CopyClass != 0);
  EXPECT_EQ(static_cast<char>(copy.Bytes[7]), c.CopyClass != 0 ? c.CopyClass : c.Class);
  EXPECT_EQ(static_cast<char>(copy.Bytes[6]), c.Type) << "the copy keeps its type letter";
  EXPECT_TRUE(std::equal(copy.Bytes + 8, copy.Bytes + 64, r.Bytes + 8)) << "and everything else";
}

// Type and class are separate letters: P as a type stands for a Pvt entry, as a class for a point,
// and a Pvt point has both. Regions and hosts share O, for the type and for the class of the copy.
INSTANTIATE_TEST_SUITE_P(
    ByKind, MaindoorLetters,
    ::testing::Values(LetterCase{tx::kEntryNode, '@', 'N', 0}, LetterCase{tx::kEntryZone, 'Z', 'N', 'Z'},
                      LetterCase{tx::kEntryRegion, 'O', 'N', 'O'}, LetterCase{tx::kEntryHost, 'O', 'N', 'O'},
                      LetterCase{tx::kEntryHub, 'H', 'N', 0}, LetterCase{tx::kEntryPvt, 'P', 'N', 0},
                      LetterCase{tx::kEntryHold, 'L', 'N', 0}, LetterCase{tx::kEntryDown, 'D', 'N', 0},
                      LetterCase{tx::kEntryPoint, '@', 'P', 0}, LetterCase{tx::kEntryHoldPoint, 'L', 'P', 0},
                      LetterCase{tx::kEntryDownPoint, 'D', 'P', 0}, LetterCase{tx::kEntryPvtPoint, 'P', 'P', 0}));

struct NameCase {
  std::string SortName;
  std::string Stored;  // the 31-byte field up to its first zero
  friend void PrintTo(const NameCase& c, std::ostream* os) { *os << c.SortName; }
};

class MaindoorNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(MaindoorNames, LowerCaseUnderscoresAndCutTo31Bytes) {
  const NameCase& c = GetParam();
  Record r = NameRecord(Entry(tx::kEntryNode, c.SortName, 2, 201, 1));
  // Bounded to 32 bytes, so a field without its zero cannot run on into the address.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(r.Bytes + 8), strnlen(reinterpret_cast<const char*>(r.Bytes + 8), 32)),
            c.Stored);
  EXPECT_EQ(r.Bytes[39], 0);
}

// Bytes above 0x7F stay as they are; only the ASCII letters become lower case. In the long case 26
// letters, the underscore and 4 more letters make 31.
INSTANTIATE_TEST_SUITE_P(
    Cases, MaindoorNames,
    ::testing::Values(NameCase{"Smith_John W", "smith_john_w"}, NameCase{"O'Neil-Smith_John Jr", "o'neil-smith_john_jr"},
                      NameCase{"", ""}, NameCase{"M\x81ller_J\x94rg", "m\x81ller_j\x94rg"},
                      NameCase{"Abcdefghijklmnopqrstuvwxyz_Abcdefghij", "abcdefghijklmnopqrstuvwxyz_abcd"},
                      NameCase{std::string(31, 'X'), std::string(31, 'x')}));

struct KeyCase {
  tx::NodeRecord EntryFields;
  uint8_t List;
  std::string NameKey, NodeKey;
  friend void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.NodeKey; }
};

class MaindoorKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(MaindoorKeys, NameAndNodeKeyTexts) {
  const KeyCase& c = GetParam();
  // The pointer 4711 must not appear in either key.
  Record r = NameRecord(c.EntryFields, 4711, c.List);
  EXPECT_EQ(NameKey(r), c.NameKey);
  EXPECT_EQ(NodeKey(r), c.NodeKey);
}

// Address numbers are padded to five digits, list and boss are not. The point is written only when
// it is not 0, and an empty name leaves a key that starts with a blank.
INSTANTIATE_TEST_SUITE_P(
    Examples, MaindoorKeys,
    ::testing::Values(
        KeyCase{Entry(tx::kEntryNode, "Smith_John", 2, 201, 501, 0, 100), 0, "smith_john 00002:00201/00501",
                "N00002:00201/00501 0 100 @"},
        KeyCase{Entry(tx::kEntryHoldPoint, "Smith_John", 2, 201, 501, 7, 501), 0, "smith_john 00002:00201/00501.00007",
                "P00002:00201/00501.00007 0 501 L"},
        KeyCase{Entry(tx::kEntryNode, "A", 65535, 65535, 65535, 0, 65535), 255, "a 65535:65535/65535",
                "N65535:65535/65535 255 65535 @"},
        KeyCase{Entry(tx::kEntryPoint, "", 2, 201, 330, 65535, 330), 1, " 00002:00201/00330.65535",
                "P00002:00201/00330.65535 1 330 @"},
        KeyCase{Entry(tx::kEntryZone, "Jansen_Jan", 2, 2, 0), 3, "jansen_jan 00002:00002/00000",
                "N00002:00002/00000 3 0 Z"}));

// The 40 letters are cut to 31; with a blank and the 23 characters of an address with point this
// gives 55. A node key needs at most 36, with a three-digit list and a five-digit boss.
TEST(MaindoorKeys, TheLongestKeyFillsTheRoomExactly) {
  Record r = NameRecord(Entry(tx::kEntryPoint, std::string(40, 'q'), 65535, 65535, 65535, 65535), 0, 255);
  EXPECT_EQ(NameKey(r).size(), tx::kMdMaxKeyLength);
  EXPECT_LE(NodeKey(r).size(), tx::kMdMaxKeyLength);
}

TEST(MaindoorKeys, TheCoordinatorCopyIsKeyedUnderItsClass) {
  Record r = NameRecord(Entry(tx::kEntryHost, "Pietersen_Piet", 2, 280, 0), 0, 0);
  ASSERT_TRUE(tx::MakeCoordinatorCopy(r.Bytes));
  // The node record is made after the copy, so it takes over the class O set there.
  EXPECT_EQ(NodeKey(r), "O00002:00280/00000 0 0 O");
  EXPECT_EQ(NameKey(r), "pietersen_piet 00002:00280/00000") << "the name key has no class letter";
}

// The largest offset is 16777215; the next one would set bit 24, where the list number begins.
TEST(MaindoorOffsets, TwentyFourBitsFit) {
  EXPECT_TRUE(tx::FitsMaindoorOffset(0));
  EXPECT_TRUE(tx::FitsMaindoorOffset((1 << 24) - 1));
  EXPECT_FALSE(tx::FitsMaindoorOffset(1 << 24));
  EXPECT_FALSE(tx::FitsMaindoorOffset(-1)) << "an offset that wrapped its 32 bits";
}

// Sorting a table of records with the sort specifications.
std::vector<std::string> SortedNameKeys(std::vector<Record> records, const tx::SortSpec& spec, bool nodes) {
  std::vector<std::vector<uint8_t>> bytes;
  for (const Record& r : records) {
    if (nodes) {
      std::vector<uint8_t> node(tx::kMdNodeRecordSize);
      tx::MakeMaindoorNodeRecord(r.Bytes, node.data());
      bytes.push_back(node);
    } else {
      bytes.emplace_back(r.Bytes, r.Bytes + tx::kMdNameRecordSize);
    }
  }
  // RunSort works in place on records that stand one after another without gaps.
  std::vector<uint8_t> flat;
  for (const auto& b : bytes) flat.insert(flat.end(), b.begin(), b.end());
  tx::RunSort(flat.data(), static_cast<int32_t>(bytes.size()), spec);
  std::vector<std::string> keys;
  for (size_t i = 0; i < bytes.size(); ++i) {
    // The step is the record size of the specification, so spec and nodes must agree on the kind
    // of record.
    const uint8_t* rec = flat.data() + i * static_cast<size_t>(spec.RecordSize);
    char key[tx::kMdMaxKeyLength];
    size_t n = nodes ? tx::MaindoorNodeKey(rec, key) : tx::MaindoorNameKey(rec, key);
    // Byte 7 is the class in both layouts. It is put in front because a name key does not show it.
    keys.push_back(std::string(1, static_cast<char>(rec[7])) + ":" + std::string(key, n));
  }
  return keys;
}

// Class goes before name: adams_ann comes after zed_zoe because P follows N. Name goes before
// address: ab at 2:201 stands before ab! at 1:1. A name that is the start of another comes first,
// and "!" sorts before "_".
TEST(MaindoorSortOrder, NamesByClassThenNameThenAddress) {
  std::vector<Record> records = {
      NameRecord(Entry(tx::kEntryPoint, "Adams_Ann", 2, 201, 1, 1)),
      NameRecord(Entry(tx::kEntryZone, "Zed_Zoe", 2, 2, 0)),
      NameRecord(Entry(tx::kEntryNode, "Ab_C", 2, 201, 10)),
      NameRecord(Entry(tx::kEntryNode, "Ab", 2, 201, 10)),
      NameRecord(Entry(tx::kEntryNode, "Ab", 2, 201, 9)),
      NameRecord(Entry(tx::kEntryNode, "Ab!", 1, 1, 1)),
      NameRecord(Entry(tx::kEntryHost, "Bee_Bob", 2, 280, 0)),
  };
  Record zone = records[1], host = records[6];
  ASSERT_TRUE(tx::MakeCoordinatorCopy(zone.Bytes));
  ASSERT_TRUE(tx::MakeCoordinatorCopy(host.Bytes));
  records.push_back(zone);
  records.push_back(host);
  EXPECT_THAT(SortedNameKeys(records, tx::MaindoorNameSortSpec(), false),
              ::testing::ElementsAre("N:ab 00002:00201/00009", "N:ab 00002:00201/00010", "N:ab! 00001:00001/00001",
                                     "N:ab_c 00002:00201/00010", "N:bee_bob 00002:00280/00000",
                                     "N:zed_zoe 00002:00002/00000", "O:bee_bob 00002:00280/00000",
                                     "P:adams_ann 00002:00201/00001.00001", "Z:zed_zoe 00002:00002/00000"));
}

// The first two records differ in name, boss, pointer and list and still compare equal as nodes,
// so none of these takes part in the node order.
TEST(MaindoorSortOrder, NodesByClassThenAddressAndEqualWhateverTheirNames) {
  const tx::SortSpec& spec = tx::MaindoorNodeSortSpec();
  Record a = NameRecord(Entry(tx::kEntryNode, "One", 2, 201, 10, 0, 5), 0, 0);
  Record b = NameRecord(Entry(tx::kEntryNode, "Two", 2, 201, 10, 0, 6), 99, 1);
  uint8_t na[tx::kMdNodeRecordSize], nb[tx::kMdNodeRecordSize];
  tx::MakeMaindoorNodeRecord(a.Bytes, na);
  tx::MakeMaindoorNodeRecord(b.Bytes, nb);
  EXPECT_EQ(spec.CompareRecords(na, nb), 0) << "one node entry per class and address";
  EXPECT_NE(tx::MaindoorNameSortSpec().CompareRecords(a.Bytes, b.Bytes), 0) << "but two names";

  // 256 after 9 shows that nodes sort as numbers. A point record with point 0 is written without
  // its point part but stays in class P, before point 3.
  std::vector<Record> records = {NameRecord(Entry(tx::kEntryPoint, "X", 2, 201, 9, 3)),
                                 NameRecord(Entry(tx::kEntryNode, "X", 2, 201, 256)),
                                 NameRecord(Entry(tx::kEntryNode, "X", 2, 201, 9)),
                                 NameRecord(Entry(tx::kEntryPoint, "X", 2, 201, 9, 0))};
  EXPECT_THAT(SortedNameKeys(records, spec, true),
              ::testing::ElementsAre("N:N00002:00201/00009 0 0 @", "N:N00002:00201/00256 0 0 @",
                                     "P:P00002:00201/00009 0 0 @", "P:P00002:00201/00009.00003 0 0 @"));
}

}  // namespace
}  // namespace txtest
