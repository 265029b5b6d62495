// The Frontdoor records, byte by byte from their layout.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "common/crc16.h"
#include "compile/fd/fd_records.h"

namespace txtest {
namespace {

// Builds Frontdoor records in memory and compares them with their layout, offset by offset.
// Entry() supplies one node entry, which tests change where they need long texts, other flags or
// another address. The functions under test write into plain arrays of 48, 49 or 178 bytes, and
// Bytes, Le16 and Le32 read these back. Further tests cover the capability bits and speed codes,
// and the sort specifications, which compare such name and phone records.
std::string Bytes(const uint8_t* p, size_t n) { return std::string(reinterpret_cast<const char*>(p), n); }
uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t Le32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

// Net, node and boss numbers have two different bytes each, so a wrong byte order shows up.
// BossNet 0x0118 is 280, the same as Net; in a name record the two differ only in place and byte
// order.
tx::NodeRecord Entry() {
  tx::NodeRecord r;
  r.SortName.Assign("Smith John");
  r.Zone = 2;
  r.Net = 280;
  r.Node = 0x1234;
  r.Point = 7;
  r.BossNet = 0x0118;
  r.BossNode = 0x0201;
  r.Kind = tx::kEntryPoint;
  r.SystemName.Assign("The Point");
  r.Location.Assign("Utrecht");
  r.Sysop.Assign("John Smith");
  r.Phone.Assign("31-30-1234");
  r.Cost = 77;
  r.Baud = 9600;
  return r;
}

TEST(FdNameRecord, HoldsTheFieldsAtTheirOffsets) {
  std::array<uint8_t, 48> out;
  // Filled beforehand, so that a byte left unset cannot pass for a zero.
  out.fill(0xAA);
  tx::MakeFdNameRecord(Entry(), 0x20ABCDEF, 3, out.data());
  EXPECT_EQ(Bytes(out.data(), 15), "SMITH JOHN     ");
  // The length is given because the text starts with a zero byte and would end there. Numbers
  // stored high byte first also sort by value when compared byte by byte.
  EXPECT_EQ(Bytes(out.data() + 15, 8), std::string("\x00\x02\x01\x18\x12\x34\x00\x07", 8)) << "big-endian";
  EXPECT_EQ(Le16(out.data() + 23), 0x0118) << "boss net, little-endian";
  EXPECT_EQ(Le16(out.data() + 25), 0x0201) << "boss node, little-endian";
  EXPECT_EQ(out[27], 9) << "kind 10 - 1";
  EXPECT_EQ(Le32(out.data() + 28), 0x20ABCDEFu);
  EXPECT_EQ(Le32(out.data() + 32), 0u);
  EXPECT_EQ(out[36], 3);
  EXPECT_EQ(Bytes(out.data() + 37, 11), std::string(11, '\0'));
}

// The 15 bytes carry no length and no terminator: a longer name loses its tail, and a shorter one,
// even an empty one, is filled up with spaces.
TEST(FdNameRecord, TheNameIsCutToFifteenInUpperCase) {
  tx::NodeRecord r = Entry();
  r.SortName.Assign("Vanderbergh-smith Jan");
  std::array<uint8_t, 48> out;
  tx::MakeFdNameRecord(r, 0, 1, out.data());
  EXPECT_EQ(Bytes(out.data(), 15), "VANDERBERGH-SMI");
  r.SortName.Clear();
  tx::MakeFdNameRecord(r, 0, 1, out.data());
  EXPECT_EQ(Bytes(out.data(), 15), std::string(15, ' '));
}

TEST(FdPhoneRecord, HoldsTheNumberAndTheKeyAsAString) {
  std::array<uint8_t, 48> out;
  tx::MakeFdPhoneRecord("49-", 5, out.data());
  EXPECT_EQ(Le32(out.data()), 5u);
  EXPECT_EQ(Le32(out.data() + 4), 0u);
  EXPECT_EQ(out[8], 3);
  EXPECT_EQ(Bytes(out.data() + 9, 20), std::string("49-") + std::string(17, '\0'));
  // The length byte is cut together with the text, from 25 to 20, so it stays within the field.
  tx::MakeFdPhoneRecord("1234567890123456789012345", 6, out.data());
  EXPECT_EQ(out[8], 20) << "cut to 20";
  EXPECT_EQ(Bytes(out.data() + 9, 20), "12345678901234567890");
}

// The header is as long as one record of its file and holds that length at offset 12. Record n,
// counted from 1, therefore starts at n times the length.
TEST(FdaFiles, HeadersAndPhoneRecords) {
  std::array<uint8_t, 178> header;
  tx::MakeFdaHeader(178, header.data());
  EXPECT_EQ(Le32(header.data()), 0xFFFFFFFFu);
  EXPECT_EQ(Le32(header.data() + 4), 0u);
  EXPECT_EQ(Le32(header.data() + 8), 0u);
  EXPECT_EQ(Le32(header.data() + 12), 178u);
  EXPECT_EQ(Bytes(header.data() + 16, 162), std::string(162, '\0'));

  std::array<uint8_t, 49> phone;
  phone.fill(0xAA);
  tx::MakePhoneFdaRecord("0031", 0x8000, phone.data());
  EXPECT_EQ(Le32(phone.data()), 0u);
  EXPECT_EQ(phone[4], 4);
  EXPECT_EQ(Bytes(phone.data() + 5, 40), std::string("0031") + std::string(36, '\0'));
  EXPECT_EQ(Le16(phone.data() + 45), 0x8000);
  EXPECT_EQ(Le16(phone.data() + 47), 0);
}

TEST(FdNodeRecord, HoldsTheEntryAndCutsLongTexts) {
  tx::NodeRecord r = Entry();
  r.Kind = tx::kEntryHub;
  r.SystemName.Assign(std::string(35, 'S'));
  r.Phone.Assign(std::string(45, '9'));
  r.Location.Assign(std::string(41, 'L'));
  r.Sysop.Assign(std::string(37, 'O'));
  r.FlagCodes[0] = tx::KeywordCode("CM");
  r.FlagCodes[1] = tx::KeywordCode("V34");
  r.Baud = 33600;
  std::array<uint8_t, 178> out;
  out.fill(0xAA);
  tx::MakeFdNodeRecord(r, out.data());
  EXPECT_EQ(Le32(out.data()), 0u) << "not erased";
  EXPECT_EQ(out[4], 4) << "hub";
  EXPECT_EQ(Le16(out.data() + 5), 0x1234);
  EXPECT_EQ(Le16(out.data() + 7), 280);
  EXPECT_EQ(Le16(out.data() + 9), 2);
  EXPECT_EQ(Le16(out.data() + 11), 7);
  // Node comes before net here, the reverse of the name record, where the boss net is first.
  EXPECT_EQ(Le16(out.data() + 13), 0x0201) << "routing node";
  EXPECT_EQ(Le16(out.data() + 15), 0x0118) << "routing net";
  EXPECT_EQ(Le16(out.data() + 17), 77);
  EXPECT_EQ(Le32(out.data() + 19), 0x00010002u);
  EXPECT_EQ(out[23], 15) << "33600: at most 38400";
  struct Field {
    size_t Offset, Room;
    char Fill;
  };
  // Each text is a length byte followed by its room, one after the other: 24 + 31 = 55, 55 + 41 =
  // 96, 96 + 41 = 137, 137 + 37 = 174. The texts set above exceed their rooms by 5, 5, 1 and 1
  // characters.
  for (Field f : {Field{24, 30, 'S'}, Field{55, 40, '9'}, Field{96, 40, 'L'}, Field{137, 36, 'O'}}) {
    EXPECT_EQ(out[f.Offset], f.Room) << f.Offset;
    EXPECT_EQ(Bytes(out.data() + f.Offset + 1, f.Room), std::string(f.Room, f.Fill)) << f.Offset;
  }
  EXPECT_EQ(Le32(out.data() + 174), 0u);

  // The buffer still holds thirty S from the call before, so zeros after the text prove that the
  // rest of the field is cleared.
  r.SystemName.Assign("Short");
  tx::MakeFdNodeRecord(r, out.data());
  EXPECT_EQ(out[24], 5);
  EXPECT_EQ(Bytes(out.data() + 25, 30), std::string("Short") + std::string(25, '\0')) << "zeros after the text";
}

TEST(FdCapabilities, EveryFlagSetsItsBit) {
  struct Case {
    const char* Flag;
    uint32_t Bit;
  };
  const Case cases[] = {
      {"CM", 0x00000002},    {"MO", 0x00000004},     {"HST", 0x00000008},    {"H96", 0x00000010},
      {"PEP", 0x00000020},   {"MAX", 0x00000040},    {"XX", 0x00000080},     {"XB", 0x00000100},
      {"XR", 0x00000200},    {"XP", 0x00000400},     {"XW", 0x00000800},     {"MNP", 0x00001000},
      {"HST14", 0x00002000}, {"V32", 0x00004000},    {"V33", 0x00008000},    {"V34", 0x00010000},
      {"V42", 0x00020000},   {"XC", 0x00040000},     {"XA", 0x00080000},     {"V42B", 0x00100000},
      {"V32B", 0x00200000},  {"HST16", 0x00400000},  {"LO", 0x00800000},     {"ZYX", 0x01000000},
      {"ISDNA", 0x02000000}, {"UISDNA", 0x02000000}, {"ISDNB", 0x04000000},  {"UISDNB", 0x04000000},
      {"ISDNC", 0x08000000}, {"UISDNC", 0x08000000}, {"FAX", 0x10000000},    {"V32T", 0},
      {"ISDN", 0},           {"IBN", 0},
  };
  for (const Case& c : cases) {
    const uint16_t codes[] = {tx::KeywordCode(c.Flag), 0};
    EXPECT_EQ(tx::FdCapabilityBits(codes), c.Bit) << c.Flag;
  }
  // CM 0x2 and XA 0x80000 add up to 0x80002 in either order; FAX behind the 0 would have added
  // 0x10000000.
  const uint16_t several[] = {tx::KeywordCode("XA"), tx::KeywordCode("CM"), 0, tx::KeywordCode("FAX")};
  EXPECT_EQ(tx::FdCapabilityBits(several), 0x00080002u) << "the codes end at the first 0";
}

// A speed gets the code of the nearest limit at or above it: 4801 counts as 7200 and gets 10,
// 28801 as 38400 and gets 15. Codes do not rise with speed, 7200 being 10 but 9600 being 7, so
// they must not be compared in place of speeds.
TEST(FdBaudCode, EachCodeMeansAtMost) {
  struct Case {
    uint16_t Baud;
    uint8_t Code;
  };
  const Case cases[] = {{0, 2},      {300, 2},    {301, 4},    {1200, 4},   {2400, 5},   {4800, 6},
                        {4801, 10},  {7200, 10},  {9600, 7},   {12000, 11}, {14400, 12}, {16800, 13},
                        {19200, 14}, {21600, 14}, {28800, 14}, {28801, 15}, {38400, 15}, {57600, 16},
                        {64000, 17}, {64001, 18}, {65535, 18}};
  for (const Case& c : cases) EXPECT_EQ(tx::FdBaudCode(c.Baud), c.Code) << c.Baud;
}

TEST(FdSortSpecs, CompareTheirKeysAndPreferTheNewerList) {
  std::array<uint8_t, 48> a{}, b{};
  tx::NodeRecord r = Entry();
  tx::MakeFdNameRecord(r, 1, 2, a.data());
  tx::MakeFdNameRecord(r, 2, 1, b.data());
  const tx::SortSpec& names = tx::FdNameSortSpec();
  const tx::SortSpec& nodes = tx::FdNodeSortSpec();
  EXPECT_EQ(names.RecordSize, 48);
  // The two records differ in pointer and list order, yet compare as 0, which makes them
  // duplicates. Prefer then decides between them: a negative result means that its first argument
  // is kept.
  EXPECT_EQ(names.CompareRecords(a.data(), b.data()), 0) << "same name and address";
  ASSERT_NE(names.Prefer, nullptr);
  EXPECT_LT(names.Prefer(b.data(), a.data()), 0) << "date order 1 replaces 2";
  EXPECT_GT(names.Prefer(a.data(), b.data()), 0);
  EXPECT_EQ(nodes.Prefer, names.Prefer);

  r.SortName.Assign("Other");
  tx::MakeFdNameRecord(r, 2, 1, b.data());
  EXPECT_NE(names.CompareRecords(a.data(), b.data()), 0);
  EXPECT_EQ(nodes.CompareRecords(a.data(), b.data()), 0) << "nodes compare the address alone";
  r.Point = 8;
  tx::MakeFdNameRecord(r, 2, 1, b.data());
  EXPECT_LT(nodes.CompareRecords(a.data(), b.data()), 0);

  std::array<uint8_t, 48> p{}, q{};
  tx::MakeFdPhoneRecord("49-", 1, p.data());
  tx::MakeFdPhoneRecord("49-6", 2, q.data());
  const tx::SortSpec& phones = tx::FdPhoneSortSpec();
  // A prefix sorts before the longer ones that begin with it.
  EXPECT_LT(phones.CompareRecords(p.data(), q.data()), 0);
  tx::MakeFdPhoneRecord("49-", 9, q.data());
  EXPECT_EQ(phones.CompareRecords(p.data(), q.data()), 0) << "the number is no part of the key";
  EXPECT_EQ(phones.Prefer, nullptr);
}

}  // namespace
}  // namespace txtest
