/*
 * Runs real shells through RunInterpreter and checks their exit status, arguments, environment and
 * signals. The return value tells whether the child could be started, and its exit status arrives
 * separately in errorlevel. After /C comes a shell command in which DOS paths are replaced by
 * quoted host paths, a step the TranslateCommand tests also check by itself. The Termination tests
 * look at signals sent to this process, which set a request flag shared by the whole process and
 * cleared before and after use.
 */
#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>

#include <string>
#include <thread>

#include "platform/errors.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/system.h"
#include "tests/platform/test_env.h"
#include "tests/support/scratch.h"

namespace {

using txtest::ScopedEnv;
using txtest::ScratchDir;

// The shell as the system names it: drive S: is the host root.
class InterpreterTest : public ::testing::Test {
 protected:
  // Members are built in the order of their declaration, so the variable for S: is set by the time
  // the body reloads the table.
  InterpreterTest() : rootDrive_("TARNIX_DRIVE_S", "/") { plat::ReloadDriveTable(); }
  ~InterpreterTest() override { plat::ReloadDriveTable(); }

  // errorlevel starts at -1, which no exit status from 0 to 255 can equal, so a result that was
  // never stored shows up in the caller's comparison.
  int Run(const std::string& parameters) {
    int errorlevel = -1;
    EXPECT_EQ(plat::RunInterpreter("S:\\BIN\\SH", parameters, errorlevel), plat::kOk) << parameters;
    return errorlevel;
  }

