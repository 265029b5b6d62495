// The text screen.
//
// On a terminal the screen is drawn with ANSI escape sequences and kept in a
// shadow copy (character and attribute of every cell), so that it can be
// drawn again after a child program wrote over it, and so that a message
// window narrower than the screen can scroll without disturbing what stands
// beside it. A window over the full width scrolls in the terminal's scroll
// region. Every character goes out as its code page 437 glyph: control
// characters in a text (a name from a nodelist, say) are shown, never sent to
// the terminal to act on.
//
// Without a terminal on standard output only WriteText has an effect: its
// text goes to standard output as it stands, converted to UTF-8. Write errors
// are ignored, and SIGPIPE is ignored so that a closed pipe cannot end the
// run.
//
// Between console::Restore and console::Resume the terminal belongs to
// someone else: drawing goes into the shadow only, and WriteText writes plain
// lines where the terminal's cursor is (so lines written at exit are seen).
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/console_internal.h"
#include "platform/cp437.h"

namespace plat {

namespace {

constexpr int kMaxWidth = 512, kMaxHeight = 256;  // bounds the shadow copy
constexpr int kSavedCursors = 32;

struct Cell {
  uint8_t ch = ' ';
  uint8_t attr = 0x07;
};

struct Screen {
  bool initialized = false;
  bool terminal = false;
  bool owned = true;  // false while a child program has the terminal
  int width = 80, height = 25;
  std::vector<Cell> cells;
  int top = 1, left = 1, bottom = 25, right = 80;  // the message window
  int row = 1, col = 1;                            // its cursor; col = right + 1: wrap pending
  uint8_t attribute = 0x07;
  bool cursorVisible = true;
  std::vector<std::pair<int, int>> saved;
  // What the terminal is known to show; 0 / -1 = not known.
  int termRow = 0, termCol = 0, termAttr = -1;
  int regionTop = 0, regionBottom = 0;
  std::string out;
};

Screen& State() {
  static Screen screen;
  return screen;
}

void WriteAll(std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}

void Flush(Screen& s) {
  WriteAll(s.out);
  s.out.clear();
}

bool Drawing(const Screen& s) { return s.terminal && s.owned; }

// DOS colour numbers to ANSI: blue and red, cyan and yellow change places.
constexpr int kAnsiColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

void SetColour(Screen& s, uint8_t attr) {
  if (s.termAttr == attr) return;
  int fg = attr & 0x0F, bg = attr >> 4;
  s.out += "\x1b[0;";
  s.out += std::to_string((fg & 8 ? 90 : 30) + kAnsiColour[fg & 7]);
  s.out += ';';
  s.out += std::to_string((bg & 8 ? 100 : 40) + kAnsiColour[bg & 7]);
  s.out += 'm';
  s.termAttr = attr;
}

void MoveTo(Screen& s, int row, int col) {
  if (s.termRow == row && s.termCol == col) return;
  s.out += "\x1b[" + std::to_string(row) + ';' + std::to_string(col) + 'H';
  s.termRow = row;
  s.termCol = col;
}

Cell& At(Screen& s, int row, int col) { return s.cells[static_cast<size_t>((row - 1) * s.width + (col - 1))]; }

void Emit(Screen& s, int row, int col) {
  const Cell& cell = At(s, row, col);
  MoveTo(s, row, col);
  SetColour(s, cell.attr);
  detail::AppendCp437(s.out, cell.ch, true);
  // Past the last column the terminal's own wrap rules apply: position anew.
  if (++s.termCol > s.width) s.termRow = 0;
}

void Put(Screen& s, int row, int col, uint8_t ch, uint8_t attr) {
  if (row < 1 || row > s.height || col < 1 || col > s.width) return;
  At(s, row, col) = Cell{ch, attr};
  if (Drawing(s)) Emit(s, row, col);
}

// Leaves the terminal's cursor where the window's cursor is.
void Park(Screen& s) {
  if (!Drawing(s)) return;
  MoveTo(s, std::clamp(s.row, 1, s.height), std::clamp(s.col, 1, s.width));
}

void Redraw(Screen& s, int top, int left, int bottom, int right) {
  for (int r = top; r <= bottom; ++r)
    for (int c = left; c <= right; ++c) Emit(s, r, c);
}

void Fill(Screen& s, int top, int left, int bottom, int right, uint8_t attr) {
  top = std::max(top, 1);
  left = std::max(left, 1);
  bottom = std::min(bottom, s.height);
  right = std::min(right, s.width);
  for (int r = top; r <= bottom; ++r)
    for (int c = left; c <= right; ++c) Put(s, r, c, ' ', attr);
}

void ScrollWindow(Screen& s) {
  for (int r = s.top; r < s.bottom; ++r)
    for (int c = s.left; c <= s.right; ++c) At(s, r, c) = At(s, r + 1, c);
  for (int c = s.left; c <= s.right; ++c) At(s, s.bottom, c) = Cell{' ', s.attribute};
  if (!Drawing(s)) return;
  if (s.left == 1 && s.right == s.width) {
    if (s.regionTop != s.top || s.regionBottom != s.bottom) {
      s.out += "\x1b[" + std::to_string(s.top) + ';' + std::to_string(s.bottom) + 'r';
      s.regionTop = s.top;
      s.regionBottom = s.bottom;
      s.termRow = 0;  // setting the region homes the cursor
    }
    MoveTo(s, s.bottom, 1);
    s.out += "\x1b" "D";  // index: at the bottom margin the region scrolls
    Redraw(s, s.bottom, 1, s.bottom, s.width);
  } else {
    Redraw(s, s.top, s.left, s.bottom, s.right);
  }
}

void NewLine(Screen& s) {
  s.col = s.left;
  if (s.row < s.bottom)
    ++s.row;
  else
    ScrollWindow(s);
}

void PutText(Screen& s, uint8_t ch) {
  if (s.col > s.right) NewLine(s);
  Put(s, s.row, s.col, ch, s.attribute);
  ++s.col;
}

void WriteWindowText(Screen& s, std::string_view text) {
  for (char c : text) {
    auto b = static_cast<uint8_t>(c);
    switch (b) {
      case '\n':
        NewLine(s);
        break;
      case '\r':
        s.col = s.left;
        break;
      case '\b':
        if (s.col > s.left) --s.col;
        break;
      case '\a':
        break;
      case '\t':
        do PutText(s, ' ');
        while ((s.col - s.left) % 8 != 0 && s.col <= s.right);
        break;
      default:
        PutText(s, b);
    }
  }
}

void Size(Screen& s) {
  int width = 80, height = 25;
  winsize ws{};
  if (s.terminal && ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0) {
    width = std::min<int>(ws.ws_col, kMaxWidth);
    height = std::min<int>(ws.ws_row, kMaxHeight);
  }
  if (width == s.width && height == s.height && !s.cells.empty()) return;
  s.width = width;
  s.height = height;
  s.cells.assign(static_cast<size_t>(width * height), Cell{});
  s.top = s.left = 1;
  s.bottom = height;
  s.right = width;
  s.row = s.col = 1;
}

Screen& Ready() {
  Screen& s = State();
  if (!s.initialized) console::Init();
  return s;
}

void RestoreAtExit() { console::Restore(); }

}  // namespace

namespace detail {

void EnsureRestoreAtExit() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  State();  // built before the handler is registered, so destroyed after it ran
  atexit(RestoreAtExit);
}

void ScreenRelease() {
  Screen& s = State();
  if (!s.terminal || !s.owned) return;
  s.out += "\x1b[0m\x1b[r\x1b[?25h";
  s.termRow = 0;
  s.regionTop = s.regionBottom = 0;
  Park(s);
  Flush(s);
  s.owned = false;
}

void ScreenRetake() {
  Screen& s = State();
  if (!s.terminal || s.owned) return;
  s.owned = true;
  s.termRow = 0;
  s.termAttr = -1;
  s.regionTop = s.regionBottom = 0;
  if (!s.cursorVisible) s.out += "\x1b[?25l";
  Redraw(s, 1, 1, s.height, s.width);
  Park(s);
  Flush(s);
}

}  // namespace detail

