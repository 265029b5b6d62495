// The sections of a list in the McMail form: the filler records before the
// first one and the Boss sections of point lists.
#include "compile/mc/mc_sections.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compile/mc/mcmail.h"
#include "nodelist/parser.h"

namespace {

using tx::kEntryBoss, tx::kEntryHost, tx::kEntryRegion, tx::kEntryZone, tx::kEntryNode;

// Feeds the entries of one list to McSections in order and compares all section records that come
// out with the expected ones. The object remembers what came before, so the same entry can give
// different records as the first of a list and later on. A second, separate group checks which raw
// lines count as holding nothing.
struct Entry {
  uint8_t kind;
  uint16_t zone, net;
  uint32_t offset;
};

struct McCase {
  const char* label;
  std::vector<Entry> entries;
  std::vector<tx::SectionRecord> expected;
};

class McSectionsCase : public ::testing::TestWithParam<McCase> {};

TEST_P(McSectionsCase, RecordsOfOneList) {
  tx::McSections sections;
  // The 2 given here is the zone that shows in the Boss records, even for the Boss entry of zone
  // 1.
  sections.StartList(2);
  std::vector<tx::SectionRecord> got;
  for (const Entry& e : GetParam().entries) {
    tx::SectionRecord out[tx::McSections::kMaxRecords];
    int n = sections.Take(e.kind, e.zone, e.net, e.offset, out);
    // One entry can give no record or several, a host at the start three; only the first n of the
    // array belong to it.
    got.insert(got.end(), out, out + n);
  }
  EXPECT_EQ(got, GetParam().expected);
}

// Fillers take the offset of the entry that made them needed: a first host at 60 gives zone,
// region and net all at 60. A first Boss gets a zone filler of number 0 but no region.
INSTANTIATE_TEST_SUITE_P(
    Cases, McSectionsCase,
    ::testing::Values(
        McCase{"AZoneFirstNeedsNoFiller",
               {{kEntryZone, 2, 2, 40}, {kEntryHost, 2, 280, 90}},
               {{0, 2, 2, 40}, {2, 280, 2, 90}}},
        McCase{"AHostFirstGetsZoneAndRegion",
               {{kEntryHost, 2, 201, 60}, {kEntryHost, 2, 202, 99}},
               {{0, 2, 2, 60}, {1, 201, 2, 60}, {2, 201, 2, 60}, {2, 202, 2, 99}}},
        McCase{"ARegionFirstGetsItsZone",
               {{kEntryRegion, 2, 24, 30}, {kEntryHost, 2, 2401, 70}},
               {{0, 2, 2, 30}, {1, 24, 2, 30}, {2, 2401, 2, 70}}},
        McCase{"BossSectionsAreNetsOfNumberZero",
               {{kEntryBoss, 2, 280, 45}, {kEntryBoss, 2, 281, 120}, {kEntryBoss, 1, 5, 300}},
               {{0, 0, 2, 45}, {2, 0, 2, 45}, {2, 0, 2, 120}, {2, 0, 2, 300}}},
        McCase{"ABossAfterAZone", {{kEntryZone, 2, 2, 0}, {kEntryBoss, 2, 280, 45}}, {{0, 2, 2, 0}, {2, 0, 2, 45}}},
        McCase{"NodesGiveNothing", {{kEntryNode, 2, 280, 5}}, {}}),
    [](const auto& info) { return std::string(info.param.label); });

struct LineCase {
  const char* line;
  bool nothing;
};

class HoldsNothing : public ::testing::TestWithParam<LineCase> {};

TEST_P(HoldsNothing, AsTheParserCleansIt) {
  EXPECT_EQ(tx::LineHoldsNothing(GetParam().line), GetParam().nothing) << GetParam().line;
}

// Underscores count as blanks here, so " __ ;A" is only a comment, while the x in " _x;" stands
// before the semicolon and makes the line count.
INSTANTIATE_TEST_SUITE_P(Lines, HoldsNothing,
                         ::testing::Values(LineCase{"", true}, LineCase{"   \t ", true}, LineCase{";S comment", true},
                                           LineCase{" __ ;A", true}, LineCase{"\x1A", true},
                                           LineCase{"Boss,2:280/1", false}, LineCase{" _x;", false}));

}  // namespace
