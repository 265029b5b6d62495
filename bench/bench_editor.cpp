// nlsetup's editor on a configuration of 500 nodelist definitions and 1,000
// node entries: the time from the start of the program to its first drawn
// menu (the real program on a pseudo-terminal), and from a key to its
// redrawn screen (the editor in a screen session of its own, the key handed
// over and the time taken until the editor asks for the next one, its screen
// written out in between).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>

#include "config/configfile.h"
#include "platform/paths.h"
#include "setup/actions/setup_state.h"
#include "setup/editor/editor.h"
#include "setup/language/language.h"
#include "setup/screen/ui_keys.h"
#include "setup/screen/ui_prompts.h"
#include "setup/screen/ui_screen.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kDefinitions = 500;
constexpr int kNodeEntries = 1000;

std::string BinDirectory() { return fs::read_symlink("/proc/self/exe").parent_path().string(); }

// A program directory with nlsetup linked into it, its language file and a
// TARNIX.BIN of 500 definitions and 1,000 node entries, made by nlsetup
// itself from a text configuration. Drive C: is this directory.
class Tree {
 public:
  Tree() {
    char name[] = "/tmp/bench_editor.XXXXXX";
    if (!mkdtemp(name)) std::abort();
    root_ = name;
    fs::create_symlink(BinDirectory() + "/nlsetup", root_ + "/nlsetup");
    fs::copy_file(BinDirectory() + "/nlsetup.lng", root_ + "/nlsetup.lng");
    std::ofstream cfg(root_ + "/TARNIX.CFG");
    cfg << "COUNTRY 31\nLSTPATH C:\\NL\n";
    for (int i = 0; i < kDefinitions; ++i) cfg << "UPDATE Net_" << i << " NL" << i << " ND" << i << "\n";
    for (int i = 0; i < kNodeEntries; ++i)
      cfg << "PHONE 2:" << 200 + i / 100 << "/" << i % 100 + 1 << " 31-20-" << 100000 + i << "\n";
    cfg.close();
    setenv("TARNIX_DRIVE_C", root_.c_str(), 1);
    setenv("COMSPEC", "/bin/sh", 1);
    plat::ReloadDriveTable();
    std::string command = "cd '" + root_ + "' && ./nlsetup -CONFIG </dev/null >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0 || !fs::exists(root_ + "/TARNIX.BIN")) std::abort();
  }
  ~Tree() { fs::remove_all(root_); }
  const std::string& Root() const { return root_; }

 private:
  std::string root_;
};

Tree& TheTree() {
  static Tree tree;
  return tree;
}

// Reads the child's screen output until it holds the text; false after the
// time limit.
bool ReadUntil(int fd, const std::string& text, std::string& seen, int milliseconds) {
  auto end = Clock::now() + std::chrono::milliseconds(milliseconds);
  char buffer[8192];
  while (seen.find(text) == std::string::npos) {
    int left = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count());
    if (left <= 0) return false;
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, left) <= 0) return false;
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) return false;
    seen.append(buffer, static_cast<size_t>(n));
  }
  return true;
}

// The real program on a pseudo-terminal of 80 x 24, from fork to the status
// line of the menu bar on its screen (the last thing the first menu draws).
void BM_StartupToFirstDrawnMenu(benchmark::State& state) {
  const Tree& tree = TheTree();
  for (auto _ : state) {
    winsize size{24, 80, 0, 0};
    int master = -1;
    auto start = Clock::now();
    pid_t pid = forkpty(&master, nullptr, nullptr, &size);
    if (pid == 0) {
      if (chdir(tree.Root().c_str()) != 0) _exit(127);
      setenv("TERM", "xterm", 1);
      setenv("LANG", "C.UTF-8", 1);
      execl("./nlsetup", "./nlsetup", static_cast<char*>(nullptr));
      _exit(127);
    }
    std::string seen;
    bool drawn = ReadUntil(master, "Alt-X=leave", seen, 5000);
    auto drawnAt = Clock::now();
    state.SetIterationTime(std::chrono::duration<double>(drawnAt - start).count());
    if (!drawn) {
      std::fprintf(stderr, "%s\n", seen.c_str());
      state.SkipWithError("the menu was not drawn");
    }
    // Alt-X; nothing was changed, so the program ends at once.
    (void)!write(master, "\x1bx", 2);
    std::string rest;
    ReadUntil(master, "\x01", rest, 300);  // drain what it writes as it ends
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == 0) {
      kill(pid, SIGTERM);
      waitpid(pid, &status, 0);
    }
    close(master);
  }
}
BENCHMARK(BM_StartupToFirstDrawnMenu)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

