// The status line at the bottom of the screen: a text of the language file's
// table 2, with the free memory and the text number before it when the
// option NUMBER asks for them (for checking a language file).
#pragma once

namespace tx::ui {

void SetShowTextNumbers(bool show);
bool ShowTextNumbers();
void StatusLine(int number);

}  // namespace tx::ui
