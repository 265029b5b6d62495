// Dial translation and call cost from the compiled dial table, and the flag
// codes and zone statistics kept on the way.
#include <string>

#include "tests/nodelist/parser_fixture.h"

namespace txtest {
namespace {

using tx::DialEntry;
using tx::kListNodelist;
using tx::kTargetFd;
using tx::kTargetGe;
using tx::kTargetV7;

constexpr int32_t kDial = tx::kDialDial, kCost = tx::kDialCost | tx::kDialFee;

// The table the setup program compiles for country 49 with a few DIAL and
// COST lines: by first character, longer patterns first, the international
// default last.
tx::DialTableData GermanTable() {
  tx::DialTableData t;
  t.Entries = {
      {kCost, "+1", "", 5, 0},                                     // 0
      {kCost, "1-800-", "", 0, 0},                                 // 1
      {kDial | kCost, "1-", "001-", 30, 2},                        // 2
      {kDial | kCost, "49-69-", "", 1, 0},                         // 3
      {kDial | kCost | tx::kDialDomestic, "49-", "0", 10, 1},      // 4
      {kDial | kCost, "IP", "ip:", 0, 0},                          // 5
      {kDial | kCost | tx::kDialInternational, "", "00", 100, 5},  // 6
  };
  t.Index.fill(6);
  t.Index[1] = 4;
  t.Index[2] = 0;
  t.Index[3 + 1] = 1;
  t.Index[3 + 4] = 3;
  return t;
}

struct DialCase {
  const char* Phone;
  const char* DialString;
  uint16_t Cost, Fee;
};

class DialTableTest : public ParserTest, public ::testing::WithParamInterface<DialCase> {};

TEST_P(DialTableTest, TranslatesThePhone) {
  const DialCase& c = GetParam();
  cfg.DialTable = GermanTable();
  Start(kTargetV7, kListNodelist, 2);
  ASSERT_TRUE(Parse(std::string(",1,Sys,Loc,Op,") + c.Phone + ",9600")) << c.Phone;
  EXPECT_EQ(Rec().Phone.View(), c.Phone);
  EXPECT_EQ(Rec().DialString.View(), c.DialString) << c.Phone;
  EXPECT_EQ(Rec().Cost, c.Cost) << c.Phone;
  EXPECT_EQ(Rec().MsgFee, c.Fee) << c.Phone;
}

INSTANTIATE_TEST_SUITE_P(
    Phones, DialTableTest,
    ::testing::Values(DialCase{"49-69-83837052", "83837052", 1, 0},  // the longest prefix first
                      DialCase{"49-30-1234", "030-1234", 10, 1},     // the domestic default entry
                      DialCase{"46-8-53043088", "0046-8-53043088", 100, 5},  // nothing in the group of 4
                      DialCase{"32-3-4480880", "0032-3-4480880", 100, 5},    // no group of 3 at all
                      // Cost and dial entries are found apart.
                      DialCase{"1-800-555", "001-800-555", 0, 0}, DialCase{"1-613-488", "001-613-488", 30, 2},
                      DialCase{"+1-555", "00+1-555", 5, 0},
                      // Other first characters share a group that begins elsewhere.
                      DialCase{"IP-host.example", "ip:-host.example", 0, 0}, DialCase{"", "", 0, 0}));

TEST_F(ParserTest, EmptyDialTableLeavesThePhoneAsItIs) {
  Start(kTargetV7, kListNodelist, 2);
  ASSERT_TRUE(Parse(",1,Sys,Loc,Op,46-8-1,9600"));
  EXPECT_EQ(Rec().DialString.View(), "46-8-1");
  EXPECT_EQ(Rec().Cost, 0);
}

TEST_F(ParserTest, CostAndFeeAreCutTo16Bits) {
  cfg.DialTable.Entries = {{kDial | kCost | tx::kDialInternational, "", "", 70000, 65537}};
  cfg.DialTable.Index.fill(0);
  Start(kTargetFd, kListNodelist, 2);
  ASSERT_TRUE(Parse(",1,Sys,Loc,Op,46-8-1,9600"));
  EXPECT_EQ(Rec().Cost, 70000 & 0xFFFF);
  EXPECT_EQ(Rec().MsgFee, 1);
}

TEST_F(ParserTest, DialTranslationOnlyForVersionSevenAndFrontdoor) {
  cfg.DialTable = GermanTable();
  Start(kTargetGe, kListNodelist, 2);
  ASSERT_TRUE(Parse(",1,Sys,Loc,Op,49-30-1234,9600,CM"));
  EXPECT_TRUE(Rec().DialString.Empty());
  EXPECT_EQ(Rec().FlagCodes[0], 0);
}

TEST_F(ParserTest, FlagCodesAreTheKeywordCodesOfTheFlags) {
  Start(kTargetFd, kListNodelist, 2);
  ASSERT_TRUE(Parse(",1,Sys,Loc,Op,1-2-3,9600,cm,XA,UISDNA"));
  EXPECT_EQ(Rec().FlagCodes[0], tx::KeywordCode("CM"));
  EXPECT_EQ(Rec().FlagCodes[1], tx::KeywordCode("XA"));
  EXPECT_EQ(Rec().FlagCodes[2], tx::KeywordCode("U"));
  EXPECT_EQ(Rec().FlagCodes[3], tx::KeywordCode("ISDNA"));
  EXPECT_EQ(Rec().FlagCodes[4], 0);
}

TEST_F(ParserTest, ZoneStatisticsKeepTheHighestZoneAndTheZonesBelow256) {
  Start(kTargetFd, kListNodelist, 2);
  Parse("Zone,1,Z,Loc,Op,1-2-3,9600");
  Parse("Zone,3,Z,Loc,Op,1-2-3,9600");
  Parse("Zone,300,Z,Loc,Op,1-2-3,9600");
  Parse("Zone,2,Z,Loc,Op,1-2-3,9600");
  EXPECT_EQ(parser->Zones().HighestZone, 300);
  EXPECT_TRUE(parser->Zones().Seen(1));
  EXPECT_TRUE(parser->Zones().Seen(3));
  EXPECT_FALSE(parser->Zones().Seen(4));
  EXPECT_EQ(parser->Zones().ZonesBelow256[0], 0x0E);
  // They last for the compilation, across lists, and start again with the next.
  parser->StartList(kListNodelist, 7);
  Parse(",1,Sys,Loc,Op,1-2-3,9600");
  EXPECT_TRUE(parser->Zones().Seen(7));
  EXPECT_TRUE(parser->Zones().Seen(1));
  parser->BeginCompilation(kTargetFd, " ", 0);
  EXPECT_EQ(parser->Zones().HighestZone, 0);
  EXPECT_FALSE(parser->Zones().Seen(1));
}

}  // namespace
}  // namespace txtest