// The editor in a thread of its own; its keys handed over one by one.
class EditorThread {
 public:
  EditorThread() {
    TheTree();
    tx::LoadLanguageFile("C:\\NLSETUP.LNG");
    state_.ProgramDirectory = "C:\\";
    state_.BinPath = "C:\\TARNIX.BIN";
    tx::SetNewConfigurationDefaults(state_.Config);
    bool changed = false;
    if (!tx::ReadBinaryConfiguration(state_.BinPath, state_.Config, prompts_, changed)) std::abort();
    if (state_.Config.Blocks.NodelistTable.size() != kDefinitions || state_.Config.Overrides.size() != kNodeEntries)
      std::abort();
    instance = this;
    thread_ = std::thread([this] {
      setenv("LINES", "24", 1);
      setenv("COLUMNS", "80", 1);
      out_ = std::fopen("/dev/null", "w");
      in_ = std::fopen("/dev/null", "r");
      tx::ui::StartScreenOn(out_, in_, "xterm");
      tx::ui::SetKeySource(&Source);
      tx::RunEditor(state_, prompts_);
      tx::ui::SetKeySource(nullptr);
      tx::ui::StopScreen();
      std::fclose(out_);
      std::fclose(in_);
    });
    Wait();  // the first menu is drawn
  }

  ~EditorThread() {
    Press(tx::ui::AltKey('x'), false);
    // A changed configuration is not asked about here: the editor returns.
    thread_.join();
    instance = nullptr;
  }

  // Hands over a key and waits until the editor asks for the next one.
  void Press(int key, bool wait = true) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      key_ = key;
      asked_ = false;
    }
    changed_.notify_all();
    if (wait) Wait();
  }

 private:
  static int Source() { return instance->Next(); }

  int Next() {
    std::unique_lock<std::mutex> lock(mutex_);
    asked_ = true;
    changed_.notify_all();
    changed_.wait(lock, [this] { return key_ != tx::ui::kKeyNone; });
    int key = key_;
    key_ = tx::ui::kKeyNone;
    return key;
  }

  void Wait() {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return asked_; });
  }

  static inline EditorThread* instance = nullptr;
  tx::SetupState state_;
  tx::ui::SetupPrompts prompts_;
  std::FILE* out_ = nullptr;
  std::FILE* in_ = nullptr;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable changed_;
  int key_ = tx::ui::kKeyNone;
  bool asked_ = false;
};

using tx::ui::kKeyDown;
using tx::ui::kKeyEnter;
using tx::ui::kKeyEsc;
using tx::ui::kKeyHome;
using tx::ui::kKeyLeft;
using tx::ui::kKeyPageDown;
using tx::ui::kKeyRight;

void OpenTablesMenuItem(EditorThread& editor, int item) {
  editor.Press(kKeyRight);
  editor.Press(kKeyRight);
  editor.Press(kKeyEnter);
  for (int i = 0; i < item; ++i) editor.Press(kKeyDown);
  editor.Press(kKeyEnter);
}

// Cursor down through the 500 definitions, back to the top at the end.
void BM_KeyDownInTheDefinitions(benchmark::State& state) {
  EditorThread editor;
  OpenTablesMenuItem(editor, 2);
  int position = 0;
  for (auto _ : state) {
    if (++position == kDefinitions) {
      position = 0;
      editor.Press(kKeyHome);
    } else {
      editor.Press(kKeyDown);
    }
  }
}
BENCHMARK(BM_KeyDownInTheDefinitions)->Unit(benchmark::kMicrosecond);

// Page down through the 1,000 node entries.
void BM_PageDownInTheNodeEntries(benchmark::State& state) {
  EditorThread editor;
  OpenTablesMenuItem(editor, 6);
  int pages = 0;
  for (auto _ : state) {
    if (++pages == kNodeEntries / 17) {
      pages = 0;
      editor.Press(kKeyHome);
    } else {
      editor.Press(kKeyPageDown);
    }
  }
}
BENCHMARK(BM_PageDownInTheNodeEntries)->Unit(benchmark::kMicrosecond);

// Enter opens the definition under the cursor, Esc puts it back by the
// list's rule among the 500 (one key each).
void BM_OpenAndCloseADefinition(benchmark::State& state) {
  EditorThread editor;
  OpenTablesMenuItem(editor, 2);
  for (int i = 0; i < 250; ++i) editor.Press(kKeyDown);
  bool open = false;
  for (auto _ : state) {
    editor.Press(open ? kKeyEsc : kKeyEnter);
    open = !open;
  }
  if (open) editor.Press(kKeyEsc);
}
BENCHMARK(BM_OpenAndCloseADefinition)->Unit(benchmark::kMicrosecond);

// Left and Right on the menu bar with a pull-down open: one menu closes,
// the next opens.
void BM_NextMenuOnTheBar(benchmark::State& state) {
  EditorThread editor;
  editor.Press(kKeyEnter);
  bool right = true;
  for (auto _ : state) {
    editor.Press(right ? kKeyRight : kKeyLeft);
    right = !right;
  }
}
BENCHMARK(BM_NextMenuOnTheBar)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
