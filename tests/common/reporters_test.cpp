/*
 * Checks how file errors are reported and how the program's last error line is written. The
 * reporters take an error code and a file name; they write through the common text output, which a
 * RecordingSink catches, and either return the code or throw ProgramExit. The first error code,
 * the exit procedures and the current handler are state shared by the whole process, so each test
 * has to start from a known state and leave one behind. The tables at the end check the tag chosen
 * for a code and the line written by the exit chain.
 */
#include <gtest/gtest.h>

#include "common/errors.h"
#include "common/exitproc.h"
#include "tests/support/recording_sink.h"

namespace {

using txtest::RecordingSink;

// Both resets run before and after each test, because what one test leaves in the process would
// otherwise reach the next. The sink takes over the output for as long as the fixture lives.
class Reporters : public ::testing::Test {
 protected:
  void SetUp() override {
    tx::ResetFirstErrorCode();
    tx::ResetExitProcedures();
  }
  void TearDown() override {
    tx::ResetFirstErrorCode();
    tx::ResetExitProcedures();
  }
  RecordingSink sink;
};

TEST_F(Reporters, DefaultHandlerIsFatal) { EXPECT_EQ(tx::GetFileErrorHandler(), &tx::FatalReporter); }

TEST_F(Reporters, FatalWritesNameAndTextThenEndsWithTheCode) {
  try {
    tx::FatalReporter(2, "C:\\NL\\NODELIST.123");
    // Reached only if the reporter returns instead of throwing.
    FAIL() << "the fatal reporter returned";
  } catch (const tx::ProgramExit& exit) {
    EXPECT_EQ(exit.code, 2);
  }
  EXPECT_EQ(sink.Text(), "C:\\NL\\NODELIST.123 File not found\n");
}

TEST_F(Reporters, SilentWritesNothingAndReturnsTheCode) {
  EXPECT_EQ(tx::SilentReporter(5, "X"), 5);
  EXPECT_EQ(sink.Text(), "");
  // An error met under the silent reporter does not count as the run's first error.
  EXPECT_EQ(tx::FirstErrorCode(), 0);
}

TEST_F(Reporters, UnexpectedWithCauseNamesTheFile) {
  EXPECT_EQ(tx::UnexpectedWithCauseReporter(101, "C:\\TMP\\$ME$.$1"), 101);
  EXPECT_EQ(sink.Lines(), (std::vector<std::string>{"1Unexpected error 101 Disk write error (Disk full?)",
                                                    "1Caused by C:\\TMP\\$ME$.$1"}));
}

TEST_F(Reporters, UnexpectedWritesTheBareName) {
  EXPECT_EQ(tx::UnexpectedReporter(5, "C:\\RA\\FILES.RA"), 5);
  EXPECT_EQ(sink.Lines(),
            (std::vector<std::string>{"1Unexpected error 5 File access denied", "1C:\\RA\\FILES.RA"}));
}

TEST_F(Reporters, OnlyTheFirstUnexpectedErrorIsKeptButEveryOneIsWritten) {
  tx::UnexpectedReporter(32, "A");
  tx::UnexpectedWithCauseReporter(101, "B");
  tx::UnexpectedReporter(5, "C");
  EXPECT_EQ(tx::FirstErrorCode(), 32);
  // Three reports of two lines each give six lines, though only the first code, 32, is kept.
  EXPECT_EQ(sink.Lines().size(), 6u);
  tx::SilentReporter(2, "D");
  EXPECT_EQ(tx::FirstErrorCode(), 32);
}

TEST_F(Reporters, ScopedHandlerPutsTheOldOneBack) {
  {
    tx::ScopedErrorHandler outer(tx::SilentReporter);
    EXPECT_EQ(tx::GetFileErrorHandler(), &tx::SilentReporter);
    {
      tx::ScopedErrorHandler inner(tx::UnexpectedReporter);
      EXPECT_EQ(tx::GetFileErrorHandler(), &tx::UnexpectedReporter);
    }
    EXPECT_EQ(tx::GetFileErrorHandler(), &tx::SilentReporter);
  }
  EXPECT_EQ(tx::GetFileErrorHandler(), &tx::FatalReporter);
}

struct TagCase {
  int code;
  const char* tag;
};

class ExitTags : public ::testing::TestWithParam<TagCase> {};

TEST_P(ExitTags, ByRange) { EXPECT_EQ(tx::ExitTag(GetParam().code), GetParam().tag); }

// The values sit on both sides of each border: 108 and 109, 199 and 200, 254 and 256. Code 255 is
// left out here; the next table shows that it writes no line at all.
INSTANTIATE_TEST_SUITE_P(Ranges, ExitTags,
                         ::testing::Values(TagCase{1, "DOS"}, TagCase{108, "DOS"}, TagCase{109, "PRG"},
                                           TagCase{114, "PRG"}, TagCase{199, "PRG"}, TagCase{200, "RUN"},
                                           TagCase{254, "RUN"}, TagCase{256, "XMS"}, TagCase{1000, "XMS"}));

struct ExitLineCase {
  int code;
  const char* before;  // text already written, maybe an unfinished line
  const char* expected;
};

class ExitTimeLine : public ::testing::TestWithParam<ExitLineCase> {};

TEST_P(ExitTimeLine, WrittenByTheChain) {
  RecordingSink local;
  tx::ResetExitProcedures();
  tx::InstallExitTimeErrorLine();
  tx::Say(GetParam().before);
  // Clear empties only the recorded text. The output still remembers whether the text before ended
  // its line, and that decides whether the chain writes a line end first: "Checking..." needs one,
  // "done\n" does not.
  local.Clear();
  // The chain hands the exit code back unchanged.
  EXPECT_EQ(tx::RunExitProcedures(GetParam().code), GetParam().code);
  EXPECT_EQ(local.Text(), GetParam().expected);
  tx::SayLine("");  // leaves no open line for the next case
}

INSTANTIATE_TEST_SUITE_P(
    Codes, ExitTimeLine,
    ::testing::Values(ExitLineCase{0, "", ""}, ExitLineCase{255, "", ""},
                      ExitLineCase{2, "", "DOS error: File not found\n"},
                      ExitLineCase{114, "done\n", "PRG error: Invalid config-file\n"},
                      ExitLineCase{204, "", "RUN error: Invalid pointer operation\n"},
                      ExitLineCase{300, "", "XMS error: Unknown Error:300\n"},
                      // An unfinished line is ended first.
                      ExitLineCase{32, "Checking...", "\nDOS error: Sharing violation\n"}));

}  // namespace
