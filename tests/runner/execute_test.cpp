// Starting programs through the shell and reporting failed runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/exitproc.h"
#include "runcontrol/runstate.h"
#include "runner/execute.h"
#include "tests/support/commands/command_fixture.h"

namespace {

using txtest::CommandTest;

// The screen saver hook is a plain function pointer and cannot carry state, so its calls are
// collected here. The fixture's constructor empties the list, or calls from an earlier test would
// be counted.
std::vector<int> saverCalls;
void RecordingSaver(int phase) { saverCalls.push_back(phase); }

class ExecuteTest : public CommandTest {
 protected:
  ExecuteTest() { saverCalls.clear(); }
  tx::ExecRecord record_;
};

// Only the program path is put in upper case; the arguments pass unchanged. The record names the
// shell as the program and holds the real command behind "/C ". The hook is called with 0 and then
// with 1.
TEST_F(ExecuteTest, ProgramRunsThroughTheInterpreterWithUpperCasedPath) {
  WriteRecorder("bin/tool");
  EXPECT_TRUE(tx::Execute(run_.ComSpec, "c:\\bin\\tool", "one two", "C:\\", RecordingSaver, 0, record_));
  EXPECT_EQ(record_.Program, "S:\\BIN\\SH");
  EXPECT_EQ(record_.Parameters, "/C C:\\BIN\\TOOL one two");
  EXPECT_EQ(record_.Code, 0);
  EXPECT_EQ(record_.Errorlevel, 0);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"tool", "one", "two"}));
  EXPECT_EQ(saverCalls, (std::vector<int>{0, 1}));
}

// Only trailing blanks are removed: the one before "exit" follows the blank of "/C ", which gives
// two. Code stays 0 because the shell itself started; the failure shows in Errorlevel alone.
TEST_F(ExecuteTest, ParametersAloneAreTheCommandAndSpacesAreTrimmed) {
  EXPECT_FALSE(tx::Execute(run_.ComSpec, "", " exit 4  ", "C:\\", nullptr, 0, record_));
  EXPECT_EQ(record_.Parameters, "/C  exit 4");
  EXPECT_EQ(record_.Errorlevel, 4);
  EXPECT_EQ(record_.Code, 0);
}

// The fields are filled with leftovers first, since a stale message or errorlevel would make a
// good run look like a failed one in the report.
TEST_F(ExecuteTest, RecordIsClearedBeforeEachRun) {
  record_.Message1 = "left over";
  record_.Errorlevel = 9;
  record_.Detail = "old";
  EXPECT_TRUE(tx::Execute(run_.ComSpec, "", "exit 0", "C:\\", nullptr, 0, record_));
  EXPECT_EQ(record_.Message1, "");
  EXPECT_EQ(record_.Detail, "");
  EXPECT_EQ(record_.Errorlevel, 0);
}

// The limit counts "/C " and the program path too.
TEST_F(ExecuteTest, ParametersOf128CharactersAreRefusedWithoutStarting) {
  WriteRecorder("bin/tool");
  // This head has 15 characters, so a total of 127 leaves 112 for the argument and still runs,
  // while 113 reach 128 and are refused.
  const std::string head = "/C C:\\BIN\\TOOL ";
  struct Case {
    size_t total;
    bool runs;
  } cases[] = {{127, true}, {128, false}, {200, false}};
  for (const auto& c : cases) {
    // Emptying the call list each time makes Calls() speak for this run only, so an empty list
    // proves that the program was not started.
    scratch_.WriteFile("CALLS.TXT", "");
    std::string arguments(c.total - head.size(), 'x');
    bool ok = tx::Execute(run_.ComSpec, "C:\\BIN\\TOOL", arguments, "C:\\", RecordingSaver, 0, record_);
    EXPECT_EQ(ok, c.runs) << c.total;
    EXPECT_EQ(Calls().empty(), !c.runs) << c.total;
    // A refusal is told by Code 122, not by an errorlevel, as no program ran to return one.
    EXPECT_EQ(record_.Code, c.runs ? 0 : 122) << c.total;
    EXPECT_EQ(record_.Message2, c.runs ? "" : "The parameters take more then 128 characters!") << c.total;
  }
  // The refused runs never called the screen saver.
  EXPECT_EQ(saverCalls, (std::vector<int>{0, 1}));
}

TEST_F(ExecuteTest, ReportOfTooLongParameters) {
  // The result is ignored because only the report matters here. The command line comes first, then
  // the text belonging to the code, then Message2.
  tx::Execute(run_.ComSpec, "", std::string(130, 'y'), "C:\\", nullptr, 0, record_);
  tx::ReportRun(ctx_, record_);
  EXPECT_EQ(log_.Lines(), (std::vector<std::string>{"1Error S:\\BIN\\SH /C " + std::string(130, 'y'),
                                                     "1-Command line (parameters) to long",
                                                     "1-The parameters take more then 128 characters!"}));
  EXPECT_EQ(run_.ErrorCount, 1);
}

