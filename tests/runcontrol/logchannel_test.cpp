/*
 * Sends lines through the free function SayLine to an opened LogChannel and compares the exact
 * text that reaches the log file and standard output. SayLine takes no channel argument, so Open,
 * SayLine and Close must come in that order on one shared route. The fixture fixes the clock, so
 * time stamps are constant, and its Run helper wraps the usual capture, open, say, close and read
 * sequence. The last tests need no fixture: they check how elapsed times, aligned texts and
 * progress bars are formatted.
 */
#include "runcontrol/logchannel.h"

#include "common/dates.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/textout.h"
#include "runcontrol/align.h"
#include "tests/support/scratch.h"

namespace tx {
namespace {

// Friday, 18 December 2026, 09:05:03.
const LogClock kClock{2026, 12, 18, 5, 9, 5, 3};

class LogChannelTest : public ::testing::Test {
 protected:
  void SetUp() override { log_.UseClock(&kClock); }
  // Lines said after Close still come out with the log prefix, so closing alone does not end the
  // routing. The output is therefore reset as well, before the fixture destroys log_.
  void TearDown() override {
    log_.Close();
    SetOutput(nullptr);
  }

  // Opens a log of the style and threshold, writes the lines, closes it and
  // returns what reached the file and the screen.
  std::pair<std::string, std::string> Run(int style, int threshold, const std::vector<std::string>& lines) {
    ::testing::internal::CaptureStdout();
    // File and screen get the same threshold here. The capture has to start before Open, because a
    // failed open prints its message at once.
    log_.Open("C:\\TX\\TARNIX.LOG", style, threshold, threshold);
    for (const auto& l : lines) SayLine(l);
    log_.Close();
    std::string screen = ::testing::internal::GetCapturedStdout();
    return {dir_.ReadFile("TX/TARNIX.LOG"), screen};
  }

  txtest::ScratchDir dir_;
  LogChannel log_;

