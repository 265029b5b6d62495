// The archivers' exit-code texts, directly and through the failure report.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/exitproc.h"
#include "runcontrol/runstate.h"
#include "runner/archiver_exit_texts.h"
#include "runner/execute.h"
#include "tests/support/commands/command_fixture.h"

namespace {

using txtest::CommandTest;

// The errorlevel is both input and output: a routine may replace it in the record, so each case
// also states the value expected afterwards.
struct TextCase {
  void (*routine)(tx::ExecRecord&);
  uint16_t errorlevel;
  std::string message2;
  uint16_t errorlevelAfter;
};

TEST(ArchiverExitTexts, EachTableGivesPrefixCodeAndText) {
  // Some codes are rewritten: UC2 turns 100 into 255 and ZIP turns 256 into 255, both with an
  // empty text, although a UC2 code that arrives as 255 does have one. GUS leaves its unknown 100
  // alone. The two blanks before "Unknown!" belong to the UC2 wording only.
  const TextCase cases[] = {
      {tx::Uc2ExitText, 5, "Error UC2(5) Internal error", 5},
      {tx::Uc2ExitText, 130, "Error UC2(130) Failed to access archive (eg archive does not exist)", 130},
      {tx::Uc2ExitText, 123, "Error UC2(123) A command/option is not allowed by the configuration (UC -!)", 123},
      {tx::Uc2ExitText, 255, "Error UC2(255) Internal/special error", 255},
      {tx::Uc2ExitText, 100, "Error UC2(255) ", 255},
      {tx::Uc2ExitText, 7, "Error UC2(7)  Unknown!", 7},
      {tx::ZipExitText, 1, "Error ZIP(1) Unknown!", 1},
      {tx::ZipExitText, 256, "Error ZIP(255) ", 255},
      {tx::GusExitText, 11, "Error GUS(11) No update needed", 11},
      {tx::GusExitText, 222, "Error GUS(222) the last archive file handled is bad", 222},
      {tx::GusExitText, 255, "Error GUS(255) bad configuration data appended to GUS.EXE", 255},
      {tx::GusExitText, 100, "Error GUS(100) Unknown!", 100},
  };
  for (const auto& c : cases) {
    // A fresh record for each case keeps an earlier Message2 from passing for this one's result.
    tx::ExecRecord record;
    record.Errorlevel = c.errorlevel;
    c.routine(record);
    EXPECT_EQ(record.Message2, c.message2) << c.errorlevel;
    EXPECT_EQ(record.Errorlevel, c.errorlevelAfter) << c.errorlevel;
  }
}

// The whole name must match, apart from case. "UC2" and "ZIP" appear in the messages but are not
// program names, so they select no routine; the function then returns false and leaves Message2
// empty.
TEST(ArchiverExitTexts, RoutineIsChosenByProgramNameInAnyCase) {
  struct Case {
    const char* name;
    const char* message2;  // nullptr: no routine
  } cases[] = {
      {"UC", "Error UC2(9)  Unknown!"}, {"uc", "Error UC2(9)  Unknown!"},   {"PKUNZIP", "Error ZIP(9) Unknown!"},
      {"pkzip", "Error ZIP(9) Unknown!"}, {"Gus", "Error GUS(9) Unknown!"}, {"UC2", nullptr},
      {"ZIP", nullptr},                   {"LHA", nullptr},               {"", nullptr},
  };
  for (const auto& c : cases) {
    tx::ExecRecord record;
    record.Errorlevel = 9;
    EXPECT_EQ(tx::ArchiverExitText(c.name, record), c.message2 != nullptr) << c.name;
    EXPECT_EQ(record.Message2, c.message2 ? c.message2 : "") << c.name;
  }
}

class ArchiverReportTest : public CommandTest {};

TEST_F(ArchiverReportTest, ExitTextOfTheProgramRunByTheInterpreterReachesTheLog) {
  WriteRecorder("arc/uc", 130);
  tx::ExecRecord record;
  // The program started is the shell, so record.Program does not name the archiver; the report has
  // to find UC in the rest of the record. Execute returns false because the errorlevel is not
  // zero.
  ASSERT_FALSE(tx::Execute(run_.ComSpec, "C:\\ARC\\UC", "x NODELIST.U23", "C:\\", nullptr, 0, record));
  tx::ReportRun(ctx_, record);
  EXPECT_EQ(log_.Lines(), (std::vector<std::string>{
                              "1Error S:\\BIN\\SH /C C:\\ARC\\UC x NODELIST.U23",
                              "1-Program reported errorlevel 130",
                              "1-Error UC2(130) Failed to access archive (eg archive does not exist)",
                          }));
  // The three log lines count as one error.
  EXPECT_EQ(run_.ErrorCount, 1);
}

TEST_F(ArchiverReportTest, ExtensionOfTheArchiverDoesNotMatter) {
  // The errorlevel 11 has no entry of its own in the ZIP texts, so the general wording appears,
  // which still proves that PKUNZIP.EXE was recognised.
  WriteRecorder("arc/pkunzip.exe", 11);
  tx::ExecRecord record;
  ASSERT_FALSE(tx::Execute(run_.ComSpec, "C:\\ARC\\PKUNZIP.EXE", "NODELIST.Z23", "C:\\", nullptr, 0, record));
  tx::ReportRun(ctx_, record);
  EXPECT_TRUE(log_.Has("1-Error ZIP(11) Unknown!"));
}

TEST_F(ArchiverReportTest, OtherProgramsGetNoExitText) {
  WriteRecorder("arc/arj", 130);
  tx::ExecRecord record;
  ASSERT_FALSE(tx::Execute(run_.ComSpec, "C:\\ARC\\ARJ", "", "C:\\", nullptr, 0, record));
  tx::ReportRun(ctx_, record);
  // The two lines are the command and its errorlevel; an archiver text would be a third.
  EXPECT_EQ(log_.Lines().size(), 2u);
}

// An archiver that never ran has no exit code to explain: its own reason stays.
TEST_F(ArchiverReportTest, ProgramThatDidNotStartKeepsItsReason) {
  tx::ExecRecord record;
  // The 130 characters alone exceed the limit, so nothing is started and C:\ARC\UC need not exist.
  // The name still matches an archiver, so the report must not overwrite the stored reason with an
  // exit text.
  ASSERT_FALSE(tx::Execute(run_.ComSpec, "C:\\ARC\\UC", std::string(130, 'a'), "C:\\", nullptr, 0, record));
  tx::ReportRun(ctx_, record);
  EXPECT_TRUE(log_.Has("1-The parameters take more then 128 characters!"));
}

TEST_F(ArchiverReportTest, LhaExeInterruptedEndsTheRun) {
  // Both files exit with 2, so only the name in the command can make the two reports differ.
  WriteRecorder("arc/lha.exe", 2);
  WriteRecorder("arc/lha", 2);
  tx::ExecRecord record;
  ASSERT_FALSE(tx::Execute(run_.ComSpec, "C:\\ARC\\LHA.EXE", "e NODELIST.L23", "C:\\", nullptr, 0, record));
  // The error is counted before the exception leaves ReportRun, but no line is logged.
  EXPECT_THROW(tx::ReportRun(ctx_, record), tx::ProgramExit);
  EXPECT_EQ(run_.ErrorCount, 1);
  EXPECT_EQ(log_.Text(), "");

  // Without the extension the name is not the DOS archiver's: an ordinary report.
  ASSERT_FALSE(tx::Execute(run_.ComSpec, "C:\\ARC\\LHA", "e NODELIST.L23", "C:\\", nullptr, 0, record));
  // The record can be used again because Execute clears it before each run.
  tx::ReportRun(ctx_, record);
  EXPECT_TRUE(log_.Has("1-Program reported errorlevel 2"));
}

}  // namespace
