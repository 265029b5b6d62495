// The status line at the bottom of the screen: a text of the language file's
// table 2, with the free memory and the text number before it when the
// option NUMBER asks for them (for checking a language file).
#pragma once

namespace tx::ui {

void SetShowTextNumbers(bool show);
bool ShowTextNumbers();
// Shows the status text of that number; it stays until another is shown.
void StatusLine(int number);
// Draws the status text shown last again (after the screen was repainted).
void RedrawStatusLine();
// The number of the status text shown now.
int CurrentStatusLine();

}  // namespace tx::ui

namespace tx::ui {

// Shows a status text while it lives and the one before it afterwards.
class StatusScope {
 public:
  explicit StatusScope(int number);
  ~StatusScope();
  StatusScope(const StatusScope&) = delete;
  StatusScope& operator=(const StatusScope&) = delete;

 private:
  int previous_;
};

}  // namespace tx::ui
