/*
 * Checks that the common text output passes each statement on as one write, knows whether its last
 * line is still open, and returns to the outer sink when a nested one goes.
 */
#include <gtest/gtest.h>

#include "common/textout.h"
#include "tests/support/recording_sink.h"

namespace {

TEST(TextOutput, SayLineIsOneStatementWithItsLineEnd) {
  txtest::RecordingSink sink;
  tx::SayLine("3Moving NODELIST.123");
  ASSERT_EQ(sink.Writes().size(), 1u);
  EXPECT_EQ(sink.Writes()[0], "3Moving NODELIST.123\n");
}

TEST(TextOutput, TracksAnUnfinishedLine) {
  txtest::RecordingSink sink;
  tx::SayLine("");
  EXPECT_FALSE(tx::OutputLineOpen());
  tx::Say("Waiting");
  EXPECT_TRUE(tx::OutputLineOpen());
  tx::Say("");  // an empty write changes nothing
  EXPECT_TRUE(tx::OutputLineOpen());
  tx::Say(" done\n");
  EXPECT_FALSE(tx::OutputLineOpen());
  // Only the text after the last line end counts: "a" is finished, "b" is open.
  tx::Say("a\nb");
  EXPECT_TRUE(tx::OutputLineOpen());
  tx::SayLine("");
  EXPECT_FALSE(tx::OutputLineOpen());
}

TEST(TextOutput, SinksNestAndComeBack) {
  txtest::RecordingSink outer;
  {
    txtest::RecordingSink inner;
    tx::SayLine("inner");
    EXPECT_EQ(inner.Text(), "inner\n");
  }
  tx::SayLine("outer");
  EXPECT_EQ(outer.Text(), "outer\n");
  // The inner sink's destructor put back the one it had replaced, so the current output is the
  // outer sink itself.
  EXPECT_EQ(&tx::Output(), &outer);
}

}  // namespace
