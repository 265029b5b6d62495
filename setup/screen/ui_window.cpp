/*
 * Places and paints windows as layers of the screen. Setting the content or the placement repaints
 * at once. Paint goes from the area through background, frame and title to the content callback,
 * which can draw through Print in inner coordinates.
 */
#include "setup/screen/ui_window.h"

#include <algorithm>

namespace tx::ui {

Rect CentredRect(int innerWidth, int innerHeight) {
  // The 2 is the frame, one cell on each side: an inner 40 by 10 on 80 by 25 gives top 6, left 19,
  // bottom 17, right 60.
  int width = std::min(innerWidth + 2, Cols());
  int height = std::min(innerHeight + 2, Rows());
  int top = std::max(0, (Rows() - height) / 2);
  int left = std::max(0, (Cols() - width) / 2);
  return Rect{top, left, top + height - 1, left + width - 1};
}

Window::Window(const Rect& rect, std::string_view title, Style style, bool framed)
    : rect_(rect), border_(framed ? 1 : 0), style_(style), title_(title) {
  Repaint();
}

Window::~Window() = default;

void Window::SetContent(std::function<void()> content) {
  content_ = std::move(content);
  Repaint();
}

void Window::FollowScreen(std::function<Rect()> area) {
  area_ = std::move(area);
  Repaint();
}

void Window::Paint() const {
  if (!Interactive()) return;
  // Asked before anything is drawn, because the content callback takes its inner size from rect_.
  if (area_) rect_ = area_();
  Fill(rect_.top, rect_.left, rect_.bottom, rect_.right, style_);
  if (border_) {
    Frame(rect_.top, rect_.left, rect_.bottom, rect_.right, style_);
    if (!title_.empty()) {
      std::string shown = " " + title_ + " ";
      // The columns between the corners: left 19 and right 60 leave 40. A longer title is cut,
      // padding included.
      int room = rect_.right - rect_.left - 1;
      if (static_cast<int>(shown.size()) > room) shown.resize(static_cast<size_t>(std::max(room, 0)));
      int col = rect_.left + 1 + std::max(0, (room - static_cast<int>(shown.size())) / 2);
      Put(rect_.top, col, shown, Style::Title);
    }
  }
  if (content_) content_();
}

void Window::Print(int row, int col, std::string_view text, Style style) const {
  if (!Interactive() || row < 0 || row >= InnerHeight() || col >= InnerWidth()) return;
  // A text that starts left of the inner edge loses its hidden part: col -3 drops three
  // characters.
  if (col < 0) {
    text.remove_prefix(std::min(text.size(), static_cast<size_t>(-col)));
    col = 0;
  }
  text = text.substr(0, static_cast<size_t>(std::max(InnerWidth() - col, 0)));
  Put(InnerTop() + row, InnerLeft() + col, text, style);
}

void Window::PrintCentred(int row, std::string_view text, Style style) const {
  int col = (InnerWidth() - static_cast<int>(text.size())) / 2;
  Print(row, std::max(col, 0), text, style);
}

void Window::ClearInner() const {
  if (!Interactive()) return;
  Fill(InnerTop(), InnerLeft(), InnerTop() + InnerHeight() - 1, InnerLeft() + InnerWidth() - 1, style_);
}

}  // namespace tx::ui
