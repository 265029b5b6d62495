// nlsetup on a terminal: a tmux session is the terminal, its keys the user.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <thread>

#include <unistd.h>

#include "tests/setup/nlsetup_fixture.h"

namespace txtest {
namespace {

std::string FindOnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "/usr/bin:/bin");
  std::string dir;
  while (std::getline(dirs, dir, ':'))
    if (!dir.empty() && access((dir + "/" + name).c_str(), X_OK) == 0) return dir + "/" + name;
  return {};
}

class NlsetupOnTerminal : public NlsetupTree {
 protected:
  void SetUp() override {
    NlsetupTree::SetUp();
    if (IsSkipped()) return;
    tmux_ = FindOnPath("tmux");
    if (tmux_.empty()) GTEST_SKIP() << "tmux is not installed; the terminal test needs it";
    socket_ = "txtest-nlsetup-" + std::to_string(getpid());
  }

  void TearDown() override {
    if (!tmux_.empty()) Tmux({"kill-server"});
  }

  RunResult Tmux(const std::vector<std::string>& args) const {
    std::vector<std::string> argv{tmux_, "-L", socket_, "-f", "/dev/null"};
    argv.insert(argv.end(), args.begin(), args.end());
    return RunProgram(argv, {}, {}, dir.Host(), 20);
  }

  // Starts nlsetup with the arguments in a 100 x 30 terminal; its exit code
  // goes to the file RC.
  void Start(const std::string& args = "") const {
    std::string command = "env TARNIX_DRIVE_C='" + dir.Host() + "' COMSPEC=/bin/sh '" + dir.HostPath("nlsetup") + "' " +
                          args + "; echo $? > '" + dir.HostPath("RC") + "'";
    RunResult started = Tmux({"new-session", "-d", "-s", "nl", "-x", "100", "-y", "30", command});
    ASSERT_EQ(started.ExitCode, 0) << started.Output;
  }

  std::string Screen() const { return Tmux({"capture-pane", "-p", "-t", "nl"}).Output; }

  // Waits (boundedly) until the screen shows the text.
  bool Shows(const std::string& text) const {
    for (int i = 0; i < 400; ++i) {
      if (Screen().find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    return false;
  }

  void Keys(const std::vector<std::string>& keys) const {
    std::vector<std::string> args{"send-keys", "-t", "nl"};
    args.insert(args.end(), keys.begin(), keys.end());
    Tmux(args);
  }

  // The exit code once the program has ended, -1 if it does not end.
  int ExitCode() const {
    for (int i = 0; i < 400; ++i) {
      if (dir.Exists("RC")) {
        std::string rc = dir.ReadFile("RC");
        if (!rc.empty() && rc.back() == '\n') return std::atoi(rc.c_str());
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    return -1;
  }

  uint16_t Country() const { return U16(Bin(), 8910); }

  std::string tmux_, socket_;
};

TEST_F(NlsetupOnTerminal, ImportQuestionAnsweredByKeys) {
  dir.WriteFile("TARNIX.CFG", "COUNTRY 44\nLOGLEVEL 9\n");
  Start();
  ASSERT_TRUE(Shows("There is no TARNIX.BIN in the program directory.")) << Screen();
  ASSERT_TRUE(Shows("Import")) << Screen();
  ASSERT_TRUE(Shows("Continue")) << Screen();
  Keys({"Enter"});
  ASSERT_TRUE(Shows("Text configuration to import:")) << Screen();
  ASSERT_TRUE(Shows("C:\\TARNIX.CFG")) << Screen();
  Keys({"Enter"});
  ASSERT_TRUE(Shows("Import finished")) << Screen();
  EXPECT_TRUE(Shows("TARNIX.CFG line 2 -Type mismatch \"Invalid log level (1..5)\"")) << Screen();
  Keys({"x"});
  // The editor opens on the imported configuration; leaving it asks to save.
  ASSERT_TRUE(Shows("F1=Help  Left/Right=menu")) << Screen();
  Keys({"M-x"});
  ASSERT_TRUE(Shows("Save the changed configuration?")) << Screen();
  Keys({"Enter"});
  ASSERT_EQ(ExitCode(), 0) << Screen();
  EXPECT_EQ(Country(), 44);
}

TEST_F(NlsetupOnTerminal, ContinueKeepsTheNewConfiguration) {
  dir.WriteFile("TARNIX.CFG", "COUNTRY 44\n");
  Start("-CONFIG");
  ASSERT_TRUE(Shows("There is no TARNIX.BIN in the program directory.")) << Screen();
  Keys({"Right", "Enter"});
  ASSERT_EQ(ExitCode(), 0) << Screen();
  EXPECT_EQ(Country(), 1);
}

TEST_F(NlsetupOnTerminal, AnotherFileTypedIntoTheInputLine) {
  dir.WriteFile("OTHER.CFG", "COUNTRY 49\n");
  Start("-CONFIG");
  ASSERT_TRUE(Shows("There is no TARNIX.BIN in the program directory.")) << Screen();
  Keys({"i"});
  ASSERT_TRUE(Shows("C:\\TARNIX.CFG")) << Screen();
  Keys({"BSpace", "BSpace", "BSpace", "BSpace", "BSpace", "BSpace", "BSpace", "BSpace", "BSpace", "BSpace"});
  Keys({"-l", "OTHER.CFG"});
  Keys({"Enter"});
  ASSERT_TRUE(Shows("Import finished")) << Screen();
  Keys({"Enter"});
  ASSERT_EQ(ExitCode(), 0) << Screen();
  EXPECT_EQ(Country(), 49);
}

TEST_F(NlsetupOnTerminal, MissingFileIsAskedAgainAndEscAbandons) {
  Start("-CONFIG");
  ASSERT_TRUE(Shows("There is no TARNIX.BIN in the program directory.")) << Screen();
  Keys({"Enter"});
  ASSERT_TRUE(Shows("Text configuration to import:")) << Screen();
  Keys({"Enter"});
  ASSERT_TRUE(Shows("The text configuration was not found:")) << Screen();
  Keys({"Enter"});
  ASSERT_TRUE(Shows("Text configuration to import:")) << Screen();
  Keys({"Escape"});
  ASSERT_EQ(ExitCode(), 0) << Screen();
  EXPECT_EQ(Country(), 1);
}

TEST_F(NlsetupOnTerminal, NumberPutsTheTextNumberOnTheStatusLine) {
  Start("/number -CONFIG");
  ASSERT_TRUE(Shows("There is no TARNIX.BIN in the program directory.")) << Screen();
  std::string screen = Screen();
  std::string status = screen.substr(screen.rfind("Left/Right/Tab=choose") - 3, 3);
  EXPECT_EQ(status, " 3 ") << screen;  // free memory, the number of the status text, then the text
  Keys({"Escape"});
  ASSERT_EQ(ExitCode(), 0) << Screen();
}

}  // namespace
}  // namespace txtest