TEST_F(ExecuteTest, ReportOfAnErrorlevel) {
  WriteRecorder("bin/fail", 3);
  EXPECT_FALSE(tx::Execute(run_.ComSpec, "C:\\BIN\\FAIL", "a", "C:\\", nullptr, 0, record_));
  EXPECT_EQ(record_.Errorlevel, 3);
  tx::ReportRun(ctx_, record_);
  EXPECT_EQ(log_.Lines(), (std::vector<std::string>{"1Error S:\\BIN\\SH /C C:\\BIN\\FAIL a",
                                                     "1-Program reported errorlevel 3"}));
  EXPECT_EQ(run_.ErrorCount, 1);
  // A program that ran and failed counts as an error; warnings are counted apart.
  EXPECT_EQ(run_.WarningCount, 0);
}

TEST_F(ExecuteTest, ChildEndedByASignalReportsOneHundredTwentyEightPlusTheSignal) {
  // The shell replaces $$ with its own process number and so ends itself with SIGTERM, which is
  // signal 15. The record then holds 128 + 15 = 143, as if it were an exit code.
  EXPECT_FALSE(tx::Execute(run_.ComSpec, "", "kill -TERM $$", "C:\\", nullptr, 0, record_));
  EXPECT_EQ(record_.Errorlevel, 128 + 15);
  tx::ReportRun(ctx_, record_);
  EXPECT_TRUE(log_.Has("1-Program reported errorlevel 143"));
}

TEST_F(ExecuteTest, InterpreterThatCannotStartReportsTheSystemError) {
  run_.ComSpec = "C:\\NO\\SUCH\\SH";
  EXPECT_FALSE(tx::Execute(run_.ComSpec, "", "exit 0", "C:\\", nullptr, 0, record_));
  // Here the shell itself is missing, so the failure is in Code and the report gives the system's
  // text without an errorlevel line.
  EXPECT_EQ(record_.Code, 2);
  tx::ReportRun(ctx_, record_);
  EXPECT_EQ(log_.Lines(),
            (std::vector<std::string>{"1Error C:\\NO\\SUCH\\SH /C exit 0", "1-File not found"}));
}

TEST_F(ExecuteTest, ErrorlevelTwoHundredFiftyFiveEndsTheProgramBeforeAnyLine) {
  WriteRecorder("bin/abort", 255);
  EXPECT_FALSE(tx::Execute(run_.ComSpec, "C:\\BIN\\ABORT", "", "C:\\", nullptr, 0, record_));
  try {
    tx::ReportRun(ctx_, record_);
    // Reaching this line means that no exception came, which would otherwise let the test pass
    // unnoticed.
    FAIL() << "ReportRun returned";
  } catch (const tx::ProgramExit& exit) {
    EXPECT_EQ(exit.code, 255);
  }
  // The error has to be counted before the throw, since nothing after it in ReportRun is carried
  // out.
  EXPECT_EQ(run_.ErrorCount, 1);
  EXPECT_EQ(log_.Text(), "");
}

TEST_F(ExecuteTest, ErrorlevelTwoHundredFiftySixAlsoEndsTheProgram) {
  // No child can return 256 on this host; the record can hold it all the same.
  record_.Program = "S:\\BIN\\SH";
  // The record is filled by hand and Execute is not called, so this covers the report's own check
  // of the value.
  record_.Errorlevel = 256;
  EXPECT_THROW(tx::ReportRun(ctx_, record_), tx::ProgramExit);
  EXPECT_EQ(run_.ErrorCount, 1);
}

// A code has a standard text, but a Message1 in the record takes its place, as with 121. Detail is
// used differently by code: 124 puts it on a line of its own, while 125 adds it to the end of the
// standard text.
TEST_F(ExecuteTest, ReportTextsOfStartCodes) {
  struct Case {
    uint16_t code;
    std::string message1, detail;
    std::vector<std::string> lines;
  } cases[] = {
      {5, "", "", {"1Error S:\\BIN\\SH /C X", "1-File access denied"}},
      {121, "Can't find requested archiver for NODELIST.Z23", "",
       {"1Error S:\\BIN\\SH /C X", "1-Can't find requested archiver for NODELIST.Z23"}},
      {124, "", "C:\\TMP\\", {"1Error S:\\BIN\\SH /C X", "1-Error allocating swap resources",
                              "1-No swap resources: C:\\TMP\\"}},
      {125, "", "C:\\TMP\\", {"1Error S:\\BIN\\SH /C X", "1-Insufficient disk space for swap file C:\\TMP\\"}},
  };
  for (const auto& c : cases) {
    // The log gathers lines over the whole test, so without this each case would also see those of
    // the cases before it.
    log_.Clear();
    tx::ExecRecord record;
    record.Program = "S:\\BIN\\SH";
    record.Parameters = "/C X";
    record.Code = c.code;
    record.Message1 = c.message1;
    record.Detail = c.detail;
    tx::ReportRun(ctx_, record);
    EXPECT_EQ(log_.Lines(), c.lines) << c.code;
  }
}

// Program and Parameters are empty here, so there is no command to show and the report starts
// directly with Message1. Both messages keep the "1-" prefix of continuation lines.
TEST_F(ExecuteTest, ReportOfARecordThatNeverRanHasNoErrorLine) {
  tx::ExecRecord record;
  record.Code = 121;
  record.Message1 = "Can't find requested archiver for NODEDIFF.A23";
  record.Message2 = "Archiver not found in %PATH";
  tx::ReportRun(ctx_, record);
  EXPECT_EQ(log_.Lines(), (std::vector<std::string>{"1-Can't find requested archiver for NODEDIFF.A23",
                                                     "1-Archiver not found in %PATH"}));
}

}  // namespace