 public:
  // Open does not create a missing directory, so the one in the log's path must exist before a
  // test runs.
  LogChannelTest() { dir_.MakeDirs("TX"); }
};

// The leading digit sets the level and is removed: 1 gives "!", 2 "+", 3 ":" and 5 a blank. Begin
// and End go to the file only.
TEST_F(LogChannelTest, BinkleyStyleLinesAndBeginEnd) {
  auto [log, screen] = Run(kLogBinkley, 5, {"1Unable to find MAILEROF.CMD", "2Applying", "3Moving", "5Active for 05 seconds"});
  EXPECT_EQ(log,
            "\n+ 18-Dec 09:05:03 TARNIX Begin, Tarnix 2.03i OS2 23 Aug\n"
            "! 18-Dec 09:05:03 TARNIX Unable to find MAILEROF.CMD\n"
            "+ 18-Dec 09:05:03 TARNIX Applying\n"
            ": 18-Dec 09:05:03 TARNIX Moving\n"
            "  18-Dec 09:05:03 TARNIX Active for 05 seconds\n"
            "+ 18-Dec 09:05:03 TARNIX End, Tarnix 2.03i OS2 23 Aug\n");
  EXPECT_EQ(screen, "Unable to find MAILEROF.CMD\nApplying\nMoving\nActive for 05 seconds\n");
}

// Hour 9 is written " 9", not "09", and Close adds nothing to the file.
TEST_F(LogChannelTest, FrontdoorStyleHasNoEndLineAndBlanksTheHourZero) {
  auto [log, screen] = Run(kLogFrontdoor, 5, {"2Applying NODEDIFF.023", "1Bad"});
  EXPECT_EQ(log,
            "\n----------  Fri 18 Dec 26, Tarnix 2.03i OS2 23 Aug\n"
            "#  9:05:03  Applying NODEDIFF.023\n"
            "?  9:05:03  Bad\n");
}

// Stamps stop at the minute, and no blank separates the level character from the text.
TEST_F(LogChannelTest, DbridgeStyleFollowsTheLevelCharacterDirectly) {
  auto [log, screen] = Run(kLogDbridge, 5, {"3Moving", "4Four"});
  EXPECT_EQ(log,
            "\n12/18/26 09:05  TARNIX Tarnix 2.03i OS2 23 Aug\n"
            "12/18/26 09:05 :Moving\n"
            "12/18/26 09:05 #Four\n");
}

// The threshold filters file and screen alike, but the Begin and End lines are written even at
// threshold 1.
TEST_F(LogChannelTest, LevelOneLetsOnlyErrorsThrough) {
  auto [log, screen] = Run(kLogBinkley, 1, {"1Error", "2Step", "3Action", "5Note"});
  EXPECT_EQ(log,
            "\n+ 18-Dec 09:05:03 TARNIX Begin, Tarnix 2.03i OS2 23 Aug\n"
            "! 18-Dec 09:05:03 TARNIX Error\n"
            "+ 18-Dec 09:05:03 TARNIX End, Tarnix 2.03i OS2 23 Aug\n");
  EXPECT_EQ(screen, "Error\n");
}

// The level carries over from line to line. A leading blank keeps it and leaves out the stamp; a
// line without a digit keeps it too, except after level 0, where it becomes 3. Level 0 lines go
// unstamped to the file and stay off the screen.
TEST_F(LogChannelTest, LevelZeroLinesContinuationsAndLinesWithoutDigit) {
  auto [log, screen] = Run(kLogBinkley, 5,
                           {"0Only in the log", " indented keeps level 0", "after level 0 is level 3",
                            "2Major", " indented keeps level 2", "no digit keeps level 2"});
  EXPECT_EQ(log,
            "\n+ 18-Dec 09:05:03 TARNIX Begin, Tarnix 2.03i OS2 23 Aug\n"
            "Only in the log\n"
            " indented keeps level 0\n"
            ": 18-Dec 09:05:03 TARNIX after level 0 is level 3\n"
            "+ 18-Dec 09:05:03 TARNIX Major\n"
            " indented keeps level 2\n"
            "+ 18-Dec 09:05:03 TARNIX no digit keeps level 2\n"
            "+ 18-Dec 09:05:03 TARNIX End, Tarnix 2.03i OS2 23 Aug\n");
  EXPECT_EQ(screen,
            "after level 0 is level 3\nMajor\n indented keeps level 2\nno digit keeps level 2\n");
}

TEST_F(LogChannelTest, AThresholdAboveFiveLetsEveryLevelThrough) {
  auto [log, screen] = Run(kLogBinkley, 6, {"5Note"});
  EXPECT_NE(log.find("  18-Dec 09:05:03 TARNIX Note\n"), std::string::npos);
  EXPECT_EQ(screen, "Note\n");
}

TEST_F(LogChannelTest, ALogThatCannotBeOpenedIsReportedOnTheScreen) {
  ::testing::internal::CaptureStdout();
  log_.Open("C:\\MISSING\\TARNIX.LOG", kLogBinkley, 5, 5);
  SayLine("3Still on the screen");
  log_.Close();
  std::string screen = ::testing::internal::GetCapturedStdout();
  // The open error comes first, and later lines still lose their digit on the way to the screen.
  EXPECT_EQ(screen, "Path not found C:\\MISSING\\TARNIX.LOG\nStill on the screen\n");
  EXPECT_FALSE(dir_.Exists("MISSING"));
}

TEST_F(LogChannelTest, AppendsToAnExistingLog) {
  dir_.WriteFile("TX/TARNIX.LOG", "earlier run\n");
  auto [log, screen] = Run(kLogBinkley, 5, {"3Again"});
  // A search from position 0 with rfind can match only at the start, so this is a prefix test.
  EXPECT_EQ(log.rfind("earlier run\n\n+ 18-Dec", 0), 0u);
}

TEST_F(LogChannelTest, LinesAfterTheCloseReachTheConsoleWithTheirPrefix) {
  ::testing::internal::CaptureStdout();
  log_.Open("C:\\TX\\TARNIX.LOG", kLogFrontdoor, 5, 5);
  SayLine("1Closing");
  log_.Close();
  // With no digit, this line inherits level 1 from "1Closing", hence the "?". It appears twice:
  // once as the plain screen line and once in the log's format, which goes to the console because
  // the file is closed.
  SayLine("PRG error: Invalid config-file");
  std::string screen = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(screen, "Closing\nPRG error: Invalid config-file\n?  9:05:03  PRG error: Invalid config-file\n");
}

// Only the two largest units are shown: 7322 seconds are 2 hours, 2 minutes and 2 seconds, and the
// last 2 are dropped. The unit is singular when the leading number is 1, as in 75 giving "01:15
// minute".
TEST(ElapsedText, Forms) {
  struct Case {
    int seconds;
    const char* text;
  } cases[] = {{5, "05 seconds"}, {1, "01 second"}, {60, "01:00 minute"}, {75, "01:15 minute"},
               {130, "02:10 minutes"}, {3600, "01:00 hour"}, {7322, "02:02 hours"}};
  for (const auto& c : cases) EXPECT_EQ(ElapsedText(c.seconds), c.text) << c.seconds;
}

// LeftAlign and Centre cut a text that is too long, while RightAlign returns it whole. An odd
// remainder goes to the right: "ab" in 7 leaves 5 blanks, 2 before and 3 after.
TEST(ScreenTexts, Alignment) {
  EXPECT_EQ(LeftAlign("abcdef", 3), "abc");
  EXPECT_EQ(LeftAlign("ab", 4), "ab  ");
  EXPECT_EQ(RightAlign("12345", 3), "12345");
  EXPECT_EQ(RightAlign("7", 3), "  7");
  EXPECT_EQ(Centre("ab", 7), "  ab   ");
  EXPECT_EQ(Centre("abcdef", 4), "abcd");
  // A total of zero must give an empty bar instead of a division by zero. Half of the work fills
  // 20 of the 40 cells, and 9 of 4 is held at 100%.
  EXPECT_EQ(ProgressBar(0, 0), "[" + std::string(40, '\xFA') + "]   0%");
  EXPECT_EQ(ProgressBar(1, 2), "[" + std::string(20, '\xFE') + std::string(20, '\xFA') + "]  50%");
  EXPECT_EQ(ProgressBar(9, 4), "[" + std::string(40, '\xFE') + "] 100%");
}

}  // namespace
}  // namespace tx
