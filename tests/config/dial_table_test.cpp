// The dial and cost table compiled at a save.
#include <gtest/gtest.h>

#include "config/compiled_tables.h"
#include "config/entry_lists.h"
#include "config/table_compilers.h"
#include "tests/config/config_fixtures.h"

namespace {

// Compiles tables from small source lists. Country 49 makes "49-" the own prefix, and the eight or
// so values set here are the defaults to look for below: domestic cost 10 and fee 1, international
// cost 50 and fee 5.
class DialTableTest : public ::testing::Test {
 protected:
  DialTableTest() {
    blocks.Country = 49;
    blocks.DialDomestic = "0";
    blocks.DialInternational = "00";
    blocks.CostDomestic = 10;
    blocks.CostInternational = 50;
    blocks.FeeDomestic = 1;
    blocks.FeeInternational = 5;
  }
  // Reads the members at the moment of the call, so a test sets its sources first. Conflicts end
  // up in ui and not in the result.
  tx::DialTableData Compile() { return tx::CompileDialTable(blocks, dials, costs, ui); }
  // The pointer leads into the table passed in and is good only while that table lives. It is null
  // when no entry has exactly this pattern.
  static const tx::DialEntry* Find(const tx::DialTableData& t, const std::string& pattern) {
    for (const auto& e : t.Entries)
      if (e.Pattern == pattern) return &e;
    return nullptr;
  }

  tx::Configuration blocks;
  std::vector<tx::DialSource> dials;
  std::vector<tx::CostSource> costs;
  cfgtest::RecordingPrompts ui;
};

TEST_F(DialTableTest, CountryZeroGivesTheIndexAndTheEndRecordOnly) {
  blocks.Country = 0;
  // With country 0 even a valid dial source is ignored, and neither default is made.
  dials = {{"1-", "1"}};
  const tx::DialTableData table = Compile();
  EXPECT_TRUE(table.Entries.empty());
  for (int32_t position : table.Index) EXPECT_EQ(position, -1);
  const auto bytes = tx::EncodeDialTable(table);
  // The index has 13 slots of four bytes, 52 in all, followed by the 24-byte end record. An unset
  // slot is -1 in memory but is written as 0, which is why all the bytes are zero.
  ASSERT_EQ(bytes.size(), 52u + 24u);
  for (uint8_t b : bytes) EXPECT_EQ(b, 0);
}

TEST_F(DialTableTest, DefaultsOnlyWithoutSourceEntries) {
  const tx::DialTableData table = Compile();
  ASSERT_EQ(table.Entries.size(), 2u);
  const tx::DialEntry& domestic = table.Entries[0];
  EXPECT_EQ(domestic.Pattern, "49-");
  EXPECT_EQ(domestic.Replacement, "0");
  EXPECT_EQ(domestic.Flags, tx::kDialDomestic | tx::kDialDial | tx::kDialCost | tx::kDialFee);
  EXPECT_EQ(domestic.Cost, 10);
  EXPECT_EQ(domestic.Fee, 1);
  const tx::DialEntry& international = table.Entries[1];
  EXPECT_EQ(international.Pattern, "");
  EXPECT_EQ(international.Replacement, "00");
  EXPECT_EQ(international.Flags, tx::kDialInternational | tx::kDialDial | tx::kDialCost | tx::kDialFee);
  EXPECT_EQ(international.Cost, 50);
  EXPECT_EQ(international.Fee, 5);
  // Slot 0 is the international default, 1 the domestic one, 2 the patterns that don't begin with
  // a digit, and 3 + d those that begin with digit d. "49-" is thus found through slot 3 + 4 as
  // well as slot 1.
  EXPECT_EQ(table.Index[0], 1);
  EXPECT_EQ(table.Index[1], 0);
  EXPECT_EQ(table.Index[3 + 4], 0);
  // Groups without an entry point at the international default, which the
  // non-digit group [2] never reaches by itself.
  EXPECT_EQ(table.Index[2], 1);
  EXPECT_EQ(table.Index[3 + 1], 1);
}

TEST_F(DialTableTest, DialAndCostOfOnePatternMergeIntoOneEntry) {
  dials = {{"1-212", "9,1212"}};
  costs = {{"1-212", "70", "8", "", ""}};
  const tx::DialTableData table = Compile();
  const tx::DialEntry* e = Find(table, "1-212");
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->Flags, tx::kDialDial | tx::kDialCost | tx::kDialFee);
  EXPECT_EQ(e->Replacement, "9,1212");
  EXPECT_EQ(e->Cost, 70);
  EXPECT_EQ(e->Fee, 8);
  // The merged entry plus the two defaults; separate dial and cost entries would make four.
  EXPECT_EQ(table.Entries.size(), 3u);
  EXPECT_TRUE(ui.Conflicts.empty());
}

