// The section and list records of the Remote Access and Termail indexes,
// and the zone records a list gets in front of its first section.
#include "compile/ratm/section_records.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nodelist/parser.h"

namespace {

std::string Bytes(const tx::SectionRecord& r) {
  // The filler 0x55 makes a byte that the encoder leaves unwritten show up in the comparison.
  std::string out(tx::kSectionRecordSize, '\x55');
  tx::EncodeSectionRecord(r, reinterpret_cast<uint8_t*>(out.data()));
  return out;
}

TEST(SectionRecord, TenBytesLittleEndian) {
  // The number 0x1234 lies low byte first in bytes 1 and 2, the list number 7 in byte 5 and the
  // offset in bytes 6 to 9. The explicit length 10 is needed because the literals contain zero
  // bytes, at which a plain string would end.
  EXPECT_EQ(Bytes({2, 0x1234, 7, 0x0A0B0C0D}), std::string("\x02\x34\x12\x00\x00\x07\x0D\x0C\x0B\x0A", 10));
  EXPECT_EQ(Bytes({0, 2, 1, 0}), std::string("\x00\x02\x00\x00\x00\x01\x00\x00\x00\x00", 10));
}

TEST(ListRecord, LengthByteTwelveCharactersAndTheTime) {
  std::string out(tx::kListRecordSize, '\x55');
  tx::EncodeListRecord("NODELIST.122", 0x44A25C2F, reinterpret_cast<uint8_t*>(out.data()));
  EXPECT_EQ(out, std::string("\x0CNODELIST.122\x2F\x5C\xA2\x44", 17));
  // The buffer still holds the longer name from above, so the five zeros prove that the encoder
  // clears the rest of the name field.
  tx::EncodeListRecord("PTS.LST", 1, reinterpret_cast<uint8_t*>(out.data()));
  EXPECT_EQ(out, std::string("\x07PTS.LST\0\0\0\0\0\x01\0\0\0", 17));
  tx::EncodeListRecord("ABCDEFGHIJKLMNOP", 0, reinterpret_cast<uint8_t*>(out.data()));
  // The literal is split because the hex escape would otherwise swallow the letters A to F that
  // follow it.
  EXPECT_EQ(out.substr(0, 13),
            "\x0C"
            "ABCDEFGHIJKL")
      << "cut to 12";
}

struct Entry {
  uint8_t kind;
  uint16_t zone, net;
  uint32_t offset;
};

struct ZoneCase {
  const char* label;
  std::vector<Entry> entries;
  std::vector<tx::SectionRecord> expected;
};

class ZoneSectionsCase : public ::testing::TestWithParam<ZoneCase> {};

TEST_P(ZoneSectionsCase, RecordsOfOneList) {
  tx::ZoneSections sections;
  sections.StartList(3);
  std::vector<tx::SectionRecord> got;
  for (const Entry& e : GetParam().entries) {
    // One entry can yield two records, the zone put in front and the section itself; only the
    // first n are filled.
    tx::SectionRecord out[2];
    int n = sections.Take(e.kind, e.zone, e.net, e.offset, out);
    got.insert(got.end(), out, out + n);
  }
  EXPECT_EQ(got, GetParam().expected);
}

using tx::kEntryHost, tx::kEntryHub, tx::kEntryNode, tx::kEntryPoint, tx::kEntryRegion, tx::kEntryZone;

// In the regional case, region 24 at offset 50 comes with no zone before it, so a zone record with
// the same offset 50 precedes it. The hub adds nothing, and host 2401 adds one record because the
// zone is already there.
INSTANTIATE_TEST_SUITE_P(
    Cases, ZoneSectionsCase,
    ::testing::Values(
        ZoneCase{
            "AZoneFirst",
            {{kEntryZone, 2, 2, 40}, {kEntryNode, 2, 2, 90}, {kEntryRegion, 2, 24, 130}, {kEntryHost, 2, 240, 200}},
            {{0, 2, 3, 40}, {1, 24, 3, 130}, {2, 240, 3, 200}}},
        ZoneCase{"ARegionalListGetsItsZoneInFront",
                 {{kEntryRegion, 2, 24, 50}, {kEntryHub, 2, 24, 80}, {kEntryHost, 2, 2401, 99}},
                 {{0, 2, 3, 50}, {1, 24, 3, 50}, {2, 2401, 3, 99}}},
        ZoneCase{"ANetListGetsItsZoneInFront", {{kEntryHost, 2, 280, 10}}, {{0, 2, 3, 10}, {2, 280, 3, 10}}},
        ZoneCase{"APointListGivesNothing", {{kEntryPoint, 2, 280, 10}, {kEntryPoint, 2, 280, 50}}, {}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(ZoneSections, EachListStartsAfresh) {
  tx::ZoneSections sections;
  tx::SectionRecord out[2];
  sections.StartList(1);
  EXPECT_EQ(sections.Take(kEntryHost, 2, 280, 0, out), 2);
  EXPECT_EQ(sections.Take(kEntryHost, 2, 281, 9, out), 1);
  sections.StartList(2);
  ASSERT_EQ(sections.Take(kEntryHost, 2, 282, 5, out), 2);
  // The zone record is given again after StartList, now with list number 2 and the offset 5 of the
  // host that caused it.
  EXPECT_EQ(out[0], (tx::SectionRecord{0, 2, 2, 5}));
}

}  // namespace
