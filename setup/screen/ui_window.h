// A framed window on nlsetup's screen, one layer of it: opening it puts it
// on top, closing it (its end of life) repaints what it covered, so windows
// nest: the editor's menus, dialogs and sub-dialogs open one over the other
// and close in turn. Its contents are drawn by the function it is given,
// from the owner's state, whenever the screen is painted.
// Without a terminal a window draws nothing.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "setup/screen/ui_screen.h"

namespace tx::ui {

struct Rect {
  int top, left, bottom, right;  // frame included, from 0
};

// A rectangle of the inner size, centred on the screen and kept on it.
Rect CentredRect(int innerWidth, int innerHeight);

class Window : public PaintLayer {
 public:
  Window(const Rect& rect, std::string_view title, Style style = Style::Window, bool framed = true);
  ~Window() override;

  int InnerTop() const { return rect_.top + border_; }
  int InnerLeft() const { return rect_.left + border_; }
  int InnerWidth() const { return rect_.right - rect_.left + 1 - 2 * border_; }
  int InnerHeight() const { return rect_.bottom - rect_.top + 1 - 2 * border_; }
  const Rect& Area() const { return rect_; }

  // What the window shows inside its frame; painted now and on every repaint.
  void SetContent(std::function<void()> content);
  // Where the window stands, asked again at every repaint, so that a window
  // placed by the screen's size (centred, or over the whole screen) follows
  // a terminal that changes its size.
  void FollowScreen(std::function<Rect()> area);
  void SetTitle(std::string_view title) { title_ = title; }
  void Paint() const override;

  // Inner coordinates; the text is cut at the inner edge.
  void Print(int row, int col, std::string_view text, Style style) const;
  void PrintCentred(int row, std::string_view text, Style style) const;
  void ClearInner() const;

 private:
  mutable Rect rect_;
  std::function<Rect()> area_;
  int border_;
  Style style_;
  std::string title_;
  std::function<void()> content_;
};

}  // namespace tx::ui
