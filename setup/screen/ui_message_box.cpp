/*
 * Shows a text in a box and returns the key that closes it. SplitLines cuts the text first, and
 * the widest part then sets the size of the box. Without a session the same lines go out as plain
 * text.
 */
#include <algorithm>

#include "common/textout.h"
#include "setup/language/language.h"
#include "setup/language/text_numbers.h"
#include "setup/screen/ui_dialogs.h"
#include "setup/screen/ui_keys.h"
#include "setup/screen/ui_status.h"
#include "setup/screen/ui_window.h"

namespace tx::ui {

std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  // There is one line more than semicolons, so even an empty text gives one line and callers may
  // take front().
  for (;;) {
    size_t semicolon = text.find(';', start);
    lines.emplace_back(text.substr(start, semicolon == std::string_view::npos ? std::string_view::npos : semicolon - start));
    if (semicolon == std::string_view::npos) break;
    start = semicolon + 1;
  }
  return lines;
}

int MessageBox(std::string_view text, std::string_view title) {
  std::vector<std::string> lines = SplitLines(text);
  if (!Interactive()) {
    if (!title.empty()) SayLine(title);
    for (const std::string& line : lines)
      if (!line.empty()) SayLine(line);
    // Callers that test for Esc therefore take the unattended answer as going on.
    return kKeyEnter;
  }
  std::string footer = Text(kTableGeneral, kTxtMessageFooter);
  if (footer.empty()) footer = "Press a key to continue";
  size_t widest = footer.size();
  for (const std::string& line : lines) widest = std::max(widest, line.size());
  widest = std::max(widest, title.size() + 2);  // the title stands in the frame
  // Three lines of text give 5 rows: text in 0 to 2, a blank one, and the footer in row 4.
  int rows = static_cast<int>(lines.size()) + 2;
  Window box(CentredRect(static_cast<int>(widest) + 2, rows), title);
  box.FollowScreen([&] { return CentredRect(static_cast<int>(widest) + 2, rows); });
  box.SetContent([&] {
    for (size_t i = 0; i < lines.size(); ++i) box.PrintCentred(static_cast<int>(i), lines[i], Style::Window);
    box.PrintCentred(rows - 1, footer, Style::Window);
  });
  StatusScope status(kStsMessage);
  return ReadKey();
}

}  // namespace tx::ui
