// Walking the definitions by their masks.
#include <gtest/gtest.h>

#include "config/nodelist_iterator.h"

namespace {

// Checks a walk over a table of definitions that stops at those having all the bits of three
// masks, a zero mask asking for nothing. Start sets the masks, Next finds the match at or after
// the position without moving past it, and Advance steps on, so a loop needs both. The last
// argument of Start says whether a match is also copied to the definition given to the
// constructor.
tx::NodelistDef Def(const char* name, uint16_t update, uint16_t archive, uint16_t options) {
  tx::NodelistDef d;
  d.DefName = name;
  d.UpdateFlags = update;
  d.ArchiveFlags = archive;
  d.Options = options;
  return d;
}

class IteratorTest : public ::testing::Test {
 protected:
  // The iterator works on the fixture's current, so what a match copies there outlives this call.
  std::vector<std::string> Visit(uint16_t update, uint16_t archive, uint16_t options, bool copy = true) {
    tx::NodelistIterator it(table, current);
    std::vector<std::string> names;
    for (it.Start(update, archive, options, copy); it.Next(); it.Advance()) names.push_back(it.Definition().DefName);
    return names;
  }

  std::vector<tx::NodelistDef> table = {Def("A", 7, 0x21, 0x81), Def("B", 1, 0x01, 0x82), Def("C", 6, 0x00, 0x83),
                                        Def("D", 0, 0x10, 0x01)};
  tx::NodelistDef current;
};

TEST_F(IteratorTest, AllMasksZeroVisitsEveryDefinition) {
  EXPECT_EQ(Visit(0, 0, 0), (std::vector<std::string>{"A", "B", "C", "D"}));
}

TEST_F(IteratorTest, UpdateMaskOneSkipsDefinitionsWithoutBitOne) {
  EXPECT_EQ(Visit(1, 0, 0), (std::vector<std::string>{"A", "B"}));
}

TEST_F(IteratorTest, EveryBitOfEveryMaskIsRequired) {
  EXPECT_EQ(Visit(6, 0, 0), (std::vector<std::string>{"A", "C"}));
  EXPECT_EQ(Visit(0, 0x21, 0), (std::vector<std::string>{"A"}));
  // A (0x81) and D (0x01) lack 0x02 and B (0x82) lacks 0x01; C (0x83) has both.
  EXPECT_EQ(Visit(0, 0, 0x03), (std::vector<std::string>{"C"}));
  EXPECT_EQ(Visit(1, 0x01, 0x02), (std::vector<std::string>{"B"}));
  EXPECT_TRUE(Visit(0, 0x40, 0).empty());
}

TEST_F(IteratorTest, CopyFlagFillsTheCurrentDefinition) {
  Visit(0, 0x10, 0, true);
  EXPECT_EQ(current.DefName, "D");
  // Cleared so that a copy made by the second walk would show.
  current = {};
  Visit(0, 0x10, 0, false);
  EXPECT_EQ(current.DefName, "");
}

TEST_F(IteratorTest, NextStaysOnAMatchUntilAdvanced) {
  tx::NodelistIterator it(table, current);
  it.Start(0, 0, 0x80, true);
  ASSERT_TRUE(it.Next());
  EXPECT_EQ(it.Position(), 0u);
  ASSERT_TRUE(it.Next());
  EXPECT_EQ(it.Position(), 0u);
  it.Advance();
  ASSERT_TRUE(it.Next());
  EXPECT_EQ(it.Definition().DefName, "B");
}

TEST_F(IteratorTest, EmptyTableEndsAtOnce) {
  table.clear();
  EXPECT_TRUE(Visit(0, 0, 0).empty());
  tx::NodelistIterator it(table, current);
  it.Start(0, 0, 0, false);
  it.Advance();
  EXPECT_FALSE(it.Next());
}

TEST_F(IteratorTest, CountDefinitionsCountsExistingOnesWithTheMask) {
  EXPECT_EQ(tx::CountDefinitions(table, 0), 2);     // A and B have UpdateFlags bit 1
  // C has 0x80 too, but its UpdateFlags of 6 lack bit 1, so it is not counted.
  EXPECT_EQ(tx::CountDefinitions(table, 0x80), 2);
  EXPECT_EQ(tx::CountDefinitions(table, 0x02), 1);  // B
  EXPECT_EQ(tx::CountDefinitions(table, 0x03), 0);  // C has both bits but does not exist
  EXPECT_EQ(tx::CountDefinitions({}, 0), 0);
}

}  // namespace
