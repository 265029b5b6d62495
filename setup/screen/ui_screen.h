// nlsetup's screen: an ncurses session on a terminal, nothing without one.
//
// The dialogs ask Interactive() and, without a terminal, take their first
// answer and write their texts as plain lines instead of drawing.
// Coordinates count from 0; texts are in code page 437.
#pragma once

#include <string>
#include <string_view>

namespace tx::ui {

enum class Style {
  Desktop,         // the shaded background
  Bar,             // menu bar, the desktop's lines
  Status,          // bottom line
  Window,          // dialog body and frame
  Title,           // a window's title in its frame
  Button,          // an answer not chosen
  ButtonSelected,  // the answer under the cursor
  Input,           // the field of an input line
  Text,            // the reader's text window
};

enum class Glyph { HLine, Shade, DarkShade };

// Whether standard input and output are both terminals.
bool TerminalPresent();
// Starts the session when standard input and output are terminals; false
// (and nothing drawn, ever) otherwise or when the terminal cannot be used.
bool StartScreen();
// Ends the session and gives the terminal back as it was.
void StopScreen();
bool Interactive();

int Rows();
int Cols();

void Put(int row, int col, std::string_view text, Style style);
void PutGlyph(int row, int col, Glyph glyph, int count, Style style);
void Fill(int top, int left, int bottom, int right, Style style);
// The frame of a window, rows top..bottom and columns left..right.
void Frame(int top, int left, int bottom, int right, Style style);
void PlaceCursor(int row, int col);
void HideCursor();
void Update();

// The next key (blocking); Esc when the terminal can no longer be read.
int ReadKey();

// Saved contents of a screen area, put back by Restore.
class SavedArea {
 public:
  SavedArea(int top, int left, int bottom, int right);
  ~SavedArea();
  SavedArea(const SavedArea&) = delete;
  SavedArea& operator=(const SavedArea&) = delete;
  void Restore();

 private:
  void* saved_ = nullptr;
  int top_, left_, bottom_, right_;
};

}  // namespace tx::ui
