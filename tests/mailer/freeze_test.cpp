// Pausing and resuming the mailer, with real processes beside the test.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <utime.h>

#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/exitproc.h"
#include "config/configuration.h"
#include "mailer/freeze.h"
#include "platform/process.h"
#include "runcontrol/runstate.h"
#include "tests/mailer/background_process.h"
#include "tests/support/commands/command_fixture.h"

namespace {

using txtest::BackgroundProcess;

// Kept at file scope so that the plain function RecordStatus can reach it. The fixture's
// constructor clears it, so a test sees only its own texts.
std::vector<std::string> statuses;
void RecordStatus(std::string_view text) { statuses.emplace_back(text); }

constexpr const char* kIndexFiles[] = {"USERLIST.FDX", "NODELIST.FDX", "PHONE.FDA", "PHONE.FDX"};

// The fixture gives the mailer DOS paths on C: that lead to lower-case directories in the scratch
// tree. Tests choose a mailer type, prepare semaphores, command files or locked index files, call
// Pause, and then run the exit chain to see the resume.
class FreezeTest : public txtest::CommandTest {
 protected:
  FreezeTest() {
    for (const char* dir : {"list", "sem", "tmp", "prog", "saved"}) scratch_.MakeDirs(dir);
    cfg_.LstPath = "C:\\LIST\\";
    cfg_.SemPath = "C:\\SEM\\";
    cfg_.TmpPath = "C:\\TMP\\";
    run_.ProgramPath = "C:\\PROG\\TARNIX";
    run_.SavedListDir = "C:\\SAVED\\";
    statuses.clear();
    Settings(60);
  }

  // May be called before or after UseMailer: a mailer that exists gets the new values at once, a
  // later one gets them from UseMailer.
  void Settings(int timeoutSeconds) {
    settings_.TimeoutSeconds = timeoutSeconds;
    settings_.PollMilliseconds = 100;
    settings_.ShowStatus = RecordStatus;
    if (mailer_) mailer_->SetWaitSettings(settings_);
  }

  // The mailer of a run whose configuration names the type.
  void UseMailer(int type) {
    cfg_.MailerType = static_cast<uint16_t>(type);
    // Replaces any earlier mailer, so the paused state starts afresh. The type is set before this
    // because the names in the state depend on it.
    mailer_.emplace(ctx_);
    mailer_->SetWaitSettings(settings_);
  }
  tx::Mailer& Mailer() {
    if (!mailer_) UseMailer(cfg_.MailerType);
    return *mailer_;
  }

  bool Sem(const std::string& name) const { return scratch_.Exists("sem/" + name); }

  // Another process opens the index files and holds them locked.
  void LockIndexFiles(const std::vector<std::string>& names) {
    // Under python3 -c, sys.argv[1] is the LOCKED marker and the index files follow from [2:]. The
    // marker is written only after every lock is held, so waiting for it rules out a race with
    // Pause. Mode r+ needs files that exist, which is why they are written before the process
    // starts.
    std::vector<std::string> argv = {
        "python3", "-c",
        "import fcntl, sys, time\n"
        "files = [open(p, 'r+') for p in sys.argv[2:]]\n"
        "for f in files: fcntl.flock(f, fcntl.LOCK_EX)\n"
        "open(sys.argv[1], 'w').close()\n"
        "time.sleep(300)\n",
        Host("LOCKED")};
    for (const auto& name : names) {
      scratch_.WriteFile("list/" + name, "index");
      argv.push_back(Host("list/" + name));
    }
    locker_ = std::make_unique<BackgroundProcess>(argv);
    ASSERT_TRUE(locker_->Started());
    ASSERT_TRUE(BackgroundProcess::WaitForFile(Host("LOCKED"), 30)) << "the locking process did not start";
  }
  void LockAllIndexFiles() { LockIndexFiles({std::begin(kIndexFiles), std::end(kIndexFiles)}); }

  // The seconds shown at the end of a waiting text.
  static int ShownSeconds(const std::string& status) {
    // The number follows the two dots and two blanks, four characters in all: "..  12" gives 12. A
    // text without them gives -1.
    size_t at = status.find("..  ");
    return at == std::string::npos ? -1 : std::stoi(status.substr(at + 4));
  }

