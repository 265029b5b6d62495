// The status screen of tarnix in a real terminal (tmux).
#include <sys/file.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/system.h"
#include "tests/e2e/tarnix_fixture.h"

namespace txtest {
namespace {

// Start runs tarnix in a detached session, ExitCode waits for its end and Screen then reads what
// is left in the pane. TearDown ends the session.
class TarnixScreen : public TarnixTree {
 protected:
  void SetUp() override {
    ASSERT_EQ(std::system("command -v tmux >/dev/null 2>&1"), 0)
        << "tmux is not installed (scripts/install-deps installs it); the screen tests need it";
    // The process id keeps test processes that run side by side out of each other's sessions.
    session_ = "txtest" + std::to_string(getpid());
  }
  // The error text is dropped because a test that failed early may have no session to end.
  void TearDown() override { Tmux("kill-session -t " + session_ + " 2>/dev/null"); }

  static int Tmux(const std::string& args) { return std::system(("tmux " + args).c_str()); }

  // Starts tarnix in an 80x25 terminal; the shell records its exit code.
  void Start(const std::string& args) {
    std::string env;
    // The single quotes keep the shell in the pane from interpreting backslashes and blanks in the
    // values.
    for (const auto& e : Environment({"TERM=xterm"})) env += "'" + e + "' ";
    // The command passes through two shells. The backslash keeps the outer one from expanding $?,
    // so the inner one puts in the code of tarnix. The sleep holds the pane open for the capture.
    std::string command = "env " + env + dir_.HostPath("TX/tarnix") + " " + args + "; echo \\$? > " +
                          dir_.HostPath("exitcode") + "; sleep 60";
    ASSERT_EQ(Tmux("new-session -d -s " + session_ + " -x 80 -y 25 \"" + command + "\""), 0);
  }

  // Waits until the run has ended and returns its exit code.
  int ExitCode() {
    // The shell creates the file before it writes the code into it.
    auto written = [&] { return dir_.Exists("exitcode") && dir_.ReadFile("exitcode").find('\n') != std::string::npos; };
    // 200 waits of 100 ms give the run about 20 seconds. After that the result is -1, which no
    // exit code can equal.
    for (int i = 0; i < 200 && !written(); ++i) usleep(100000);
    return written() ? std::atoi(dir_.ReadFile("exitcode").c_str()) : -1;
  }

  std::vector<std::string> Screen() {
    std::string file = dir_.HostPath("screen.txt");
    Tmux("capture-pane -t " + session_ + " -p > " + file);
    return Lines(ReadHostFile(file));
  }

  std::string session_;
};

std::string Trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

TEST_F(TarnixScreen, TheHeaderPanelAfterARun) {
  Install(StandardBin());
  Start("");
  ASSERT_EQ(ExitCode(), 0);
  std::vector<std::string> rows = Screen();
  ASSERT_GE(rows.size(), 11u);
  const std::string shade = "\u2592";
  // Each # stands for one shade character, which takes three bytes in UTF-8, so the patterns stay
  // readable and aligned in the source.
  auto picture = [&](const char* pattern) {
    std::string row;
    for (const char* p = pattern; *p; ++p) row += *p == '#' ? shade : std::string(1, *p);
    return row;
  };
  std::string version = plat::GetSystemVersion().Text;
  std::string separator = " ";
  for (int col = 2; col <= 79; ++col) {
    // Columns count from 1 and the version text ends at column 77. With five characters it starts
    // at 77 - 5 + 1 = 73 and fills 73 to 77; columns 78 and 79 are rule again.
    int start = 77 - static_cast<int>(version.size()) + 1;
    if (col >= start && col <= 77)
      separator += version[static_cast<size_t>(col - start)];
    else
      separator += "\u2500";
  }
  const std::vector<std::string> expected = {
      "                                Tarnix 2.03i OS2",
      "",
      "",
      picture("       #####  ###   ####   #   #  ###  #   #"),
      picture("         #   #   #  #   #  ##  #   #    # #"),
      picture("         #   #####  ####   # # #   #     #"),
      picture("         #   #   #  #  #   #  ##   #    # #") + "                 Errors          0",
      picture("         #   #   #  #   #  #   #  ###  #   #") + "                Warnings        0",
      "",
      "                       No updates, no errors, no warnings",
      separator,
  };
  // Both sides are trimmed, so blanks that fill up a row do not matter.
  for (size_t row = 0; row < expected.size(); ++row)
    EXPECT_EQ(Trimmed(rows[row]), Trimmed(expected[row])) << "row " << row + 1;
  // The message window below the panel.
  EXPECT_EQ(Trimmed(rows[11]), "No updates, no errors, no warnings");
}

TEST_F(TarnixScreen, CtrlCTypedAtTheTerminalEndsTheRunWith255) {
  Install(StandardBin());
  int fd = open(dir_.HostPath("TX/TARNIX.BIN").c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(flock(fd, LOCK_EX), 0);  // keeps tarnix waiting for its configuration
  Start("");
  sleep(2);
  // The key goes through the terminal, as if typed, and is not a signal sent to the process
  // directly.
  Tmux("send-keys -t " + session_ + " C-c");
  int code = ExitCode();
  // The lock is held until the exit code is in, so tarnix cannot have got past its wait by reading
  // the configuration.
  close(fd);
  std::string screen;
  for (const auto& row : Screen()) screen += row + "\n";
  EXPECT_EQ(code, 255) << screen;
  EXPECT_NE(screen.find("User requested abort"), std::string::npos) << screen;
}

}  // namespace
}  // namespace txtest
