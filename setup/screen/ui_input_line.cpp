#include <algorithm>

#include "common/textout.h"
#include "setup/language/text_numbers.h"
#include "setup/screen/ui_dialogs.h"
#include "setup/screen/ui_keys.h"
#include "setup/screen/ui_status.h"
#include "setup/screen/ui_window.h"

namespace tx::ui {

std::optional<std::string> InputLine(std::string_view title, std::string_view prompt, std::string_view initial,
                                     size_t size) {
  std::string text(initial.substr(0, size));
  if (!Interactive()) {
    SayLine(std::string(prompt) + " " + text);
    return text;
  }
  int fieldWidth = std::clamp(static_cast<int>(size) + 1, 20, std::max(20, Cols() - 8));
  int width = std::max(fieldWidth, static_cast<int>(prompt.size())) + 2;
  Window box(CentredRect(width, 3), title);
  box.Print(0, 1, prompt, Style::Window);
  StatusLine(kStsInputLine);

  size_t cursor = text.size();
  size_t offset = 0;
  for (;;) {
    // Keep the cursor inside the field: the text scrolls under it.
    size_t visible = static_cast<size_t>(fieldWidth - 1);
    if (cursor < offset) offset = cursor;
    if (cursor > offset + visible) offset = cursor - visible;
    std::string shown = text.substr(offset, static_cast<size_t>(fieldWidth));
    shown.resize(static_cast<size_t>(fieldWidth), ' ');
    box.Print(2, 1, shown, Style::Input);
    PlaceCursor(box.InnerTop() + 2, box.InnerLeft() + 1 + static_cast<int>(cursor - offset));
    Update();

    int key = ReadKey();
    switch (key) {
      case kKeyEnter: HideCursor(); return text;
      case kKeyEsc: HideCursor(); return std::nullopt;
      case kKeyLeft: if (cursor > 0) --cursor; break;
      case kKeyRight: if (cursor < text.size()) ++cursor; break;
      case kKeyHome: cursor = 0; break;
      case kKeyEnd: cursor = text.size(); break;
      case kKeyBackspace:
        if (cursor > 0) text.erase(--cursor, 1);
        break;
      case kKeyDelete:
        if (cursor < text.size()) text.erase(cursor, 1);
        break;
      default:
        if (IsCharacterKey(key) && text.size() < size) text.insert(cursor++, 1, static_cast<char>(key));
    }
  }
}

}  // namespace tx::ui