  std::unique_ptr<BackgroundProcess> locker_;
  std::unique_ptr<BackgroundProcess> task_;
  tx::MailerWaitSettings settings_;
  std::optional<tx::Mailer> mailer_;
};

// Type 0 has nothing to stop, so Pause succeeds without a status text, a log line or a resume at
// exit.
TEST_F(FreezeTest, NoMailerPausesAtOnce) {
  UseMailer(0);
  EXPECT_TRUE(Mailer().Pause());
  EXPECT_FALSE(Mailer().State().ResumeInstalled);
  EXPECT_TRUE(statuses.empty());
  EXPECT_EQ(log_.Text(), "");
}

TEST_F(FreezeTest, SetUpFillsNamesByType) {
  UseMailer(2);
  EXPECT_EQ(Mailer().State().Name, "Frontdoor");
  EXPECT_EQ(Mailer().State().Alive.Name, "fdalive.0");
  EXPECT_EQ(Mailer().State().Freeze.Name, "fdfreeze.0");
  EXPECT_EQ(Mailer().State().Frozen.Name, "fdfrozen.0");
  UseMailer(3);
  EXPECT_EQ(Mailer().State().Name, "Intermail");
  UseMailer(1);
  EXPECT_EQ(Mailer().State().Name, "");
}

// Type 1 is paused and resumed by command files. A successful MAILEROF.CMD marks the mailer as
// paused and installs the resume, which runs MAILERON.CMD from the exit chain.
TEST_F(FreezeTest, CommandFilesInTheListDirectoryPauseAndResume) {
  UseMailer(1);
  WriteRecorder("list/mailerof.cmd");
  WriteRecorder("list/maileron.cmd");
  EXPECT_TRUE(Mailer().Pause());
  EXPECT_EQ(Calls(), (std::vector<std::string>{"mailerof.cmd"}));
  EXPECT_EQ(log_.Lines(), (std::vector<std::string>{"5Calling mailer: MAILEROF.CMD"}));
  EXPECT_EQ(CurrentDir(), "C:\\LIST");
  // Paused: the next index does not run the command file again.
  EXPECT_TRUE(Mailer().Pause());
  EXPECT_EQ(Calls().size(), 1u);

  EXPECT_EQ(txtest::RunExitChain(), 0);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"mailerof.cmd", "maileron.cmd"}));
  EXPECT_TRUE(log_.Has("5Calling mailer: MAILERON.CMD"));
  EXPECT_EQ(CurrentDir(), "C:\\LIST");
}

// The directory of the program comes first, then the saved list directory, then the list
// directory. Each script writes the name of its own directory, so USED.TXT shows which one ran.
TEST_F(FreezeTest, CommandFileSearchOrder) {
  UseMailer(1);
  struct Case {
    std::vector<std::string> places;
    std::string used;
  } cases[] = {
      {{"prog", "saved", "list"}, "prog"},
      {{"saved", "list"}, "saved"},
      {{"list"}, "list"},
  };
  for (const auto& c : cases) {
    for (const char* dir : {"prog", "saved", "list"}) std::filesystem::remove(Host(std::string(dir) + "/mailerof.cmd"));
    for (const auto& dir : c.places)
      WriteScript(dir + "/mailerof.cmd", "echo " + dir + " >> '" + Host("USED.TXT") + "'");
    scratch_.WriteFile("USED.TXT", "");
    // Drops the resume installed by the previous case before its mailer is replaced. The new
    // mailer is needed because one that is already paused would not run the command file again.
    tx::ResetExitProcedures();
    UseMailer(1);
    EXPECT_TRUE(Mailer().Pause());
    EXPECT_EQ(scratch_.ReadFile("USED.TXT"), c.used + "\n");
  }
}

// Without MAILEROF.CMD Pause returns false and installs no resume, so the exit chain does not look
// for MAILERON.CMD either.
TEST_F(FreezeTest, MissingCommandFileSkipsTheIndex) {
  UseMailer(1);
  EXPECT_FALSE(Mailer().Pause());
  EXPECT_EQ(log_.Lines(), (std::vector<std::string>{"1Unable to find MAILEROF.CMD"}));
  EXPECT_FALSE(Mailer().State().ResumeInstalled);
  txtest::RunExitChain();
  EXPECT_FALSE(log_.Has("1Unable to find MAILERON.CMD"));
}

// An errorlevel other than 0 counts as an error, yet Pause returns true. The mailer is not marked
// as paused, so the next Pause runs the command file again and nothing is resumed at exit.
TEST_F(FreezeTest, FailedCommandFileIsReportedAndRunAgainNextTime) {
  UseMailer(1);
  WriteRecorder("list/mailerof.cmd", 3);
  WriteRecorder("list/maileron.cmd");
  EXPECT_TRUE(Mailer().Pause());
  EXPECT_TRUE(log_.Has("1-Program reported errorlevel 3"));
  EXPECT_EQ(run_.ErrorCount, 1);
  EXPECT_FALSE(Mailer().State().ResumeInstalled);
  EXPECT_TRUE(Mailer().Pause());
  EXPECT_EQ(Calls(), (std::vector<std::string>{"mailerof.cmd", "mailerof.cmd"}));
  txtest::RunExitChain();
  EXPECT_EQ(Calls().size(), 2u);  // never resumed: never paused
}

