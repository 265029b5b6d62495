// The flag table and FlagNames compiled at a save.
#include <gtest/gtest.h>

#include "common/crc16.h"
#include "config/table_compilers.h"
#include "tests/config/config_fixtures.h"

namespace {

// Checks how the flags given at a save become a hash-sorted table of bit masks, and how the 24
// names are rebuilt beside it. A test fills the sources, compiles, then reads the returned table,
// the names changed in place and the conflicts the prompts recorded. The parameterised cases call
// the name-joining function directly.
class ModemTableTest : public ::testing::Test {
 protected:
  std::vector<tx::ModemEntry> Compile() { return tx::CompileModemTable(sources, names, ui); }
  const tx::ModemEntry* Find(const std::vector<tx::ModemEntry>& table, const char* name) {
    for (const auto& e : table)
      if (e.FlagHash == tx::FlagHash(name)) return &e;
    return nullptr;
  }

  // A row is name, baud, node-flag bit and modem bit. Bits count from 1 and 0 means none: bit 9
  // gives 1 << 8 = 0x100.
  std::vector<tx::ModemSource> sources;
  // Entries 0 to 7 belong to modem bits 1 to 8, entries 8 to 23 to node-flag bits 1 to 16.
  std::array<std::string, 24> names;
  cfgtest::RecordingPrompts ui;
};

TEST_F(ModemTableTest, CmIsAddedAsNodeFlagBitFive) {
  const auto table = Compile();
  ASSERT_EQ(table.size(), 1u);
  EXPECT_EQ(table[0].FlagHash, tx::FlagHash("CM"));
  EXPECT_EQ(table[0].NodeFlags, 0x10);
  EXPECT_EQ(table[0].ModemBits, 0);
  EXPECT_EQ(table[0].Baud, 0u);
  EXPECT_EQ(names[12], "CM");
}

TEST_F(ModemTableTest, CmGivenByTheUserIsNotAddedAgain) {
  sources = {{"cm", 0, 5, 0}};
  EXPECT_EQ(Compile().size(), 1u);
}

TEST_F(ModemTableTest, BitsBecomeValuesAndTheTableAscendsByHash) {
  sources = {{"V32B", 14400, 9, 0}, {"HST", 9600, 0, 2}, {"ZYX", 0, 16, 8}, {"XA", 0, 0, 0}};
  const auto table = Compile();
  ASSERT_EQ(table.size(), 5u);
  EXPECT_TRUE(std::is_sorted(table.begin(), table.end(),
                             [](const auto& a, const auto& b) { return a.FlagHash < b.FlagHash; }));
  EXPECT_EQ(Find(table, "V32B")->NodeFlags, 0x100);
  EXPECT_EQ(Find(table, "V32B")->Baud, 14400u);
  EXPECT_EQ(Find(table, "HST")->ModemBits, 0x02);
  EXPECT_EQ(Find(table, "ZYX")->NodeFlags, 0x8000);
  EXPECT_EQ(Find(table, "ZYX")->ModemBits, 0x80);
  EXPECT_EQ(Find(table, "XA")->NodeFlags, 0);
}

TEST_F(ModemTableTest, NamesAreRecordedAtTheirBits) {
  sources = {{"V32B", 0, 9, 0}, {"HST", 0, 0, 2}, {"ZYX", 0, 16, 8}};
  Compile();
  EXPECT_EQ(names[16], "V32B");  // node-flag bit 9 is entry 7 + 9
  EXPECT_EQ(names[1], "HST");    // modem bit 2 is entry 1
  EXPECT_EQ(names[23], "ZYX");
  EXPECT_EQ(names[7], "ZYX");
}

TEST_F(ModemTableTest, NamesAreTheFlagsOfThisSaveOnly) {
  // Both texts are stale: V32B replaces the one at 16, and 3, which no source maps, must come back
  // empty.
  names[16] = "OLD";
  names[3] = "GONE";
  sources = {{"V32B", 0, 9, 0}};
  Compile();
  EXPECT_EQ(names[16], "V32B");
  EXPECT_EQ(names[3], "");
}

TEST_F(ModemTableTest, NameOutsideItsBitRangeMapsNoBit) {
  // Both numbers are one past their range (16 and 8), so the flag stays in the table with empty
  // masks.
  sources = {{"BAD", 0, 17, 9}};
  const auto table = Compile();
  EXPECT_EQ(Find(table, "BAD")->NodeFlags, 0);
  EXPECT_EQ(Find(table, "BAD")->ModemBits, 0);
}

TEST_F(ModemTableTest, ConflictStopsBuilding) {
  // One name with bits 9 and 10 would need both 0x100 and 0x200, which is the conflict. The first
  // AAA stays and ZZZ is not reached.
  sources = {{"AAA", 0, 9, 0}, {"AAA", 0, 10, 0}, {"ZZZ", 0, 11, 0}};
  const auto table = Compile();
  ASSERT_EQ(ui.Conflicts.size(), 1u);
  EXPECT_EQ(ui.Conflicts[0].Title, "Flags:");
  EXPECT_EQ(ui.Conflicts[0].Entry, "AAA");
  EXPECT_NE(Find(table, "AAA"), nullptr);
  EXPECT_EQ(Find(table, "ZZZ"), nullptr);
}

struct FlagNameCase {
  const char* Before;
  const char* Name;
  const char* After;
};

class FlagNameRule : public ::testing::TestWithParam<FlagNameCase> {};

TEST_P(FlagNameRule, AddsTheNameOnce) {
  std::string entry = GetParam().Before;
  tx::AddFlagName(entry, GetParam().Name);
  EXPECT_EQ(entry, GetParam().After);
}

// Containment is tested one way: V32B holds V32, so nothing is added, but V32 does not hold V32B.
// In the last case 44 characters, the slash and two letters make 47, where the entry is cut.
INSTANTIATE_TEST_SUITE_P(
    Cases, FlagNameRule,
    ::testing::Values(FlagNameCase{"", "UISDN", "UISDN"},            // the first name as it is
                      FlagNameCase{"V32", "V32B", "V32/V32B"},
                      FlagNameCase{"V32B", "V32", "V32B"},           // already a part of the entry
                      FlagNameCase{"ISDN", "UISDN", "ISDN"},         // the "U" is dropped before the test
                      FlagNameCase{"X2C", "uv34", "X2C/v34"},
                      FlagNameCase{"v32b", "V32B", "v32b"},          // compared in upper case
                      FlagNameCase{"AAAAAAAAAABBBBBBBBBBCCCCCCCCCCDDDDDDDDDDEEEE", "FFFFFF",
                                   "AAAAAAAAAABBBBBBBBBBCCCCCCCCCCDDDDDDDDDDEEEE/FF"}));

}  // namespace
