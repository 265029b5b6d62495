// Alignment of the screen texts.
#include <string>

#include "runcontrol/align.h"

namespace tx {

// The result is exactly width characters: longer text is cut, shorter text padded.
std::string LeftAlign(std::string_view text, size_t width) {
  std::string s(text.substr(0, width));
  s.resize(width, ' ');
  return s;
}

// Unlike LeftAlign this never cuts, so a long number stays whole and may exceed width.
std::string RightAlign(std::string_view text, size_t width) {
  if (text.size() >= width) return std::string(text);
  return std::string(width - text.size(), ' ') + std::string(text);
}

// An odd space goes to the right: "abc" in 8 gets 2 before and 3 after.
std::string Centre(std::string_view text, size_t width) {
  if (text.size() >= width) return std::string(text.substr(0, width));
  size_t before = (width - text.size()) / 2;
  std::string s(before, ' ');
  s += text;
  s.resize(width, ' ');
  return s;
}

// Fractions are dropped: 1 of 3 fills 13 of 40 cells and shows 33%. A total of 0 shows an empty
// bar.
std::string ProgressBar(int32_t value, int32_t total) {
  if (value > total) value = total;
  std::string bar;
  int percent = 0;
  if (total > 0) {
    int filled = static_cast<int>(static_cast<double>(value) / total * 40);
    percent = static_cast<int>(static_cast<double>(value) / total * 100);
    bar.assign(static_cast<size_t>(filled), '\xFE');
  }
  bar.resize(40, '\xFA');
  return "[" + bar + "] " + RightAlign(std::to_string(percent), 3) + "%";
}

}  // namespace tx