  ScratchDir scratch_;
  ScopedEnv rootDrive_;
};

TEST_F(InterpreterTest, ExitStatusIsTheErrorlevel) {
  EXPECT_EQ(Run("/C exit 0"), 0);
  EXPECT_EQ(Run("/C exit 3"), 3);
  EXPECT_EQ(Run("/c exit 255"), 255);
  EXPECT_EQ(Run("  /C   exit 7  "), 7);
}

TEST_F(InterpreterTest, ChildEndedBySignalGivesOneHundredTwentyEightPlusTheSignal) {
  // The shell replaces $$ with its own process number and so ends itself. SIGTERM is 15, which
  // gives 143.
  EXPECT_EQ(Run("/C kill -TERM $$"), 128 + SIGTERM);
  EXPECT_EQ(Run("/C kill -KILL $$"), 128 + SIGKILL);
}

TEST_F(InterpreterTest, DosPathsReachTheChildAsHostPaths) {
  scratch_.WriteFile("nodelist.123", "list");
  // The file on disk is nodelist.123, so this also needs the lookup that ignores case. COPY.TXT in
  // the next command does not exist yet and keeps its spelling, which is why ReadFile finds it
  // under that name.
  EXPECT_EQ(Run("/C test -f C:\\NODELIST.123"), 0);
  EXPECT_EQ(Run("/C cp C:\\NODELIST.123 C:\\COPY.TXT"), 0);
  EXPECT_EQ(scratch_.ReadFile("COPY.TXT"), "list");
}

TEST_F(InterpreterTest, ChildRunsInTheCurrentDirectoryWithTheInheritedEnvironment) {
  txtest::WorkingDirGuard guard;
  scratch_.MakeDirs("work");
  ASSERT_EQ(plat::ChangeDir("C:\\WORK"), plat::kOk);
  ScopedEnv marker("TXTEST_MARKER", "inherited");
  // out.txt is no DOS path and is left alone, so it lands in the child's working directory.
  EXPECT_EQ(Run("/C echo $TXTEST_MARKER > out.txt"), 0);
  EXPECT_EQ(scratch_.ReadFile("work/out.txt"), "inherited\n");
}

TEST_F(InterpreterTest, IgnoredSignalsAreNotPassedOn) {
  struct sigaction old {};
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  // An ignored signal stays ignored across exec. Unless the child's handling is reset to the
  // default, the shell would survive its own SIGPIPE and exit normally.
  sigaction(SIGPIPE, &ignore, &old);
  EXPECT_EQ(Run("/C kill -PIPE $$"), 128 + SIGPIPE);
  sigaction(SIGPIPE, &old, nullptr);
}

TEST_F(InterpreterTest, MissingInterpreterCannotStart) {
  int errorlevel = -1;
  EXPECT_EQ(plat::RunInterpreter("C:\\NO\\SUCH\\SHELL", "/C exit 0", errorlevel), plat::kErrFileNotFound);
  EXPECT_EQ(plat::RunInterpreter("", "/C exit 0", errorlevel), plat::kErrFileNotFound);
  EXPECT_EQ(plat::RunInterpreter("Q:\\SH", "/C exit 0", errorlevel), plat::kErrInvalidDrive);
  // This file exists but cannot be executed, which has to be told apart from one that is missing.
  scratch_.WriteFile("NOTEXEC", "exit 0\n");
  EXPECT_EQ(plat::RunInterpreter("C:\\NOTEXEC", "/C exit 0", errorlevel), plat::kErrAccessDenied);
}

TEST_F(InterpreterTest, HostPathOfTheInterpreterIsAcceptedAsItStands) {
  int errorlevel = -1;
  EXPECT_EQ(plat::RunInterpreter("/bin/sh", "/C exit 4", errorlevel), plat::kOk);
  EXPECT_EQ(errorlevel, 4);
}

TEST_F(InterpreterTest, OtherParameterBlocksAreArguments) {
  scratch_.WriteFile("script.sh", "exit 6\n");
  // Without /C the text is passed on as arguments, so the shell runs the script, whose path has
  // been translated too.
  EXPECT_EQ(Run("C:\\SCRIPT.SH"), 6);
}

TEST(ShellQuote, SingleQuotesWithQuotesEscaped) {
  EXPECT_EQ(plat::ShellQuote("plain"), "'plain'");
  EXPECT_EQ(plat::ShellQuote(""), "''");
  // The quoted text is closed before the apostrophe, an escaped apostrophe follows, and a new
  // quoted part begins, as nothing can be escaped inside single quotes.
  EXPECT_EQ(plat::ShellQuote("it's"), "'it'\\''s'");
  EXPECT_EQ(plat::ShellQuote("$(rm -rf /) `x` \"y\""), "'$(rm -rf /) `x` \"y\"'");
}

TEST(TranslateCommand, OnlyDosPathWordsChange) {
  ScratchDir scratch;
  scratch.MakeDirs("fido");
  std::string host = scratch.HostPath("fido");
  EXPECT_EQ(plat::TranslateCommand("unzip -o C:\\FIDO\\NODELIST.Z23 -d C:\\FIDO\\"),
            "unzip -o '" + host + "/NODELIST.Z23' -d '" + host + "/'");
  EXPECT_EQ(plat::TranslateCommand("copy  c:/fido/a.txt\tb"), "copy  '" + host + "/a.txt'\tb")
      << "blanks kept, either separator, either case of the letter";
  EXPECT_EQ(plat::TranslateCommand("echo a:b"), "echo a:b") << "no drive A:";
  // The path here starts in the middle of a word, after -o, so it does not count as one.
  // Variables, pipes and semicolons pass through for the shell to interpret.
  EXPECT_EQ(plat::TranslateCommand("echo $HOME | cat > x; -oC:\\X"), "echo $HOME | cat > x; -oC:\\X");
  EXPECT_EQ(plat::TranslateCommand("type Q:\\X"), "type Q:\\X") << "no such drive: left as it stands";
  EXPECT_EQ(plat::TranslateCommand(""), "");
}

TEST(TranslateCommand, QuotesAPathWithASpaceAndAQuote) {
  ScratchDir scratch;
  scratch.WriteFile("my dir's/FILE.TXT", "found");
  ScopedEnv drive("TARNIX_DRIVE_D", scratch.HostPath("my dir's"));
  ScopedEnv rootDrive("TARNIX_DRIVE_S", "/");
  plat::ReloadDriveTable();
  // The > stays outside the quotes and still redirects; the run below proves that the shell reads
  // the quoting back correctly.
  std::string command = plat::TranslateCommand("cat D:\\FILE.TXT > C:\\OUT.TXT");
  EXPECT_EQ(command, "cat '" + scratch.Host() + "/my dir'\\''s/FILE.TXT' > '" + scratch.Host() + "/OUT.TXT'");
  int errorlevel = -1;
  ASSERT_EQ(plat::RunInterpreter("S:\\BIN\\SH", "/C cat D:\\FILE.TXT > C:\\OUT.TXT", errorlevel), plat::kOk);
  EXPECT_EQ(errorlevel, 0);
  EXPECT_EQ(scratch.ReadFile("OUT.TXT"), "found");
}

TEST(TranslateCommand, PathsCannotInjectCommands) {
  txtest::WorkingDirGuard guard;
  ScratchDir scratch;
  ScopedEnv rootDrive("TARNIX_DRIVE_S", "/");
  plat::ReloadDriveTable();
  // Makes the scratch root the working directory, so that a touch that did run would leave its
  // file where the Exists checks look.
  ASSERT_EQ(plat::ChangeDir("C:\\"), plat::kOk);
  int errorlevel = -1;
  // ${IFS} stands for blanks once the shell expands it, but holds none itself, so the translation
  // sees one word and quotes it whole. Inside single quotes neither the $( ) nor the backquotes
  // run.
  ASSERT_EQ(plat::RunInterpreter("S:\\BIN\\SH", "/C test -e C:\\x$(touch${IFS}INJECTED);echo${IFS}`touch${IFS}TICK`",
                                 errorlevel),
            plat::kOk);
  EXPECT_EQ(errorlevel, 1) << "the whole word is one file name, and it does not exist";
  EXPECT_FALSE(scratch.Exists("INJECTED"));
  EXPECT_FALSE(scratch.Exists("TICK"));
}

TEST(Termination, SignalsBecomeARequest) {
  plat::InstallTerminationHandler();
  for (int signal : {SIGTERM, SIGHUP, SIGINT}) {
    plat::ClearTerminationRequest();
    EXPECT_FALSE(plat::TerminationRequested());
    // raise returns after the handler has run, so the flag can be tested at once. Without the
    // handler each of these signals would end the test program.
    raise(signal);
    EXPECT_TRUE(plat::TerminationRequested()) << signal;
  }
  plat::ClearTerminationRequest();
}

TEST(Termination, RequestEndsASleep) {
  plat::InstallTerminationHandler();
  plat::ClearTerminationRequest();
  // The signal has to go to the sleeping thread itself, since one delivered to the helper thread
  // would not interrupt the sleep.
  pthread_t sleeper = pthread_self();
  std::thread poker([sleeper] {
    // Repeated, so that a signal that arrives before the sleep began does not
    // leave the sleep waiting.
    for (int i = 0; i < 600 && !plat::TerminationRequested(); ++i) {
      pthread_kill(sleeper, SIGTERM);
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  });
  // An hour is far beyond the helper's 600 rounds of 100 ms, so the sleep cannot pass the test by
  // simply running out.
  plat::SleepMs(3600 * 1000);
  EXPECT_TRUE(plat::TerminationRequested());
  // The helper stops when it sees the request. Clearing the flag before the join could let it send
  // one more signal and set the flag again.
  poker.join();
  plat::ClearTerminationRequest();
}

}  // namespace
