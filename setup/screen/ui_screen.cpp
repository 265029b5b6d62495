// The ncurses session behind nlsetup's windows and dialogs.
//
// Everything is drawn on the standard screen by the open paint layers, so a
// closed window, a new terminal size and the return from a shell are all
// the same: paint the layers again. Texts are code page 437: on a UTF-8
// terminal they are shown as their Unicode glyphs and typed characters are
// taken back into the code page; elsewhere the line and shade characters
// come from the terminal's line-drawing set and other non-ASCII characters
// are shown as "?".
#include "setup/screen/ui_screen.h"

#if TX_CURSES_WIDE
#define NCURSES_WIDECHAR 1
#endif
#include <curses.h>

#include <algorithm>
#include <clocale>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/console.h"
#include "setup/language/language.h"
#include "setup/language/text_numbers.h"
#include "setup/screen/ui_keys.h"
#include "setup/screen/ui_status.h"

namespace tx::ui {

namespace {

// How long the key after an Esc may take to count as Alt with it.
constexpr int kAltDelayMs = 40;

SCREEN* session = nullptr;
bool utf8 = false;
bool colours = false;
bool drawingNotice = false;
int minimumCols = 0, minimumRows = 0;
KeySource keySource = nullptr;
std::map<uint8_t, short> pairs;  // DOS attribute -> colour pair
std::vector<const PaintLayer*> layers;

// The colour attributes of the system's attribute table, by style.
uint8_t Attribute(Style style) {
  switch (style) {
    case Style::Desktop: return 0x17;
    case Style::Bar: return 0x70;
    case Style::BarSelected: return 0x1F;
    case Style::Status: return 0x30;
    case Style::Window: return 0x70;
    case Style::Title: return 0x71;
    case Style::Button: return 0x70;
    case Style::ButtonSelected: return 0x1E;
    case Style::Input: return 0x1F;
    case Style::Field: return 0x71;
    case Style::FieldSelected: return 0x1E;
    case Style::Mark: return 0x74;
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
      case Style::BarSelected:
      case Style::FieldSelected:
      case Style::Status: return A_REVERSE;
      case Style::Title:
      case Style::Mark: return A_BOLD;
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

// Nothing but the notice is drawn on a screen below the minimum size.
bool MayDraw() { return session && (drawingNotice || ScreenUsable()); }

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

// A typed Unicode character as its code page 437 byte; -1 when the code page
// has none.
int CodePageByte(uint32_t unicode) {
  static const std::map<uint32_t, int> table = [] {
    std::map<uint32_t, int> map;
    for (int byte = 0x80; byte < 0x100; ++byte) {
      char raw = static_cast<char>(byte);
      std::string text = plat::console::FromCodePage(std::string_view(&raw, 1));
      // Decode the one UTF-8 sequence.
      uint32_t cp = 0;
      auto b = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
      if (text.size() == 2) cp = (b(0) & 0x1Fu) << 6 | (b(1) & 0x3Fu);
      if (text.size() == 3) cp = (b(0) & 0x0Fu) << 12 | (b(1) & 0x3Fu) << 6 | (b(2) & 0x3Fu);
      if (cp) map.emplace(cp, byte);
    }
    return map;
  }();
  if (unicode < 0x80) return static_cast<int>(unicode);
  auto it = table.find(unicode);
  return it == table.end() ? -1 : it->second;
}

int FunctionKeyCode(int code) {
  switch (code) {
    case KEY_RESIZE: return kKeyResize;
    case KEY_ENTER: return kKeyEnter;
    case KEY_BACKSPACE: return kKeyBackspace;
    case KEY_UP: return kKeyUp;
    case KEY_DOWN: return kKeyDown;
    case KEY_LEFT: return kKeyLeft;
    case KEY_RIGHT: return kKeyRight;
    case KEY_HOME:
    case KEY_FIND: return kKeyHome;
    case KEY_END:
    case KEY_SELECT: return kKeyEnd;
    case KEY_PPAGE: return kKeyPageUp;
    case KEY_NPAGE: return kKeyPageDown;
    case KEY_IC: return kKeyInsert;
    case KEY_DC: return kKeyDelete;
    case KEY_BTAB: return kKeyShiftTab;
    default:
      if (code >= KEY_F(1) && code <= KEY_F(12)) return kKeyF1 + (code - KEY_F(1));
      return kKeyNone;
  }
}

enum class Got { Gone, Character, Code };

Got NextRaw(uint32_t& value) {
#if TX_CURSES_WIDE
  wint_t ch = 0;
  int r = get_wch(&ch);
  value = static_cast<uint32_t>(ch);
  if (r == ERR) return Got::Gone;
  return r == KEY_CODE_YES ? Got::Code : Got::Character;
#else
  int ch = getch();
  if (ch == ERR) return Got::Gone;
  value = static_cast<uint32_t>(ch);
  return ch >= KEY_MIN ? Got::Code : Got::Character;
#endif
}

int CharacterKey(uint32_t ch) {
  switch (ch) {
    case '\n':
    case '\r': return kKeyEnter;
    case 127:
    case 8: return kKeyBackspace;
    default: break;
  }
  if (!utf8) return ch < 256 ? static_cast<int>(ch) : kKeyNone;
  int byte = CodePageByte(ch);
  return byte < 0 ? kKeyNone : byte;
}

// The key after an Esc, when one follows at once, makes it an Alt key.
int AfterEscape() {
  timeout(kAltDelayMs);
  uint32_t next = 0;
  Got got = NextRaw(next);
  timeout(-1);
  if (got == Got::Gone) return kKeyEsc;
  if (got == Got::Character && next < 128) {
    char c = static_cast<char>(next);
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return AltKey(c);
  }
  // Esc alone, followed by another key: that key is read next.
#if TX_CURSES_WIDE
  if (got == Got::Code)
    ungetch(static_cast<int>(next));
  else
    unget_wch(static_cast<wchar_t>(next));
#else
  ungetch(static_cast<int>(next));
#endif
  return kKeyEsc;
}

int TerminalKey() {
  for (;;) {
    uint32_t value = 0;
    switch (NextRaw(value)) {
      case Got::Gone: return kKeyEsc;  // the terminal went away
      case Got::Code: {
        int key = FunctionKeyCode(static_cast<int>(value));
        if (key != kKeyNone) return key;
        continue;
      }
      case Got::Character: {
        if (value == 0) continue;
        if (value == 27) return AfterEscape();
        int key = CharacterKey(value);
        if (key != kKeyNone) return key;
        continue;
      }
    }
  }
}

// The notice's lines, broken at blanks to fit the screen's width.
std::vector<std::string> NoticeLines(const std::string& text, int width) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (;;) {
    size_t end = text.find(';', start);
    std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    while (width > 0 && static_cast<int>(line.size()) > width) {
      size_t cut = line.rfind(' ', static_cast<size_t>(width));
      if (cut == std::string::npos || cut == 0) cut = static_cast<size_t>(width);
      lines.push_back(line.substr(0, cut));
      line.erase(0, cut == static_cast<size_t>(width) ? cut : cut + 1);
    }
    lines.push_back(line);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

void PaintNotice() {
  drawingNotice = true;
  std::string text = Text(kTableGeneral, kTxtScreenTooSmall);
  if (text.empty()) text = "The terminal is too small.";
  std::vector<std::string> noticeLines = NoticeLines(text, COLS);
  noticeLines.push_back(std::to_string(COLS) + " x " + std::to_string(LINES));
  int top = std::max(0, (LINES - static_cast<int>(noticeLines.size())) / 2);
  for (size_t i = 0; i < noticeLines.size(); ++i) {
    const std::string& line = noticeLines[i];
    int col = std::max(0, (COLS - static_cast<int>(line.size())) / 2);
    Put(top + static_cast<int>(i), col, line, Style::Text);
  }
  drawingNotice = false;
}

bool Begin(SCREEN* screen) {
  if (!screen) return false;
  session = screen;
  set_term(session);
  // Raw: a typed Ctrl-C is a key (which the editor does not know), not the
  // end of the program with the changes not saved.
  raw();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  set_escdelay(25);
  curs_set(0);
  colours = has_colors() && start_color() == OK;
  pairs.clear();
  return true;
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
  return Begin(newterm(nullptr, stdout, stdin));
}

bool StartScreenOn(std::FILE* out, std::FILE* in, const char* terminalType) {
  if (session) return true;
  utf8 = false;
  return Begin(newterm(terminalType, out, in));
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

void SetMinimumSize(int cols, int rows) {
  minimumCols = cols;
  minimumRows = rows;
}

bool ScreenUsable() { return !session || (COLS >= minimumCols && LINES >= minimumRows); }

void Put(int row, int col, std::string_view text, Style style) {
  if (!MayDraw() || row < 0 || row >= LINES) return;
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
  if (!MayDraw()) return;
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
  if (!MayDraw()) return;
  std::string blanks(static_cast<size_t>(std::max(0, right - left + 1)), ' ');
  for (int r = top; r <= bottom; ++r) Put(r, left, blanks, style);
}

void Frame(int top, int left, int bottom, int right, Style style) {
  if (!MayDraw()) return;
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
  if (!MayDraw() || !InsideScreen(row, col)) return;
  move(row, col);
  curs_set(1);
}

void HideCursor() {
  if (session) curs_set(0);
}

void Update() {
  if (session) refresh();
}

void SetKeySource(KeySource source) { keySource = source; }

int ReadKey() {
  if (!session) return kKeyEsc;
  for (;;) {
    if (!ScreenUsable()) {
      curs_set(0);
      refresh();
    }
    int key = keySource ? keySource() : TerminalKey();
    if (key == kKeyResize) {
      RepaintAll();
      continue;
    }
    if (!ScreenUsable()) {
      if (key == kKeyEsc) return kKeyQuit;
      continue;
    }
    return key;
  }
}

void SuspendScreen() {
  if (!session) return;
  def_prog_mode();
  endwin();
  // The child starts on a clear screen.
  const char* clearing = tigetstr("clear");
  if (clearing && clearing != reinterpret_cast<char*>(-1)) putp(clearing);
  std::fflush(stdout);
}

void ResumeScreen() {
  if (!session) return;
  reset_prog_mode();
  clearok(curscr, TRUE);
  RepaintAll();
}

PaintLayer::PaintLayer() { layers.push_back(this); }

PaintLayer::~PaintLayer() {
  auto it = std::find(layers.begin(), layers.end(), this);
  if (it != layers.end()) layers.erase(it);
  RepaintAll();
}

void PaintLayer::Repaint() const {
  if (!session) return;
  // A layer under another one cannot paint over it.
  if (layers.empty() || layers.back() != this) {
    RepaintAll();
    return;
  }
  if (ScreenUsable()) Paint();
  RedrawStatusLine();
  Update();
}

void RepaintAll() {
  if (!session) return;
  erase();
  curs_set(0);
  if (ScreenUsable()) {
    for (const PaintLayer* layer : layers) layer->Paint();
    RedrawStatusLine();
  } else {
    PaintNotice();
  }
  refresh();
}

}  // namespace tx::ui
