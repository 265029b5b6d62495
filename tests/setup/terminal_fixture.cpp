/*
 * Runs nlsetup inside a detached tmux session and drives it from outside: keys go in through
 * send-keys, and the screen comes back as text from capture-pane. SetUp must have found tmux and
 * chosen the socket before Start opens the session, and the other calls find that session by
 * socket and name. Since the program runs on its own, Shows, Gone and ExitCode poll until a result
 * appears or their tries run out. The exit code comes through the file RC, which outlives the
 * session.
 */
#include "tests/setup/terminal_fixture.h"

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <sstream>
#include <thread>

#include "config/configfile.h"

namespace txtest {

namespace {

// Gives the first executable match in PATH order, skipping empty entries, or an empty string if
// there is none. Without PATH it looks in /usr/bin and /bin.
std::string FindOnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "/usr/bin:/bin");
  std::string dir;
  while (std::getline(dirs, dir, ':'))
    if (!dir.empty() && access((dir + "/" + name).c_str(), X_OK) == 0) return dir + "/" + name;
  return {};
}

// Answers in place of a user so that ReadBin cannot hang: no further waiting, and abandoning is
// agreed to.
class NoPrompts : public tx::ConfigPrompts {
 public:
  bool KeepWaiting(const std::string&, int) override { return false; }
  bool ConfirmAbandon(const std::string&) override { return true; }
  void TableConflict(const std::string&, Conflict, const std::string&) override {}
};

}  // namespace

void NlsetupOnTerminalTest::SetUp() {
  NlsetupTree::SetUp();
  // A skip or fatal failure in the base SetUp returns only from there, so it is checked again
  // here. tmux_ then stays empty and TearDown starts nothing.
  if (IsSkipped() || HasFatalFailure()) return;
  tmux_ = FindOnPath("tmux");
  // scripts/install-deps installs it; without it nothing here can be checked.
  ASSERT_FALSE(tmux_.empty()) << "tmux is not installed; the terminal tests need it";
  // The process id gives each test process its own tmux server, so kill-server in one does not end
  // the sessions of another.
  socket_ = "txtest-nlsetup-" + std::to_string(getpid());
}

void NlsetupOnTerminalTest::TearDown() {
  if (!tmux_.empty()) Tmux({"kill-server"});
}

RunResult NlsetupOnTerminalTest::Tmux(const std::vector<std::string>& args) const {
  // -f /dev/null keeps the user's own tmux settings out of the tests.
  std::vector<std::string> argv{tmux_, "-L", socket_, "-f", "/dev/null"};
  argv.insert(argv.end(), args.begin(), args.end());
  return RunProgram(argv, {}, {}, dir.Host(), 20);
}

void NlsetupOnTerminalTest::Start(const std::string& args, int cols, int rows, const std::string& environment) const {
  // TARNIX_HOME empty: the configuration is the one beside the program.
  std::string command = "cd '" + dir.Host() + "' && env TARNIX_HOME= TARNIX_DRIVE_C='" + dir.Host() + "' COMSPEC=/bin/sh " +
                        environment + " '" + dir.HostPath("nlsetup") + "' " + args + "; echo $? > '" +
                        dir.HostPath("RC") + "'";
  // The session closes when its command ends, so a test has to look at the screen while nlsetup
  // still runs.
  RunResult started = Tmux({"new-session", "-d", "-s", "nl", "-x", std::to_string(cols), "-y", std::to_string(rows), command});
  ASSERT_EQ(started.ExitCode, 0) << started.Output;
}

std::string NlsetupOnTerminalTest::Screen() const { return Tmux({"capture-pane", "-p", "-t", "nl"}).Output; }

bool NlsetupOnTerminalTest::Shows(const std::string& text) const {
  // 400 tries with 25 ms between them: at least ten seconds before giving up.
  for (int i = 0; i < 400; ++i) {
    if (Screen().find(text) != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  return false;
}

bool NlsetupOnTerminalTest::Gone(const std::string& text) const {
  for (int i = 0; i < 400; ++i) {
    if (Screen().find(text) == std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  return false;
}

void NlsetupOnTerminalTest::Keys(const std::vector<std::string>& keys) const {
  // One key at a time: an Esc sent with the key after it would read as Alt.
  for (const std::string& key : keys) {
    Tmux({"send-keys", "-t", "nl", key});
    // The pause follows the last key too, which keeps it apart from the next call of Keys or Type.
    std::this_thread::sleep_for(std::chrono::milliseconds(key == "Escape" ? 120 : 30));
  }
}

// With -l tmux sends the characters themselves: "Enter" would be typed as five letters, not
// pressed as a key.
void NlsetupOnTerminalTest::Type(const std::string& text) const { Tmux({"send-keys", "-t", "nl", "-l", text}); }

void NlsetupOnTerminalTest::Resize(int cols, int rows) const {
  Tmux({"resize-window", "-t", "nl", "-x", std::to_string(cols), "-y", std::to_string(rows)});
}

int NlsetupOnTerminalTest::ExitCode() const {
  for (int i = 0; i < 400; ++i) {
    if (dir.Exists("RC")) {
      std::string rc = dir.ReadFile("RC");
      // The shell creates RC before echo fills it, so an empty file or one without its line end
      // counts as not finished yet.
      if (!rc.empty() && rc.back() == '\n') return std::atoi(rc.c_str());
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  return -1;
}

void NlsetupOnTerminalTest::CopyHelpFiles() const {
  for (const char* name : {"tarnix.doc", "tarnix.idx"}) dir.WriteFile(name, ReadHostFile(BinDir() + "/" + name));
}

void NlsetupOnTerminalTest::MakeBin(const std::string& textConfiguration) {
  dir.WriteFile("TARNIX.CFG", textConfiguration);
  RunResult run = Nlsetup({"-CONFIG"});
  ASSERT_EQ(run.ExitCode, 0) << run.Output;
  ASSERT_TRUE(dir.Exists("TARNIX.BIN"));
}

tx::SetupConfiguration NlsetupOnTerminalTest::ReadBin() const {
  tx::SetupConfiguration setup;
  tx::SetNewConfigurationDefaults(setup);
  NoPrompts prompts;
  bool changed = false;
  // On failure the test is marked as failed but goes on, and the caller still gets a
  // configuration; ASSERT cannot be used in a function that returns a value.
  EXPECT_TRUE(tx::ReadBinaryConfiguration("C:\\TARNIX.BIN", setup, prompts, changed));
  return setup;
}

}  // namespace txtest
