// The per-node table compiled at a save.
#include <gtest/gtest.h>

#include "common/crc16.h"
#include "config/table_compilers.h"
#include "tests/config/config_fixtures.h"

namespace {

// Checks how the include/exclude rows and the overrides of a save merge into one sorted table
// keyed by padded address. A row for "*" makes no entry; in row order it sets or clears the
// defaults of its targets in blocks, which the compile changes in place. An invalid address ends
// the building and leaves what came before it.
class NodeTableTest : public ::testing::Test {
 protected:
  std::vector<tx::NodeEntry> Compile() { return tx::CompileNodeTable(inclExcl, overrides, blocks, ui); }

  // The first field is 0 for include and 1 for exclude, the last a mask of targets.
  std::vector<tx::NodeInclExclSource> inclExcl;
  std::vector<tx::NodeOverrideSource> overrides;
  tx::Configuration blocks;
  cfgtest::RecordingPrompts ui;
};

TEST_F(NodeTableTest, ExcludeStarSetsTheDefaultAndAddsNoEntry) {
  inclExcl = {{1, "*", tx::kTargetV7}};
  EXPECT_TRUE(Compile().empty());
  EXPECT_EQ(blocks.V7Default, 1);
  EXPECT_EQ(blocks.FdDefault, 0);
  EXPECT_EQ(blocks.GoldedDefault, 0);
  EXPECT_EQ(blocks.MaindoorDefault, 0);
}

TEST_F(NodeTableTest, IncludeStarClearsTheDefaultsOfItsTargets) {
  inclExcl = {{1, "*", 0x0F}, {0, "*", tx::kTargetFd | tx::kTargetMd}};
  Compile();
  EXPECT_EQ(blocks.V7Default, 1);
  EXPECT_EQ(blocks.FdDefault, 0);
  EXPECT_EQ(blocks.GoldedDefault, 1);
  EXPECT_EQ(blocks.MaindoorDefault, 0);
}

TEST_F(NodeTableTest, DefaultsFollowTheEntriesOfThisSave) {
  blocks.V7Default = 1;
  blocks.GoldedDefault = 1;
  Compile();
  EXPECT_EQ(blocks.V7Default, 0);
  EXPECT_EQ(blocks.GoldedDefault, 0);
}

TEST_F(NodeTableTest, EntriesSortByKeyAndFlags) {
  // The sort key is the address, each part padded to five columns, then the flags as four decimal
  // digits: include 64 + 15 gives 0079, exclude 32 + 4 gives 0036. A star part is left out of the
  // address.
  inclExcl = {{0, "2:280/5", 0x0F}, {1, "2:*", tx::kTargetGe}, {1, "2:280/*", tx::kTargetV7}};
  overrides = {{"2:280/1", "31-10-1", "PW", "cm, xa,,"}};
  const auto table = Compile();
  ASSERT_EQ(table.size(), 4u);
  // "2    0036" < "2    280  0033" < "2    280  1    0016" < "2    280  5    0079".
  EXPECT_EQ(table[0].Address, "2    ");
  EXPECT_EQ(table[0].Flags, static_cast<int32_t>(tx::kNodeExclude) | tx::kTargetGe);
  EXPECT_EQ(table[1].Address, "2    280  ");
  EXPECT_EQ(table[2].Address, "2    280  1    ");
  EXPECT_EQ(table[2].Flags, tx::kNodeOverride);
  EXPECT_EQ(table[2].Phone, "31-10-1");
  EXPECT_EQ(table[2].Password, "PW");
  EXPECT_EQ(table[2].FlagHashes, (std::vector<uint16_t>{tx::FlagHash("CM"), tx::FlagHash("XA")}));
  EXPECT_EQ(table[3].Address, "2    280  5    ");
  EXPECT_EQ(table[3].Flags, tx::kNodeInclude | 0x0F);
}

TEST_F(NodeTableTest, FlagsDecideTheOrderWhereAKeyIsAPrefixOfAnother) {
  // By key alone "2    " would sort before "2    0    "; with the flags
  // appended "2    0    0064" sorts first.
  inclExcl = {{0, "2:0", 0}, {1, "2:*", 0x0F}};
  const auto table = Compile();
  ASSERT_EQ(table.size(), 2u);
  // The other key is "2    0047" (32 + 15). The two first differ at the seventh character, where
  // the space after the 0 sorts before a digit.
  EXPECT_EQ(table[0].Address, "2    0    ");
  EXPECT_EQ(table[1].Address, "2    ");
}

TEST_F(NodeTableTest, TargetsBeyondTheFourIndexesAreNotKept) {
  // In an entry 16, 32 and 64 are the override, exclude and include flags, so the mask is cut to
  // its low four bits; otherwise this row would also read as an exclude.
  inclExcl = {{0, "1:1/1", 0x7F}};
  const auto table = Compile();
  ASSERT_EQ(table.size(), 1u);
  EXPECT_EQ(table[0].Flags, tx::kNodeInclude | 0x0F);
}

TEST_F(NodeTableTest, IncludeAndOverrideOfOneAddressShareAnEntry) {
  inclExcl = {{0, "2:280/1.0", tx::kTargetV7}};
  overrides = {{"2:280/1.0", "", "PW", ""}};
  const auto table = Compile();
  ASSERT_EQ(table.size(), 1u);
  EXPECT_EQ(table[0].Flags, tx::kNodeInclude | tx::kNodeOverride | tx::kTargetV7);
  EXPECT_EQ(table[0].Password, "PW");
  EXPECT_TRUE(table[0].FlagHashes.empty());
}

TEST_F(NodeTableTest, InvalidAddressStopsBuilding) {
  // The third row and the override are valid but come after the bad one, so only 2:280/1 is in the
  // table.
  inclExcl = {{0, "2:280/1", 1}, {0, "2:280/x", 1}, {0, "2:280/3", 1}};
  overrides = {{"2:280/9", "1", "", ""}};
  const auto table = Compile();
  ASSERT_EQ(ui.Conflicts.size(), 1u);
  EXPECT_EQ(ui.Conflicts[0].Title, "Incl/Excl:");
  EXPECT_EQ(ui.Conflicts[0].What, tx::ConfigPrompts::Conflict::InvalidAddress);
  EXPECT_EQ(ui.Conflicts[0].Entry, "2:280/x");
  ASSERT_EQ(table.size(), 1u);
  EXPECT_EQ(table[0].Address, "2    280  1    ");
}

TEST_F(NodeTableTest, DifferentPasswordsForOneNodeConflict) {
  // The leading zero is dropped from the key, so both rows mean one node; the first password
  // stays.
  overrides = {{"2:280/1.0", "", "A", ""}, {"2:280/01.0", "", "B", ""}};
  const auto table = Compile();
  ASSERT_EQ(ui.Conflicts.size(), 1u);
  EXPECT_EQ(ui.Conflicts[0].Title, "Passwords:");
  EXPECT_EQ(ui.Conflicts[0].What, tx::ConfigPrompts::Conflict::Different);
  ASSERT_EQ(table.size(), 1u);
  EXPECT_EQ(table[0].Password, "A");
}

}  // namespace
