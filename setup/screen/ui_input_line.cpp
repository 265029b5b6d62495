/*
 * Edits one line of text, either in a window of its own or in place at a screen position. Both
 * entry points build a LineText and a paint layer that draws it, then hand the two to RunLine.
 * That loop repaints, reads a key and lets the LineText change itself until Enter or Esc ends it.
 * Without a session the initial text, cut to the size, is the answer.
 */
#include <algorithm>

#include "common/textout.h"
#include "setup/language/text_numbers.h"
#include "setup/screen/ui_dialogs.h"
#include "setup/screen/ui_keys.h"
#include "setup/screen/ui_status.h"
#include "setup/screen/ui_window.h"

namespace tx::ui {

namespace {

// The text of a one-line editor: never longer than its size, whatever is
// typed or pasted into it.
class LineText {
 public:
  LineText(std::string_view initial, size_t size, bool replaceOnType)
      : text_(initial.substr(0, size)), size_(size), cursor_(text_.size()), replace_(replaceOnType) {}

  // False when the key is none of the editing keys.
  bool Key(int key) {
    // The wish to replace lasts until the first editing key. With "abc" in the field, typing x
    // gives "x", but Left and then x gives "abxc".
    bool replace = replace_;
    replace_ = false;
    switch (key) {
      case kKeyLeft: if (cursor_ > 0) --cursor_; return true;
      case kKeyRight: if (cursor_ < text_.size()) ++cursor_; return true;
      case kKeyHome: cursor_ = 0; return true;
      case kKeyEnd: cursor_ = text_.size(); return true;
      case kKeyBackspace:
        if (cursor_ > 0) text_.erase(--cursor_, 1);
        return true;
      case kKeyDelete:
        if (cursor_ < text_.size()) text_.erase(cursor_, 1);
        return true;
      default:
        if (!IsCharacterKey(key)) {
          // A key that edits nothing, such as Tab, must not use up the pending replacement.
          replace_ = replace;
          return false;
        }
        // The first character typed into a field replaces its old value.
        if (replace) {
          text_.clear();
          cursor_ = 0;
        }
        // A full line drops the character but still counts the key as handled.
        if (text_.size() < size_) text_.insert(cursor_++, 1, static_cast<char>(key));
        return true;
    }
  }

  // Draws the text in a field of `width` columns at a screen position, the
  // cursor kept inside it (the text scrolls under it).
  void Draw(int row, int col, int width) const {
    // One column is held back for the cursor behind the last character. With width 10 and the
    // cursor at 12, the offset becomes 3 and the cursor stands in the field's last column.
    size_t visible = static_cast<size_t>(std::max(width - 1, 1));
    if (cursor_ < offset_) offset_ = cursor_;
    if (cursor_ > offset_ + visible) offset_ = cursor_ - visible;
    std::string shown = text_.substr(std::min(offset_, text_.size()), static_cast<size_t>(width));
    // The padding blanks out what a longer text left on the screen.
    shown.resize(static_cast<size_t>(std::max(width, 0)), ' ');
    Put(row, col, shown, Style::Input);
    PlaceCursor(row, col + static_cast<int>(cursor_ - offset_));
  }

  const std::string& Value() const { return text_; }

 private:
  // Must stay declared before cursor_, which the constructor sets from this string's length.
  std::string text_;
  size_t size_;
  size_t cursor_;
  mutable size_t offset_ = 0;
  bool replace_;
};

// Enter accepts, Esc abandons, the editing keys edit.
std::optional<std::string> RunLine(LineText& line, const PaintLayer& layer) {
  for (;;) {
    layer.Repaint();
    int key = ReadKey();
    switch (key) {
      case kKeyEnter: HideCursor(); return line.Value();
      // ReadKey gives this instead of Esc on a screen that is too small; without the case the loop
      // would go on.
      case kKeyQuit:
      case kKeyEsc: HideCursor(); return std::nullopt;
      default: line.Key(key);
    }
  }
}

// Being a layer, the field is drawn again after a resize. It only refers to the line, which must
// outlive it.
class FieldLayer final : public PaintLayer {
 public:
  FieldLayer(const LineText& line, int row, int col, int width) : line_(line), row_(row), col_(col), width_(width) {}
  void Paint() const override { line_.Draw(row_, col_, width_); }

 private:
  const LineText& line_;
  int row_, col_, width_;
};

}  // namespace

std::optional<std::string> InputLine(std::string_view title, std::string_view prompt, std::string_view initial,
                                     size_t size) {
  LineText line(initial, size, false);
  if (!Interactive()) {
    SayLine(std::string(prompt) + " " + line.Value());
    return line.Value();
  }
  // One column more than the size leaves room for the cursor: size 40 gives 41 on 80 columns, size
  // 100 gives 72. The inner max keeps the upper bound from falling below 20, which std::clamp
  // requires.
  int fieldWidth = std::clamp(static_cast<int>(size) + 1, 20, std::max(20, Cols() - 8));
  int width = std::max(fieldWidth, static_cast<int>(prompt.size())) + 2;
  Window box(CentredRect(width, 3), title);
  box.FollowScreen([&] { return CentredRect(width, 3); });
  // Captures by reference, so the line and the widths are declared before the box.
  box.SetContent([&] {
    box.Print(0, 1, prompt, Style::Window);
    line.Draw(box.InnerTop() + 2, box.InnerLeft() + 1, std::min(fieldWidth, box.InnerWidth() - 1));
  });
  StatusScope status(kStsInputLine);
  return RunLine(line, box);
}

std::optional<std::string> EditField(int row, int col, int width, std::string_view initial, size_t size) {
  LineText line(initial, size, true);
  if (!Interactive()) return line.Value();
  FieldLayer layer(line, row, col, width);
  StatusScope status(kStsInputLine);
  return RunLine(line, layer);
}

}  // namespace tx::ui
