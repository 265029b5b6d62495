#include "setup/screen/ui_status.h"

#include <string>

#include "platform/system.h"
#include "setup/language/language.h"
#include "setup/language/text_numbers.h"
#include "setup/screen/ui_screen.h"

namespace tx::ui {

namespace {
bool showNumbers = false;
}

void SetShowTextNumbers(bool show) { showNumbers = show; }
bool ShowTextNumbers() { return showNumbers; }

void StatusLine(int number) {
  if (!Interactive()) return;
  std::string text = Text(kTableStatus, number);
  if (showNumbers) text = std::to_string(plat::FreeMemory()) + " " + std::to_string(number) + " " + text;
  int row = Rows() - 1;
  Fill(row, 0, row, Cols() - 1, Style::Status);
  Put(row, 1, text, Style::Status);
  Update();
}

}  // namespace tx::ui
