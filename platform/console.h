// The text console.
//
// On a terminal the screen is drawn with escape sequences: colour attributes
// of the system (foreground in the low nibble, background in the high one),
// code page 437 line and shade characters shown as their Unicode equivalents.
// Without a terminal on standard output nothing is drawn at a position and the
// text of the message window is written as plain lines.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace plat::console {

// Detects the terminal and its size. Safe to call more than once.
void Init();
bool IsTerminal();
int Width();   // 80 without a terminal
int Height();  // 25 without a terminal

// Writes text at a row and column (from 1) in an attribute without moving the
// cursor of the message window. Nothing happens without a terminal.
void WriteAt(int row, int col, std::string_view text, uint8_t attribute);

// Fills rows top..bottom, columns left..right with spaces in an attribute.
void ClearArea(int top, int left, int bottom, int right, uint8_t attribute);
void ClearScreen(uint8_t attribute);

// The message window: text written with WriteText goes there, wraps at its
// right edge and scrolls the window when its bottom row is passed.
void SetWindow(int top, int left, int bottom, int right);
void ClearWindow();
void SetAttribute(uint8_t attribute);
uint8_t Attribute();
// Writes text (with "\n" line ends) into the window at its cursor; without a
// terminal, to standard output unchanged but for the character conversion.
void WriteText(std::string_view text);

void ShowCursor(bool visible);
// Saves and restores the window's cursor position.
void SaveCursor();
void RestoreCursor();

// Keyboard in raw mode, read without blocking; a typed Ctrl-C is the key 3.
// Returns -1 when no key is waiting. An extended key gives 0 first, then its
// scan code. Without a terminal on standard input there is never a key.
int PollKey();

// Whether standard input, standard output is a terminal (nlsetup's dialogs
// take their first answer without asking when one is not). Unlike
// IsTerminal, these leave the screen alone: nlsetup draws with its own
// screen library and must not have the cursor parked at exit.
bool InputIsTerminal();
bool OutputIsTerminal();

// Puts the terminal back as it was (normal mode, cursor shown, attributes
// reset, scroll region cleared); done at exit and before a child program runs.
void Restore();
// Takes the terminal again after a child program.
void Resume();

// Code page 437 to UTF-8.
std::string FromCodePage(std::string_view cp437);

// Text for a log file or a plain output that a terminal will show later
// (cat, tail -f, cron mail): every control character but the line end (LF,
// CR LF) and the tab in caret notation ("^[" for ESC, "^G" for BEL, "^?" for DEL), so
// that no byte that came with a list or a file name can act on a terminal.
std::string VisibleControls(std::string_view text);

}  // namespace plat::console
