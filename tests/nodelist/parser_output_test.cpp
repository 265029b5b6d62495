// What the parser hands to others: the error lines of malformed lines, the
// rebuilt point line, the placeholder entry and the keyword codes.
#include <string>

#include "compile/v7/v7_record.h"
#include "tests/nodelist/parser_fixture.h"

namespace txtest {
namespace {

using tx::kListNodelist;
using tx::kListPoints24;
using tx::kTargetMd;
using tx::kTargetV7;

// 0x29B1 is the standard check value of this CRC for "123456789", and an empty text returns the
// start value 0xFFFF. Lower case must give the same code as upper case, since flags are compared
// by code.
TEST(KeywordCodeTest, IsCrc16CcittFalseOverUpperCase) {
  EXPECT_EQ(tx::KeywordCode("123456789"), 0x29B1);
  EXPECT_EQ(tx::KeywordCode("BOSS"), 0x07D2);
  EXPECT_EQ(tx::KeywordCode("boss"), 0x07D2);
  EXPECT_EQ(tx::KeywordCode(""), 0xFFFF);
}

struct ReportCase {
  uint8_t Status;
  const char* Text;
};

class ReportLineErrorTest : public ParserTest, public ::testing::WithParamInterface<ReportCase> {};

// The first line names the list, the line number and the reason, the second repeats the malformed
// line. Together they count as one warning. A status without a text of its own, such as 7, is
// printed as its number.
TEST_P(ReportLineErrorTest, WritesTwoLinesAndCountsAWarning) {
  tx::ReportLineError(report, "Pvt,12,", "NODELIST.122", 1234, GetParam().Status);
  EXPECT_EQ(output.Text(), std::string("1NODELIST.122 (#1234) ") + GetParam().Text + "\n1Pvt,12,\n");
  EXPECT_EQ(report.Warnings, 1);
}

INSTANTIATE_TEST_SUITE_P(Statuses, ReportLineErrorTest,
                         ::testing::Values(ReportCase{tx::kInvalidLine, "Invalid line"},
                                           ReportCase{tx::kInvalidKeyword, "Invalid keyword"},
                                           ReportCase{tx::kInvalidAddress, "Invalid address"},
                                           ReportCase{tx::kInvalidBaudrate, "Invalid baudrate"},
                                           ReportCase{7, "7"}));

// Nothing is written and no warning counted, so a caller may pass these two statuses without
// checking first.
TEST_F(ParserTest, ReportLineErrorIsSilentForStatusesZeroAndOne) {
  tx::ReportLineError(report, "x", "LIST", 1, 0);
  tx::ReportLineError(report, "x", "LIST", 1, 1);
  EXPECT_EQ(output.Text(), "");
  EXPECT_EQ(report.Warnings, 0);
}

// Blanks inside the texts come back as underscores, and the sysop in mixed case although it was
// read in lower case. Empty texts become "_", an empty phone "-Unpublished-", and the 300 of the
// first line comes back as 9600.
TEST_F(ParserTest, RebuildsPointLines) {
  Start(kTargetMd, kListPoints24, 2, "_");
  cfg.Points24Host = 1;
  ASSERT_TRUE(Parse("Host,1,2:201/330,Loc,Op,-Unpublished-,300"));
  ASSERT_TRUE(Parse(",1,Point_One,Big_Town,john_smith,-Unpublished-,300"));
  EXPECT_EQ(parser->RebuildPointLine(), ",1,Point_One,Big_Town,John_Smith,-Unpublished-,9600");
  EXPECT_EQ(parser->State().SystemFieldOffset, 3u);
  ASSERT_TRUE(Parse("Hold,22,,,,,"));
  EXPECT_EQ(parser->RebuildPointLine(), "Hold,22,_,_,_,-Unpublished-,9600");
  // After a rebuild the offset fits the rebuilt line: "Hold,22," is eight characters long, so the
  // system field starts at 8.
  EXPECT_EQ(parser->State().SystemFieldOffset, 8u);
  ASSERT_TRUE(Parse("Pvt,3,S,L,O,,"));
  EXPECT_EQ(parser->RebuildPointLine().substr(0, 8), "Pvt,3,S,");
}

TEST_F(ParserTest, RebuiltPointLineCarriesPhoneBaudAndFlagsWhereTheyWereRead) {
  Start(kTargetV7, kListNodelist, 2);
  Parse("Boss,2:201/330");
  ASSERT_TRUE(Parse(",7,Sys,Loc,Op,46-8-1,2400,CM,XA"));
  EXPECT_EQ(parser->RebuildPointLine(), ",7,Sys,Loc,Op,46-8-1,2400,CM,XA");

  std::string flags;
  for (int i = 0; i < 32; ++i) flags += "," + std::string(30, static_cast<char>('A' + i % 26));
  // The input is first cut at 511 characters, which still leaves about twice what a rebuilt line
  // may hold. The result stops at 255.
  ASSERT_TRUE(Parse(",8," + std::string(63, 'S') + ",Loc,Op,46-8-1,2400" + flags));
  std::string_view line = parser->RebuildPointLine();
  EXPECT_EQ(line.size(), 255u);
  EXPECT_EQ(line.substr(0, 5), ",8,SS");
}

TEST_F(ParserTest, PlaceholderEntryIsFixedAndUncounted) {
  // Zone 0 and default exclusion make the parsed line an excluded one, so the placeholder has to
  // clear a mark that was set.
  Start(kTargetV7, kListNodelist, 0, ", ", 1);
  EXPECT_FALSE(Parse(",1,Sys,Loc,Op,1-2-3,9600"));
  // A copy, not a reference: it must keep the old counts while the parser goes on using counters.
  const tx::CompileCounters before = counters;
  parser->MakePlaceholderEntry();
  EXPECT_EQ(Address(), "2:9999/999.0");
  EXPECT_EQ(Rec().Kind, tx::kEntryPvt);
  EXPECT_EQ(Rec().SystemName.View(), "Placeholder");
  EXPECT_EQ(Rec().Location.View(), "Nowhere");
  EXPECT_EQ(Rec().Sysop.View(), "Index Keeper");
  EXPECT_EQ(Rec().SortName.View(), "Keeper, Index");
  EXPECT_TRUE(Rec().Phone.Empty());
  EXPECT_EQ(parser->State().ExcludeMark, 0);
  EXPECT_EQ(counters.Included, before.Included);
  EXPECT_EQ(counters.Excluded, before.Excluded);
  EXPECT_EQ(counters.Kind, before.Kind);

  auto r = DataRecord();
  // The size is asserted first because the reads below index the span without a bounds check.
  ASSERT_GE(r.size(), tx::kV7RecordHeaderSize);
  EXPECT_EQ(r[0] | r[1] << 8, 2);
  EXPECT_EQ(r[2] | r[3] << 8, 9999);
  // Numbers are stored low byte first: 999 is 0x03E7, so byte 4 holds 0xE7 and byte 5 holds 0x03.
  EXPECT_EQ(r[4] | r[5] << 8, 999);
  // 11 is the length of "Placeholder", the system name.
  EXPECT_EQ(r[17], 11);
}

}  // namespace
}  // namespace txtest
