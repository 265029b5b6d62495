/*
 * Checks console output and keyboard input in two settings: with standard output sent to a file or
 * pipe, and in a forked child that has a pseudo terminal. CaptureStdout swaps the descriptor
 * around a piece of code and returns what was written, while RunOnPty collects the child's
 * terminal output and its exit status. The console keeps its state for the whole process, so Init
 * has to run again after each change of standard output. Code in the child reports through its
 * exit code, since a failed EXPECT there would not reach the parent. The key decoding tests need
 * no terminal and pass bytes straight to the decoder.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/key_decode.h"
#include "tests/support/scratch.h"

namespace {

using plat::console::FromCodePage;

TEST(CodePage, BoxShadeAndBlockCharactersBecomeUnicode) {
  EXPECT_EQ(FromCodePage("\xC4"), "\u2500");
  EXPECT_EQ(FromCodePage("\xB1"), "\u2592");
  EXPECT_EQ(FromCodePage("\xB2"), "\u2593");
  EXPECT_EQ(FromCodePage("\xFE"), "\u25A0");
  EXPECT_EQ(FromCodePage("\xFA"), "\u00B7");
  EXPECT_EQ(FromCodePage("\xCD"), "\u2550");
  EXPECT_EQ(FromCodePage("\xC9\xBB\xC8\xBC"), "\u2554\u2557\u255A\u255D");
  EXPECT_EQ(FromCodePage("\x80\x81\xE1\xFF"), "\u00C7\u00FC\u00DF\u00A0");
  // Escape and other control characters pass through this conversion, so making them visible is a
  // separate step.
  EXPECT_EQ(FromCodePage("plain ASCII\r\n\t\x1b"), "plain ASCII\r\n\t\x1b") << "below 0x80 unchanged";
}

TEST(CodePage, EveryHighByteIsOneWellFormedCharacter) {
  for (int b = 0x80; b <= 0xFF; ++b) {
    std::string utf8 = FromCodePage(std::string(1, static_cast<char>(b)));
    ASSERT_GE(utf8.size(), 2u) << b;
    ASSERT_LE(utf8.size(), 3u) << b;
    auto lead = static_cast<unsigned char>(utf8[0]);
    // A lead byte of the form 110xxxxx announces two bytes and 1110xxxx three; anything else gives
    // 0 and fails. The bytes after it have to look like 10xxxxxx.
    EXPECT_EQ(lead >> 5 == 6 ? 2u : lead >> 4 == 14 ? 3u : 0u, utf8.size()) << b;
    for (size_t i = 1; i < utf8.size(); ++i) EXPECT_EQ(static_cast<unsigned char>(utf8[i]) >> 6, 2) << b;
  }
}

// Runs `body` with standard output sent to a file and returns what reached it.
std::string CaptureStdout(const std::function<void()>& body) {
  txtest::ScratchDir scratch(false);
  std::string path = scratch.HostPath("stdout.txt");
  // Text still in the buffer belongs to the old output and would otherwise end up in the file.
  fflush(stdout);
  int saved = dup(STDOUT_FILENO);
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  dup2(fd, STDOUT_FILENO);
  close(fd);
  body();
  // Must come before the descriptor is put back, or buffered text from body would miss the file.
  // That includes messages of an EXPECT that fails inside body.
  fflush(stdout);
  dup2(saved, STDOUT_FILENO);
  close(saved);
  // The console last looked at a file, so it has to detect the real output again for the tests
  // that follow.
  plat::console::Init();
  return txtest::ReadHostFile(path);
}

TEST(PlainConsole, TextReachesStandardOutputUnchangedButForTheCodePage) {
  std::string out = CaptureStdout([] {
    plat::console::Init();
    EXPECT_FALSE(plat::console::IsTerminal());
    // Without a terminal to ask, the size is a fixed 80 by 25.
    EXPECT_EQ(plat::console::Width(), 80);
    EXPECT_EQ(plat::console::Height(), 25);
    // Windows, positions, clearing and the cursor mean nothing in a file. None of these calls, nor
    // the ones after the texts, may leave a byte in the output.
    plat::console::SetWindow(12, 1, 23, 80);
    plat::console::WriteAt(1, 2, "panel", 0x07);
    plat::console::ClearArea(1, 1, 11, 80, 0x07);
    plat::console::ClearScreen(0x07);
    plat::console::ShowCursor(false);
    plat::console::WriteText("Compiling NODELIST.123\n");
    plat::console::WriteText("\xC4\xC4 done \xFE\r\n");
    plat::console::ClearWindow();
    plat::console::SaveCursor();
    plat::console::RestoreCursor();
  });
  EXPECT_EQ(out, "Compiling NODELIST.123\n\u2500\u2500 done \u25A0\r\n");
}

TEST(PlainConsole, NoKeyWithoutATerminal) {
  // On a real terminal PollKey could return a key that someone has typed.
  if (isatty(STDIN_FILENO)) GTEST_SKIP() << "standard input is a terminal here";
  EXPECT_EQ(plat::console::PollKey(), -1);
}

TEST(PlainConsole, ClosedPipeDoesNotEndTheProgram) {
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  // With the reading end closed, a write fails with EPIPE and raises SIGPIPE, whose default action
  // ends the process.
  close(pipeFds[0]);
  fflush(stdout);
  int saved = dup(STDOUT_FILENO);
  dup2(pipeFds[1], STDOUT_FILENO);
  close(pipeFds[1]);
  plat::console::Init();
  plat::console::WriteText("nobody reads this\n");
  dup2(saved, STDOUT_FILENO);
  close(saved);
  plat::console::Init();
  SUCCEED() << "still running after EPIPE";
}

// A child process on a pseudo terminal of 80 x 24: `body` runs there as the
// foreground job with standard input and output the terminal, and ends with
// exit() so that the exit-time restore runs. `keys` are typed once the child
// has written "READY". Returns what the child wrote and its exit status.
struct PtyRun {
  std::string output;
  // Stays -1 when no pseudo terminal could be set up, so it cannot be taken for an exit code.
  int status = -1;
};

PtyRun RunOnPty(const std::function<int()>& body, const std::string& keys = {}) {
  PtyRun run;
  // O_NOCTTY keeps this terminal from becoming the controlling terminal of the test program
  // itself.
  int master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return run;
  std::string slaveName = ptsname(master);
  // The child gets a copy of the buffer and flushes it in exit(), so text left here would show up
  // in the child's output.
  fflush(stdout);
  pid_t pid = fork();
  if (pid == 0) {
    close(master);
    // A process can only take a controlling terminal as leader of a session without one. Without
    // this, Ctrl-C typed at the master would not act as a signal for the child.
    setsid();
    int slave = open(slaveName.c_str(), O_RDWR);  // becomes the controlling terminal
    winsize ws{};
    ws.ws_row = 24;
    ws.ws_col = 80;
    // The size has to be set before Init, since a new pseudo terminal has no useful size of its
    // own.
    ioctl(slave, TIOCSWINSZ, &ws);
    dup2(slave, STDIN_FILENO);
    dup2(slave, STDOUT_FILENO);
    close(slave);
    plat::console::Init();  // the state came along from the parent: detect anew
    exit(body());
  }
  bool typed = keys.empty();
  for (;;) {
    pollfd fd{master, POLLIN, 0};
    // A child that is silent for 20 seconds ends the loop instead of blocking the test run.
    if (poll(&fd, 1, 20000) <= 0) break;
    char buffer[4096];
    ssize_t n = read(master, buffer, sizeof buffer);
    if (n <= 0) break;  // EIO once the child is gone
    run.output.append(buffer, static_cast<size_t>(n));
    // The search covers all the output so far, because READY may arrive split over two reads. Keys
    // typed earlier would meet a terminal that is not yet in raw mode.
    if (!typed && run.output.find("READY") != std::string::npos)
      typed = write(master, keys.data(), keys.size()) == static_cast<ssize_t>(keys.size());
  }
  // Closing the master hangs up the terminal, which by default ends a child that is still running,
  // so it comes before the wait.
  close(master);
  int status = 0;
  waitpid(pid, &status, 0);
  // Death by a signal is reported as a shell does it: SIGINT, number 2, gives 130.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return run;
}

size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(TerminalConsole, WriteAtPositionsColoursAndConverts) {
  PtyRun run = RunOnPty([] {
    if (!plat::console::IsTerminal() || plat::console::Width() != 80 || plat::console::Height() != 24) return 10;
    // The low four bits of the attribute are the foreground and the high four the background: 0x1E
    // is colour 14 on colour 1. Red and blue change places between these numbers and the
    // terminal's, so blue 1 becomes 44, and colour 14 becomes bright 93.
    plat::console::WriteAt(3, 5, "\xB1\xB1 Tarnix", 0x1E);
    return 0;
  });
  ASSERT_EQ(run.status, 0) << run.output;
  // Row 3, column 5; yellow (bright brown) on blue; the shade as UTF-8.
  EXPECT_NE(run.output.find("\x1b[3;5H"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("\x1b[0;93;44m\u2592\u2592 Tarnix"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("\x1b[r"), std::string::npos) << "scroll region cleared at exit";
  EXPECT_NE(run.output.find("\x1b[?25h"), std::string::npos) << "cursor shown at exit";
}

TEST(TerminalConsole, ColoursOfTheAttributeTable) {
  PtyRun run = RunOnPty([] {
    plat::console::WriteAt(1, 1, "a", 0x03);  // cyan on black
    plat::console::WriteAt(1, 2, "b", 0x71);  // blue on light grey
    plat::console::WriteAt(1, 3, "c", 0x08);  // dark grey
    // The top bit of the background selects a bright colour, sent as 101, and not blinking.
    plat::console::WriteAt(1, 4, "d", 0xC4);  // red on bright red
    return 0;
  });
  ASSERT_EQ(run.status, 0);
  EXPECT_NE(run.output.find("\x1b[0;36;40ma"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("\x1b[0;34;47mb"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("\x1b[0;90;40mc"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("\x1b[0;31;101md"), std::string::npos) << run.output;
}

TEST(TerminalConsole, ControlCharactersAreShownNotSent) {
  PtyRun run = RunOnPty([] {
    // Both texts hold complete terminal commands, one that sets a title and one that clears the
    // screen. The escape has to come out as an arrow and the bell as a dot, which leaves the rest
    // as plain text.
    plat::console::WriteAt(1, 1, "A\x1b]0;evil\x07Z", 0x07);
    plat::console::WriteText("B\x1b[2JC\n");
    return 0;
  });
  ASSERT_EQ(run.status, 0);
  EXPECT_EQ(run.output.find("\x1b]0;"), std::string::npos) << "an escape in a text must not reach the terminal";
  EXPECT_EQ(run.output.find("\x1b[2J"), std::string::npos);
  EXPECT_NE(run.output.find("A\u2190]0;evil\u2022Z"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("B\u2190[2JC"), std::string::npos) << run.output;
}

TEST(TerminalConsole, FullWidthWindowScrollsInItsRegion) {
  PtyRun run = RunOnPty([] {
    // With only two rows, three lines have to scroll.
    plat::console::SetWindow(12, 1, 13, 80);
    plat::console::SetAttribute(0x07);
    plat::console::ClearWindow();
    plat::console::WriteText("one\ntwo\nthree\n");
    return 0;
  });
  ASSERT_EQ(run.status, 0);
  EXPECT_NE(run.output.find("\x1b[12;13r"), std::string::npos) << "scroll region of the window's rows";
  // ESC D moves down a row and scrolls the region when at its bottom. The literal is split because
  // D is a hex digit and would be read as part of the \x escape.
  EXPECT_NE(run.output.find("\x1b[13;1H\x1b" "D"), std::string::npos) << "index at the bottom row";
  EXPECT_NE(run.output.find("three"), std::string::npos);
}

TEST(TerminalConsole, NarrowWindowWrapsAtItsRightEdge) {
  PtyRun run = RunOnPty([] {
    plat::console::SetWindow(5, 10, 6, 14);
    plat::console::WriteText("abcdefgh\n");
    return 0;
  });
  ASSERT_EQ(run.status, 0);
  // Five columns from column 10: "abcde" on row 5, "fgh" from column 10 of row 6.
  EXPECT_NE(run.output.find("\x1b[5;10H"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("abcde"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("\x1b[6;10Hfgh"), std::string::npos) << run.output;
  // A scroll region takes in whole rows, so it would also move what stands left and right of the
  // window.
  EXPECT_EQ(run.output.find("\x1b[5;6r"), std::string::npos) << "a narrow window is not scrolled by region";
}

TEST(TerminalConsole, ScreenIsDrawnAgainAfterAChildProgram) {
  PtyRun run = RunOnPty([] {
    plat::console::WriteAt(2, 2, "PANELTEXT", 0x07);
    plat::console::Restore();
    plat::console::WriteAt(2, 2, "WHILEAWAY", 0x07);  // kept for the redraw, not drawn
    plat::console::Resume();
    return 0;
  });
  ASSERT_EQ(run.status, 0);
  // The later text took the same cells before the redraw, so the first one must not be drawn
  // again.
  EXPECT_EQ(Count(run.output, "PANELTEXT"), 1u);
  EXPECT_EQ(Count(run.output, "WHILEAWAY"), 1u) << "drawn once, by the redraw";
  // The scroll region is reset when the terminal is handed over, so text found after that was not
  // written ahead of Restore.
  EXPECT_LT(run.output.find("\x1b[r"), run.output.find("WHILEAWAY"));
}

TEST(TerminalConsole, CtrlCIsAKeyAndExtendedKeysComeAsTwo) {
  PtyRun run = RunOnPty(
      [] {
        // The first call switches to raw mode, so it has to come before READY. In the normal mode
        // Ctrl-C would become a signal and the other keys would wait for Enter.
        if (plat::console::PollKey() != -1) return 19;  // enters raw mode
        plat::console::WriteText("READY\n");
        int keys[5] = {-1, -1, -1, -1, -1};
        int got = 0;
        // Waits about ten seconds at most, less than the parent's limit, so a missing key ends in
        // the exit code 20 + got.
        for (int i = 0; i < 10000 && got < 5; ++i) {
          int k = plat::console::PollKey();
          if (k >= 0)
            keys[got++] = k;
          else
            usleep(1000);
        }
        if (got != 5) return 20 + got;
        if (keys[0] != 3) return 30;
        // An extended key comes as 0 and then its scan code; 0x48 is the up arrow.
        if (keys[1] != 0 || keys[2] != 0x48) return 31;
        if (keys[3] != 'x') return 32;
        // The terminal's Backspace sends 0x7F, which is turned into 8.
        if (keys[4] != 8) return 33;
        return 0;
      },
      "\x03\x1b[Ax\x7f");
  EXPECT_EQ(run.status, 0) << "a Ctrl-C signal would have ended the child with 130";
}

TEST(TerminalConsole, RestoreGivesTheTerminalItsModeBack) {
  PtyRun run = RunOnPty([] {
    termios before{};
    tcgetattr(STDIN_FILENO, &before);
    // Called for its side effect of entering raw mode; the key does not matter.
    plat::console::PollKey();
    termios raw{};
    tcgetattr(STDIN_FILENO, &raw);
    if (raw.c_lflag & (ICANON | ECHO | ISIG)) return 40;
    plat::console::Restore();
    termios after{};
    tcgetattr(STDIN_FILENO, &after);
    // Compared with the mode read before the first poll, since the terminal may have had settings
    // other than the defaults.
    if (after.c_lflag != before.c_lflag || after.c_iflag != before.c_iflag) return 41;
    plat::console::Resume();
    tcgetattr(STDIN_FILENO, &raw);
    if (raw.c_lflag & (ICANON | ECHO | ISIG)) return 42;
    return 0;  // exit() restores once more
  });
  EXPECT_EQ(run.status, 0);
}

}  // namespace

namespace {

std::vector<int> Decode(std::string_view bytes) {
  int keys[64];
  // The decoder returns the number of codes it wrote, so only that part of the array is read.
  size_t n = plat::detail::DecodeKeys(bytes, keys, 64);
  return std::vector<int>(keys, keys + n);
}

TEST(KeyDecoding, TerminalSequencesBecomeScanCodes) {
  using Keys = std::vector<int>;
  EXPECT_EQ(Decode("\x03"), Keys{3});
  EXPECT_EQ(Decode("ab\r"), (Keys{'a', 'b', '\r'}));
  EXPECT_EQ(Decode("\x1b[A\x1b[B\x1b[C\x1b[D"), (Keys{0, 0x48, 0, 0x50, 0, 0x4D, 0, 0x4B}));
  // F1 comes in the short ESC O form and F5 and F12 in the numbered form; all three end up as 0
  // and a scan code.
  EXPECT_EQ(Decode("\x1bOP\x1b[15~\x1b[24~"), (Keys{0, 0x3B, 0, 0x3F, 0, 0x86}));
  EXPECT_EQ(Decode("\x1b[5~\x1b[6~\x1b[3~"), (Keys{0, 0x49, 0, 0x51, 0, 0x53}));
  EXPECT_EQ(Decode("\x1b"), Keys{27}) << "the Esc key alone";
  EXPECT_EQ(Decode("\x1bx"), (Keys{27, 'x'}));
  // If only the known part were dropped, the rest of the sequence would come through as typed
  // characters.
  EXPECT_EQ(Decode("\x1b[1;5Az"), Keys{'z'}) << "an unknown sequence is dropped whole";
  EXPECT_EQ(Decode("\x1b[12"), Keys{}) << "cut off at the end of the read";
  EXPECT_EQ(Decode("\x7f"), Keys{8});
}

TEST(KeyDecoding, NeverWritesBeyondTheCapacity) {
  int keys[3] = {-1, -1, -1};
  // Two arrow keys need four codes and there is room for two, so the second key is left out and
  // the third element keeps its -1.
  EXPECT_EQ(plat::detail::DecodeKeys("\x1b[A\x1b[B", keys, 2), 2u);
  EXPECT_EQ(keys[2], -1);
}

}  // namespace

TEST(PlainConsole, ControlCharactersFromOutsideInputAreShownNotSent) {
  const std::string hostile = "X\x1b]0;TITLE\x07\x1b[2J\x1b[31m,1,2\rZ\x7F\n";
  // A control character is shown as a caret and the character 0x40 above it, so 0x1B gives ^[, and
  // 0x7F gives ^?. Line feeds, tabs and a carriage return in front of a line feed stay, but a lone
  // carriage return becomes ^M because it would let text overwrite its own line.
  EXPECT_EQ(plat::console::VisibleControls(hostile), "X^[]0;TITLE^G^[[2J^[[31m,1,2^MZ^?\n");
  EXPECT_EQ(plat::console::VisibleControls("tab\tkept\r\n"), "tab\tkept\r\n");
  std::string out = CaptureStdout([&] {
    plat::console::Init();
    // The same holds when the output is a file, since its contents may later be shown on a
    // terminal.
    plat::console::WriteText(hostile);
  });
  EXPECT_EQ(out.find('\x1b'), std::string::npos) << out;
  EXPECT_EQ(out.find('\x07'), std::string::npos) << out;
}
