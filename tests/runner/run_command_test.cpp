// Configured commands: the program search, the announcement, the run and the
// phase tables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/configuration.h"
#include "runcontrol/runstate.h"
#include "runner/execute.h"
#include "tests/support/commands/command_fixture.h"

namespace {

// Prepares the two directories that the program search goes through. Both are set with a closing
// backslash.
class RunCommandTest : public txtest::CommandTest {
 protected:
  RunCommandTest() {
    scratch_.MakeDirs("list");
    scratch_.MakeDirs("saved");
    cfg_.LstPath = "C:\\LIST\\";
    run_.SavedListDir = "C:\\SAVED\\";
  }
};

// All three candidates are in the same directory, so only the extension decides. The trailing
// blanks of the command reach neither the program nor the log.
TEST_F(RunCommandTest, ExeIsPreferredToBatAndTheRunIsAnnounced) {
  WriteRecorder("list/pkzip.bat");
  WriteRecorder("list/pkzip.exe");
  WriteRecorder("list/pkzip");
  tx::RunCommand(ctx_, "PKZIP -a NODELIST.Z23   ", "", 0);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"pkzip.exe", "-a", "NODELIST.Z23"}));
  EXPECT_EQ(log_.Lines(), (std::vector<std::string>{"3Executing C:\\LIST\\PKZIP.EXE -a NODELIST.Z23"}));
  EXPECT_EQ(run_.ErrorCount, 0);
  EXPECT_EQ(run_.WarningCount, 0);
}

// The directory weighs more than the extension: a .BAT in the saved directory wins over a .COM in
// the list directory.
TEST_F(RunCommandTest, SavedListDirectoryIsSearchedBeforeTheListDirectory) {
  WriteRecorder("list/tool.com");
  WriteRecorder("saved/tool.bat");
  tx::RunCommand(ctx_, "TOOL", "", 0);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"tool.bat"}));
  // The space after the path is written also without parameters.
  EXPECT_TRUE(log_.Has("3Executing C:\\SAVED\\TOOL.BAT "));
}

TEST_F(RunCommandTest, ProgramWithoutExtensionIsFoundLast) {
  WriteRecorder("list/unpack");
  tx::RunCommand(ctx_, "UNPACK x", "", 0);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"unpack", "x"}));
}

TEST_F(RunCommandTest, ProgramRunsInItsDirectoryAndTheListDirectoryIsCurrentAfterwards) {
  // The script writes down its own working directory, which can't be seen from outside once the
  // run is over.
  WriteScript("saved/where", "pwd > '" + Host("WHERE.TXT") + "'");
  tx::RunCommand(ctx_, "WHERE", "", 0);
  EXPECT_EQ(scratch_.ReadFile("WHERE.TXT"), Host("saved") + "\n");
  // Afterwards the current directory is the one in LstPath, not the program's.
  EXPECT_EQ(CurrentDir(), "C:\\LIST");
}

// The line has level 1 like an error, yet it raises only the warning count. It names the program
// without its parameters, and no "Executing" line comes before it.
TEST_F(RunCommandTest, MissingProgramIsAWarning) {
  tx::RunCommand(ctx_, "NOSUCHPROGRAM %FILE", "C:\\IN\\NODELIST.123", 0);
  EXPECT_EQ(log_.Lines(), (std::vector<std::string>{"1Cannot find NOSUCHPROGRAM"}));
  EXPECT_EQ(run_.WarningCount, 1);
  EXPECT_EQ(run_.ErrorCount, 0);
}

TEST_F(RunCommandTest, FailedRunIsReportedAfterTheAnnouncement) {
  WriteRecorder("list/broken.bat", 3);
  tx::RunCommand(ctx_, "BROKEN %NAME", "C:\\IN\\NODELIST.123", 0);
  EXPECT_EQ(log_.Lines(), (std::vector<std::string>{"3Executing C:\\LIST\\BROKEN.BAT NODELIST",
                                                     "1Error S:\\BIN\\SH /C C:\\LIST\\BROKEN.BAT NODELIST",
                                                     "1-Program reported errorlevel 3"}));
  EXPECT_EQ(run_.ErrorCount, 1);
  // The list directory is made current after a failed run too.
  EXPECT_EQ(CurrentDir(), "C:\\LIST");
}

TEST_F(RunCommandTest, EmptyCommandsDoNothing) {
  // A leading blank makes the program word empty, so " LEADING" is treated like an empty command
  // and not reported as missing.
  for (const char* command : {"", "    ", " LEADING"}) tx::RunCommand(ctx_, command, "", 0);
  EXPECT_EQ(log_.Text(), "");
  EXPECT_EQ(run_.WarningCount, 0);
}

TEST_F(RunCommandTest, ListDirectoryWordWithTheCommandFile) {
  WriteRecorder("list/cmd.bat");
  scratch_.WriteFile("in/nodediff.a23", "diff");
  ctx_.CommandListDir = "C:\\LIST\\";
  // The directory's value ends in a backslash and the text adds another; expansion joins the two
  // into one. The program receives the host path of the file, in the lower case it has on disk.
  tx::RunCommand(ctx_, "%LSTPATH\\CMD.BAT %NODE", "C:\\IN\\NODEDIFF.A23", 0);
  EXPECT_TRUE(log_.Has("3Executing C:\\LIST\\CMD.BAT C:\\IN\\NODEDIFF.A23"));
  EXPECT_EQ(Calls(), (std::vector<std::string>{"cmd.bat", Host("in/nodediff.a23")}));
}

// A program name that leaves the shell inside quotes cannot stand for the
// path found for it.
TEST_F(RunCommandTest, ProgramNameOpeningAQuoteIsNotRun) {
  // A file of exactly this name exists, so the warning comes from the open quote and not from a
  // failed search.
  WriteRecorder("list/it's");
  tx::RunCommand(ctx_, "IT'S %FILE", "C:\\IN\\A`B`.Z", 0);
  EXPECT_TRUE(Calls().empty());
  EXPECT_EQ(run_.WarningCount, 1);
}

TEST_F(RunCommandTest, PhaseCommandsRunInTableOrder) {
  WriteRecorder("list/first");
  WriteRecorder("list/second");
  WriteRecorder("list/third");
  // The third field is the phase. Entries of another phase are skipped without a search, so
  // MISSING gives no warning during phase 0.
  cfg_.ExecTable = {
      {"FIRST a   ", "", 0, 0},
      {"SECOND b", "", 1, 0},
      {"THIRD c", "", 0, 0},
      {"MISSING", "", 1, 0},
  };
  tx::RunPhaseCommands(ctx_, 0);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"first", "a", "third", "c"}));
  EXPECT_EQ(run_.WarningCount, 0);

  // Without this the calls of phase 0 would still be in the list.
  scratch_.WriteFile("CALLS.TXT", "");
  tx::RunPhaseCommands(ctx_, 1);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"second", "b"}));
  EXPECT_EQ(run_.WarningCount, 1);
  EXPECT_TRUE(log_.Has("1Cannot find MISSING"));
}

// Phase commands are expanded without a file, so %FILE stays whole. The inbound directory is empty
// here, and an empty %INBOUND loses its "%" but keeps the word.
TEST_F(RunCommandTest, PhaseCommandsLeaveFileWordsAsTheyAre) {
  WriteRecorder("list/show");
  cfg_.ExecTable = {{"SHOW %FILE %INBOUND", "", 1, 0}};
  tx::RunPhaseCommands(ctx_, 1);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"show", "%FILE", "INBOUND"}));
}

}  // namespace