TEST_F(DialTableTest, LongestPatternOfADigitComesFirstAndIsIndexed) {
  costs = {{"3-", "60", "", "", ""}, {"31-20", "40", "", "", ""}, {"31-", "45", "", "", ""}, {"39-6", "", "2", "", ""}};
  const tx::DialTableData table = Compile();
  std::vector<std::string> threes;
  // The international default has an empty pattern. Indexing a std::string at its size gives a
  // zero character, so that entry is simply passed over.
  for (const auto& e : table.Entries)
    if (e.Pattern[0] == '3') threes.push_back(e.Pattern);
  // Ordered by length, 5, 4, 3 and 2 characters, so a search from the indexed entry meets "31-20"
  // before the broader "31-" and "3-".
  EXPECT_EQ(threes, (std::vector<std::string>{"31-20", "39-6", "31-", "3-"}));
  EXPECT_EQ(table.Entries.at(static_cast<size_t>(table.Index[3 + 3])).Pattern, "31-20");
}

TEST_F(DialTableTest, CostAndFeeFromTextElseFromTheDefaultOfTheirKind) {
  costs = {{"49-30", "5", "", "", ""}, {"44-", "", "7", "", ""}};
  const tx::DialTableData table = Compile();
  const tx::DialEntry* berlin = Find(table, "49-30");
  ASSERT_NE(berlin, nullptr);
  EXPECT_EQ(berlin->Cost, 5);
  EXPECT_EQ(berlin->Fee, 1);  // domestic: the pattern begins with the prefix
  const tx::DialEntry* uk = Find(table, "44-");
  ASSERT_NE(uk, nullptr);
  EXPECT_EQ(uk->Cost, 50);  // international default
  EXPECT_EQ(uk->Fee, 7);
  // Both flags are set although the source gave only a fee, as the cost was filled in from the
  // default. The dial flag is missing because no dial source names this pattern.
  EXPECT_EQ(uk->Flags, tx::kDialCost | tx::kDialFee);
}

TEST_F(DialTableTest, CostTextsNormalisedByTheListFallBackOrCount) {
  // "0" becomes empty (the default applies), "015" becomes 15.
  tx::InsertCost(costs, {"33-", "0", "015", "", ""});
  ASSERT_EQ(costs[0].Cost, "");
  ASSERT_EQ(costs[0].Fee, "15");
  const tx::DialTableData table = Compile();
  const tx::DialEntry* e = Find(table, "33-");
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->Cost, 50);
  EXPECT_EQ(e->Fee, 15);
}

TEST_F(DialTableTest, EntriesForTheOwnPrefixAreLeftToTheDomesticDefault) {
  dials = {{"49-", "X"}};
  costs = {{"49-", "99", "99", "", ""}};
  const tx::DialTableData table = Compile();
  ASSERT_EQ(table.Entries.size(), 2u);
  // Neither the "X" nor the 99s may show up: the own prefix gets its values from the domestic
  // settings alone.
  EXPECT_EQ(table.Entries[0].Replacement, "0");
  EXPECT_EQ(table.Entries[0].Cost, 10);
}

TEST_F(DialTableTest, NonDigitPatternsHaveTheirOwnGroup) {
  dials = {{"+", ""}, {"A-", "7"}};
  const tx::DialTableData table = Compile();
  ASSERT_GE(table.Index[2], 0);
  // The shorter "+" comes first although "A-" is longer, so the longest-first order of the digit
  // groups must not be assumed for this one.
  EXPECT_EQ(table.Entries.at(static_cast<size_t>(table.Index[2])).Pattern, "+");
  EXPECT_EQ(table.Entries.back().Flags & tx::kDialInternational, tx::kDialInternational);
}

TEST_F(DialTableTest, ConflictStopsBuildingButKeepsWhatWasBuilt) {
  // Loaded from a file, a list can hold one pattern twice.
  costs = {{"1-", "10", "", "", ""}, {"1-", "20", "", "", ""}, {"2-", "30", "", "", ""}};
  const tx::DialTableData table = Compile();
  ASSERT_EQ(ui.Conflicts.size(), 1u);
  EXPECT_EQ(ui.Conflicts[0].Title, "Cost:");
  EXPECT_EQ(ui.Conflicts[0].What, tx::ConfigPrompts::Conflict::Different);
  EXPECT_EQ(ui.Conflicts[0].Entry, "1-");
  EXPECT_NE(Find(table, "1-"), nullptr);
  EXPECT_EQ(Find(table, "1-")->Cost, 10);
  EXPECT_EQ(Find(table, "2-"), nullptr);
  // "1-" with its first cost of 10, plus the two defaults, which are still added after the
  // conflict. "2-" is lost because it comes after the clash.
  EXPECT_EQ(table.Entries.size(), 3u);
}

// The table is of no interest here, just the title, which tells the user which of the two lists
// holds the clash.
TEST_F(DialTableTest, DialConflictIsTitledDial) {
  dials = {{"7-", "1"}, {"7-", "2"}};
  Compile();
  ASSERT_EQ(ui.Conflicts.size(), 1u);
  EXPECT_EQ(ui.Conflicts[0].Title, "Dial:");
}

}  // namespace