TEST_F(FreezeTest, MissingResumeCommandFileIsReportedAtExit) {
  UseMailer(1);
  WriteRecorder("list/mailerof.cmd");
  EXPECT_TRUE(Mailer().Pause());
  txtest::RunExitChain();
  EXPECT_TRUE(log_.Has("1Unable to find MAILERON.CMD"));
}

// With no alive semaphores and no index files there is nothing to wait for. The resume removes
// freeze and frozen semaphores of both the FD and FM kind, in either letter case, including those
// this run did not place.
TEST_F(FreezeTest, FrontdoorWithoutTasksPausesAtOnceAndResumeRemovesTheSemaphores) {
  UseMailer(2);
  // Left behind by an earlier run or by the mailer's tasks.
  for (const char* name : {"fdfrozen.0", "FDFREEZE.0", "fmfrozen.1", "FMFROZEN.0", "fmfreeze.0", "FMFROZEN.ALL"})
    scratch_.WriteFile(std::string("sem/") + name, "");
  EXPECT_TRUE(Mailer().Pause());
  EXPECT_TRUE(statuses.empty());
  EXPECT_TRUE(Sem("FDFREEZE.ALL"));
  EXPECT_TRUE(Sem("FMFREEZE.ALL"));
  EXPECT_TRUE(Mailer().State().ResumeInstalled);
  EXPECT_TRUE(Mailer().Pause());

  txtest::RunExitChain();
  for (const char* name : {"fdfrozen.0", "FDFREEZE.0", "fmfrozen.1", "FMFROZEN.0", "fmfreeze.0", "FDFREEZE.ALL",
                           "FMFROZEN.ALL", "FMFREEZE.ALL"})
    EXPECT_FALSE(Sem(name)) << name;
}

// FDALIVE.3 announces a task, and the shell answers for it after two seconds, well within the 60
// allowed. The index files stay locked throughout, so it is the answer that ends the wait.
TEST_F(FreezeTest, FrontdoorPauseEndsWhenTheTaskAnswers) {
  UseMailer(2);
  scratch_.WriteFile("sem/FDALIVE.3", "");
  LockAllIndexFiles();
  task_ = std::make_unique<BackgroundProcess>(
      std::vector<std::string>{"/bin/sh", "-c", "sleep 2; : > '" + Host("sem/FDFROZEN.3") + "'"});
  ASSERT_TRUE(task_->Started());
  EXPECT_TRUE(Mailer().Pause());
  EXPECT_TRUE(Sem("FDFROZEN.3"));
  EXPECT_TRUE(Sem("fdfreeze.0"));
  EXPECT_TRUE(Sem("FDFREEZE.ALL"));
  ASSERT_FALSE(statuses.empty());
  // rfind with position 0 tests for a prefix; the seconds after it vary.
  for (const auto& status : statuses) EXPECT_EQ(status.rfind("Waiting for Frontdoor to stop..  ", 0), 0u) << status;
  EXPECT_EQ(run_.ErrorCount, 0);
  EXPECT_EQ(log_.Text(), "");
}

// FDALIVE.3 has its FDFROZEN.3, but FMALIVE.1 has no answer and the index files are locked, so the
// wait runs its full two seconds. Only this first Pause returns false and counts an error.
TEST_F(FreezeTest, FrontdoorTimesOutWhileATaskDoesNotAnswer) {
  UseMailer(2);
  Settings(2);
  scratch_.WriteFile("sem/FDALIVE.3", "");
  scratch_.WriteFile("sem/FDFROZEN.3", "");
  scratch_.WriteFile("sem/FMALIVE.1", "");
  LockAllIndexFiles();
  EXPECT_FALSE(Mailer().Pause());
  EXPECT_EQ(log_.Lines(), (std::vector<std::string>{"2Frontdoor timeout"}));
  EXPECT_EQ(run_.ErrorCount, 1);
  // The freeze stays placed; the next index goes on without waiting.
  size_t shown = statuses.size();
  EXPECT_TRUE(Mailer().Pause());
  EXPECT_EQ(statuses.size(), shown);
  EXPECT_TRUE(Sem("fdfreeze.0"));
}

