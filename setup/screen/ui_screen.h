// nlsetup's screen: an ncurses session on a terminal, nothing without one.
//
// The dialogs ask Interactive() and, without a terminal, take their first
// answer and write their texts as plain lines instead of drawing.
// Coordinates count from 0; texts are in code page 437.
//
// Everything on the screen is drawn by the paint layers that are open, from
// the bottom (the desktop) to the top (the dialog in front): a layer that
// closes, and a terminal that changes its size, repaint the layers below, so
// nothing depends on what the terminal still shows. While the editor runs
// the screen has a minimum size; on a smaller terminal no layer is drawn,
// only a notice that says so, until the terminal is large enough again.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace tx::ui {

enum class Style {
  Desktop,         // the shaded background
  Bar,             // menu bar, the desktop's lines
  BarSelected,     // the menu under the cursor
  Status,          // bottom line
  Window,          // dialog body and frame
  Title,           // a window's title in its frame
  Button,          // an answer not chosen
  ButtonSelected,  // the answer under the cursor
  Input,           // the field of an input line
  Field,           // a value in a dialog
  FieldSelected,   // the item under the cursor
  Mark,            // a marked entry of a list
  Text,            // the reader's text window
};

enum class Glyph { HLine, Shade, DarkShade };

// Whether standard input and output are both terminals.
bool TerminalPresent();
// Starts the session when standard input and output are terminals; false
// (and nothing drawn, ever) otherwise or when the terminal cannot be used.
bool StartScreen();
// A session on other streams (a terminal type and a size of its own), for
// measuring the editor without a terminal.
bool StartScreenOn(std::FILE* out, std::FILE* in, const char* terminalType);
// Ends the session and gives the terminal back as it was.
void StopScreen();
bool Interactive();

int Rows();
int Cols();

// The size below which nothing but the notice is drawn (0, 0: none).
void SetMinimumSize(int cols, int rows);
// Whether the screen is at least the minimum size.
bool ScreenUsable();

void Put(int row, int col, std::string_view text, Style style);
void PutGlyph(int row, int col, Glyph glyph, int count, Style style);
void Fill(int top, int left, int bottom, int right, Style style);
// The frame of a window, rows top..bottom and columns left..right.
void Frame(int top, int left, int bottom, int right, Style style);
void PlaceCursor(int row, int col);
void HideCursor();
void Update();

// The next key (blocking); Esc when the terminal can no longer be read. A
// change of the terminal's size is handled here: the layers are repainted
// and reading goes on. On a screen below the minimum size only Esc is
// taken, as kKeyQuit.
int ReadKey();

// Where the keys come from instead of the terminal (nullptr: the terminal).
using KeySource = int (*)();
void SetKeySource(KeySource source);

// Gives the terminal to a child program (the screen cleared) and takes it
// back afterwards, repainting every layer.
void SuspendScreen();
void ResumeScreen();

// One layer of the screen. Opening it puts it on top; closing it repaints
// what is left. Paint draws the layer's whole area from its own state.
class PaintLayer {
 public:
  PaintLayer();
  virtual ~PaintLayer();
  PaintLayer(const PaintLayer&) = delete;
  PaintLayer& operator=(const PaintLayer&) = delete;

  virtual void Paint() const = 0;
  // Paints this layer (when the screen is usable) and shows it.
  void Repaint() const;
};

// Clears the screen and paints every layer, bottom to top, and the status
// line; on a screen below the minimum size, the notice instead.
void RepaintAll();

}  // namespace tx::ui
