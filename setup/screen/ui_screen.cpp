// The ncurses session behind nlsetup's windows and dialogs.
//
// Everything is drawn on the standard screen; a window saves the area it
// covers into an off-screen copy and puts it back when it closes, so windows
// nest to any depth. Texts are code page 437: on a UTF-8 terminal they are
// shown as their Unicode glyphs, elsewhere the line and shade characters come
// from the terminal's line-drawing set and other non-ASCII characters as "?".
#include "setup/screen/ui_screen.h"

#if TX_CURSES_WIDE
#define NCURSES_WIDECHAR 1
#endif
#include <curses.h>

#include <clocale>
#include <cstdint>
#include <map>
#include <string>

#include "platform/console.h"
#include "setup/screen/ui_keys.h"

namespace tx::ui {

namespace {

SCREEN* session = nullptr;
bool utf8 = false;
bool colours = false;
std::map<uint8_t, short> pairs;  // DOS attribute -> colour pair

// The colour attributes of the system's attribute table, by style.
uint8_t Attribute(Style style) {
  switch (style) {
    case Style::Desktop: return 0x17;
    case Style::Bar: return 0x70;
    case Style::Status: return 0x30;
    case Style::Window: return 0x70;
    case Style::Title: return 0x71;
    case Style::Button: return 0x70;
    case Style::ButtonSelected: return 0x1E;
    case Style::Input: return 0x1F;
    case Style::Text: return 0x07;
  }
  return 0x07;
}

attr_t CursesAttribute(Style style) {
  if (!colours) {
    switch (style) {
      case Style::ButtonSelected:
      case Style::Input:
      case Style::Bar:
      case Style::Status: return A_REVERSE;
      case Style::Title: return A_BOLD;
      default: return A_NORMAL;
    }
  }
  static const short kCursesColour[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                         COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};
  uint8_t attr = Attribute(style);
  auto it = pairs.find(attr);
  if (it == pairs.end()) {
    short number = static_cast<short>(pairs.size() + 1);
    init_pair(number, kCursesColour[attr & 7], kCursesColour[(attr >> 4) & 7]);
    it = pairs.emplace(attr, number).first;
  }
  attr_t a = COLOR_PAIR(it->second);
  if (attr & 0x08) a |= A_BOLD;
  return a;
}

bool InsideScreen(int row, int col) { return row >= 0 && col >= 0 && row < LINES && col < COLS; }

void PutByte(uint8_t byte) {
  if (byte >= 0x20 && byte < 0x7F) {
    addch(byte);
    return;
  }
  if (utf8) {
    std::string glyph = plat::console::FromCodePage(std::string_view(reinterpret_cast<const char*>(&byte), 1));
    addstr(glyph.c_str());
    return;
  }
  switch (byte) {
    case 0xC4: addch(ACS_HLINE); break;
    case 0xB3: addch(ACS_VLINE); break;
    case 0xB0:
    case 0xB1:
    case 0xB2: addch(ACS_CKBOARD); break;
    default: addch('?');
  }
}

}  // namespace

bool TerminalPresent() { return plat::console::InputIsTerminal() && plat::console::OutputIsTerminal(); }

bool StartScreen() {
  if (session) return true;
  if (!TerminalPresent()) return false;
  const char* locale = std::setlocale(LC_ALL, "");
  std::string name = locale ? locale : "";
  utf8 = TX_CURSES_WIDE && (name.find("UTF-8") != std::string::npos || name.find("utf8") != std::string::npos ||
         name.find("UTF8") != std::string::npos || name.find("utf-8") != std::string::npos);
  // newterm instead of initscr: an unusable terminal type is an answer, not
  // the end of the program.
  session = newterm(nullptr, stdout, stdin);
  if (!session) return false;
  set_term(session);
  cbreak();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  set_escdelay(25);
  curs_set(0);
  colours = has_colors() && start_color() == OK;
  pairs.clear();
  return true;
}

void StopScreen() {
  if (!session) return;
  endwin();
  delscreen(session);
  session = nullptr;
}

bool Interactive() { return session != nullptr; }

int Rows() { return session ? LINES : 25; }
int Cols() { return session ? COLS : 80; }

void Put(int row, int col, std::string_view text, Style style) {
  if (!session || row < 0 || row >= LINES) return;
  attrset(CursesAttribute(style));
  for (size_t i = 0; i < text.size(); ++i) {
    int c = col + static_cast<int>(i);
    if (c >= COLS) break;
    if (c < 0) continue;
    move(row, c);
    PutByte(static_cast<uint8_t>(text[i]));
  }
}

void PutGlyph(int row, int col, Glyph glyph, int count, Style style) {
  if (!session) return;
  attrset(CursesAttribute(style));
  for (int i = 0; i < count; ++i) {
    if (!InsideScreen(row, col + i)) continue;
    move(row, col + i);
    switch (glyph) {
      case Glyph::HLine: addch(ACS_HLINE); break;
      case Glyph::Shade: addch(ACS_CKBOARD); break;
      case Glyph::DarkShade:
        if (utf8)
          addstr("\u2593");
        else
          addch(ACS_BOARD);
        break;
    }
  }
}

void Fill(int top, int left, int bottom, int right, Style style) {
  if (!session) return;
  std::string blanks(static_cast<size_t>(std::max(0, right - left + 1)), ' ');
  for (int r = top; r <= bottom; ++r) Put(r, left, blanks, style);
}

void Frame(int top, int left, int bottom, int right, Style style) {
  if (!session) return;
  attrset(CursesAttribute(style));
  auto at = [](int r, int c, chtype ch) {
    if (InsideScreen(r, c)) mvaddch(r, c, ch);
  };
  for (int c = left + 1; c < right; ++c) {
    at(top, c, ACS_HLINE);
    at(bottom, c, ACS_HLINE);
  }
  for (int r = top + 1; r < bottom; ++r) {
    at(r, left, ACS_VLINE);
    at(r, right, ACS_VLINE);
  }
  at(top, left, ACS_ULCORNER);
  at(top, right, ACS_URCORNER);
  at(bottom, left, ACS_LLCORNER);
  at(bottom, right, ACS_LRCORNER);
}

void PlaceCursor(int row, int col) {
  if (!session) return;
  move(row, col);
  curs_set(1);
}

void HideCursor() {
  if (session) curs_set(0);
}

void Update() {
  if (session) refresh();
}

int ReadKey() {
  if (!session) return kKeyEsc;
  for (;;) {
    int key = getch();
    switch (key) {
      case ERR: return kKeyEsc;  // the terminal went away
      case KEY_RESIZE: continue;
      case '\n':
      case '\r':
      case KEY_ENTER: return kKeyEnter;
      case KEY_BACKSPACE:
      case 127:
      case 8: return kKeyBackspace;
      case KEY_UP: return kKeyUp;
      case KEY_DOWN: return kKeyDown;
      case KEY_LEFT: return kKeyLeft;
      case KEY_RIGHT: return kKeyRight;
      case KEY_HOME: return kKeyHome;
      case KEY_END: return kKeyEnd;
      case KEY_PPAGE: return kKeyPageUp;
      case KEY_NPAGE: return kKeyPageDown;
      case KEY_IC: return kKeyInsert;
      case KEY_DC: return kKeyDelete;
      case KEY_BTAB: return kKeyShiftTab;
      default:
        if (key >= KEY_F(1) && key <= KEY_F(12)) return kKeyF1 + (key - KEY_F(1));
        if (key >= 0 && key < 256) return key;
        continue;
    }
  }
}

SavedArea::SavedArea(int top, int left, int bottom, int right)
    : top_(std::max(top, 0)), left_(std::max(left, 0)), bottom_(bottom), right_(right) {
  if (!session) return;
  bottom_ = std::min(bottom_, LINES - 1);
  right_ = std::min(right_, COLS - 1);
  if (top_ > bottom_ || left_ > right_) return;
  WINDOW* copy = newwin(bottom_ - top_ + 1, right_ - left_ + 1, 0, 0);
  if (!copy) return;
  copywin(stdscr, copy, top_, left_, 0, 0, bottom_ - top_, right_ - left_, FALSE);
  saved_ = copy;
}

SavedArea::~SavedArea() {
  Restore();
}

void SavedArea::Restore() {
  if (!saved_) return;
  WINDOW* copy = static_cast<WINDOW*>(saved_);
  if (session) {
    copywin(copy, stdscr, 0, 0, top_, left_, bottom_, right_, FALSE);
    touchwin(stdscr);
    refresh();
  }
  delwin(copy);
  saved_ = nullptr;
}

}  // namespace tx::ui
