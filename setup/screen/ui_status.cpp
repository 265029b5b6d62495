/*
 * Draws one numbered language-file text on the bottom row and keeps its number in file-wide state,
 * so that a repaint or an ending scope can bring a text back.
 */
#include "setup/screen/ui_status.h"

#include <string>

#include "platform/system.h"
#include "setup/language/language.h"
#include "setup/language/text_numbers.h"
#include "setup/screen/ui_screen.h"

namespace tx::ui {

namespace {
bool showNumbers = false;
int current = 0;
}  // namespace

void SetShowTextNumbers(bool show) { showNumbers = show; }
bool ShowTextNumbers() { return showNumbers; }
int CurrentStatusLine() { return current; }

void RedrawStatusLine() {
  // Number 0 means that no text was chosen; the row is then left as it is, not cleared.
  if (!Interactive() || current == 0) return;
  std::string text = Text(kTableStatus, current);
  if (showNumbers) text = std::to_string(plat::FreeMemory()) + " " + std::to_string(current) + " " + text;
  int row = Rows() - 1;
  Fill(row, 0, row, Cols() - 1, Style::Status);
  Put(row, 1, text, Style::Status);
}

void StatusLine(int number) {
  if (!Interactive()) return;
  current = number;
  RedrawStatusLine();
  Update();
}

}  // namespace tx::ui

namespace tx::ui {

// The old number is saved before the body replaces it, so nested scopes must end in reverse order.
StatusScope::StatusScope(int number) : previous_(current) { StatusLine(number); }

StatusScope::~StatusScope() {
  current = previous_;
  if (!Interactive()) return;
  RedrawStatusLine();
  Update();
}

}  // namespace tx::ui