// The semaphore is made two hours old. Pause must stamp it anew and count from that time, or the
// wait would seem to have run out before it began. Here fdfrozen.0 is answer enough, although
// FDALIVE.3 has no FDFROZEN.3.
TEST_F(FreezeTest, FrontdoorRestampsAnOldFreezeSemaphoreAndWaitsFromNow) {
  UseMailer(2);
  scratch_.WriteFile("sem/FDALIVE.3", "");
  scratch_.WriteFile("sem/fdfreeze.0", "");
  scratch_.WriteFile("sem/fdfrozen.0", "");
  struct utimbuf old = {std::time(nullptr) - 7200, std::time(nullptr) - 7200};
  ASSERT_EQ(utime(Host("sem/fdfreeze.0").c_str(), &old), 0);
  LockAllIndexFiles();
  EXPECT_TRUE(Mailer().Pause());
  struct stat st;
  ASSERT_EQ(stat(Host("sem/fdfreeze.0").c_str(), &st), 0);
  EXPECT_GT(st.st_mtime, std::time(nullptr) - 600);
  const tx::MailerState& state = Mailer().State();
  EXPECT_EQ(state.WaitStart, state.Freeze.Time);
  EXPECT_EQ(state.Flags, tx::kMailerFreezePlaced | tx::kMailerFrozenSeen);
}

// Intermail is asked to stop through imsleep.now, and locked index files show that it has not.
// After the timeout the next Pause goes on without waiting or a second error, and the exit chain
// still removes the semaphore.
TEST_F(FreezeTest, IntermailWaitsForTheIndexFilesThenTimesOut) {
  UseMailer(3);
  Settings(2);
  LockAllIndexFiles();
  EXPECT_FALSE(Mailer().Pause());
  EXPECT_TRUE(Sem("imsleep.now"));
  EXPECT_EQ(log_.Lines(), (std::vector<std::string>{"2Intermail timeout"}));
  EXPECT_EQ(run_.ErrorCount, 1);
  ASSERT_GE(statuses.size(), 2u);
  for (const auto& status : statuses) EXPECT_EQ(status.rfind("Waiting for Intermail to stop..  ", 0), 0u) << status;
  // The seconds shown count up, not down.
  EXPECT_GT(ShownSeconds(statuses.back()), ShownSeconds(statuses.front()));

  size_t shown = statuses.size();
  EXPECT_TRUE(Mailer().Pause());
  EXPECT_EQ(statuses.size(), shown);
  EXPECT_EQ(run_.ErrorCount, 1);

  txtest::RunExitChain();
  EXPECT_FALSE(Sem("imsleep.now"));
}

// With USERLIST.FDX absent the wait ends at once, even though the other three files are locked.
// The one status text comes from that first check.
TEST_F(FreezeTest, IntermailWithoutUserListIsFreeAtTheFirstCheck) {
  UseMailer(3);
  LockIndexFiles({"NODELIST.FDX", "PHONE.FDA", "PHONE.FDX"});
  EXPECT_TRUE(Mailer().Pause());
  EXPECT_EQ(statuses.size(), 1u);
  EXPECT_TRUE(Sem("imsleep.now"));
  EXPECT_EQ(log_.Text(), "");
}

TEST_F(FreezeTest, IndexFilesReleasedByTheMailerEndTheWait) {
  UseMailer(3);
  LockAllIndexFiles();
  // Destroying the object kills and reaps the process, and the system drops its locks with it. The
  // files themselves remain.
  locker_.reset();  // the mailer went to sleep and closed its files
  EXPECT_TRUE(Mailer().Pause());
  EXPECT_EQ(statuses.size(), 1u);
}

// The signal is raised before Pause and only noted by the handler, so the wait finds the request
// and throws ProgramExit with 255. The semaphore is still there at that point; the exit procedures
// remove it and pass the exit code through.
TEST_F(FreezeTest, TerminationDuringTheWaitEndsTheRunAndStillResumes) {
  UseMailer(3);
  LockAllIndexFiles();
  plat::InstallTerminationHandler();
  raise(SIGTERM);
  try {
    Mailer().Pause();
    FAIL() << "the wait went on";
  } catch (const tx::ProgramExit& exit) {
    EXPECT_EQ(exit.code, 255);
  }
  // The request outlives the exception and would end the next wait in this process too.
  plat::ClearTerminationRequest();
  EXPECT_TRUE(Sem("imsleep.now"));
  EXPECT_EQ(tx::RunExitProcedures(255), 255);
  EXPECT_FALSE(Sem("imsleep.now"));
}

}  // namespace