namespace console {

void Init() {
  Screen& s = State();
  if (!s.initialized) {
    signal(SIGPIPE, SIG_IGN);
    s.initialized = true;
  }
  s.terminal = isatty(STDOUT_FILENO) != 0;
  Size(s);
  if (s.terminal) detail::EnsureRestoreAtExit();
}

bool IsTerminal() { return Ready().terminal; }
int Width() { return Ready().width; }
int Height() { return Ready().height; }

void WriteAt(int row, int col, std::string_view text, uint8_t attribute) {
  Screen& s = Ready();
  if (!s.terminal) return;
  for (size_t i = 0; i < text.size(); ++i)
    Put(s, row, col + static_cast<int>(i), static_cast<uint8_t>(text[i]), attribute);
  Park(s);
  Flush(s);
}

void ClearArea(int top, int left, int bottom, int right, uint8_t attribute) {
  Screen& s = Ready();
  if (!s.terminal) return;
  Fill(s, top, left, bottom, right, attribute);
  Park(s);
  Flush(s);
}

void ClearScreen(uint8_t attribute) {
  Screen& s = Ready();
  if (!s.terminal) return;
  Fill(s, 1, 1, s.height, s.width, attribute);
  s.row = s.top;
  s.col = s.left;
  Park(s);
  Flush(s);
}

void SetWindow(int top, int left, int bottom, int right) {
  Screen& s = Ready();
  top = std::max(top, 1);
  left = std::max(left, 1);
  bottom = std::min(bottom, s.height);
  right = std::min(right, s.width);
  if (top > bottom || left > right) return;
  s.top = top;
  s.left = left;
  s.bottom = bottom;
  s.right = right;
  s.row = top;
  s.col = left;
  Park(s);
  Flush(s);
}

void ClearWindow() {
  Screen& s = Ready();
  if (!s.terminal) return;
  Fill(s, s.top, s.left, s.bottom, s.right, s.attribute);
  s.row = s.top;
  s.col = s.left;
  Park(s);
  Flush(s);
}

void SetAttribute(uint8_t attribute) { Ready().attribute = attribute; }
uint8_t Attribute() { return Ready().attribute; }

void WriteText(std::string_view text) {
  Screen& s = Ready();
  if (!s.terminal) {
    WriteAll(FromCodePage(VisibleControls(text)));
    return;
  }
  WriteWindowText(s, text);
  if (!s.owned) s.out = FromCodePage(VisibleControls(text));
  Park(s);
  Flush(s);
}

void ShowCursor(bool visible) {
  Screen& s = Ready();
  s.cursorVisible = visible;
  if (!Drawing(s)) return;
  s.out += visible ? "\x1b[?25h" : "\x1b[?25l";
  Flush(s);
}

void SaveCursor() {
  Screen& s = Ready();
  if (static_cast<int>(s.saved.size()) < kSavedCursors) s.saved.emplace_back(s.row, s.col);
}

void RestoreCursor() {
  Screen& s = Ready();
  if (s.saved.empty()) return;
  s.row = std::clamp(s.saved.back().first, 1, s.height);
  s.col = std::clamp(s.saved.back().second, 1, s.width + 1);
  s.saved.pop_back();
  Park(s);
  Flush(s);
}

}  // namespace console

}  // namespace plat
