/*
 * Routes the program's text to standard output or, during a session, line by line into the kept
 * list and the innermost open TextWindow. EndSession closes the screen and then writes out the
 * kept lines that are still owed. The windows form a chain through openWindow and previous_.
 */
#include "setup/screen/ui_output.h"

#include <cstdio>

#include "platform/console.h"

namespace tx::ui {

namespace {

constexpr size_t kKeptLines = 500;

TextWindow* openWindow = nullptr;

struct KeptLine {
  std::string text;
  bool shown;
};

void WritePlain(std::string_view text) {
  std::string bytes = plat::console::FromCodePage(text);
  std::fwrite(bytes.data(), 1, bytes.size(), stdout);
  std::fflush(stdout);
}

class Output final : public TextSink {
 public:
  void Write(std::string_view text) override {
    if (!Interactive()) {
      WritePlain(text);
      return;
    }
    // Text may arrive in pieces: "ab" and then "c\nd" complete the line "abc" and leave "d"
    // waiting.
    pending_ += text;
    size_t newline;
    while ((newline = pending_.find('\n')) != std::string::npos) {
      Line(pending_.substr(0, newline));
      pending_.erase(0, newline + 1);
    }
  }

  void End(bool afterError) {
    // An unfinished last line still counts as a line.
    if (!pending_.empty()) Line(pending_);
    pending_.clear();
    std::deque<KeptLine> lines;
    // Emptying the list first means a second call does not write the same lines again.
    lines.swap(kept_);
    for (const KeptLine& line : lines)
      if (afterError || !line.shown) WritePlain(line.text + "\n");
  }

 private:
  void Line(const std::string& text) {
    // Whether a line was shown is settled on arrival; a window opened later does not change it.
    kept_.push_back({text, openWindow != nullptr});
    if (kept_.size() > kKeptLines) kept_.pop_front();
    if (openWindow) openWindow->AddLine(text);
  }

  std::string pending_;
  std::deque<KeptLine> kept_;
};

Output& TheOutput() {
  static Output output;
  return output;
}

Rect TextWindowRect() {
  // Inside the desktop: below its upper line, above its lower line.
  int top = Rows() > 6 ? 2 : 0;
  int bottom = Rows() > 6 ? Rows() - 3 : Rows() - 1;
  return Rect{top, 1, bottom, Cols() - 2};
}

}  // namespace

void InstallOutput() { SetOutput(&TheOutput()); }

void EndSession(bool afterError) {
  // Must be read before StopScreen, which clears the session. Without one, the text was already
  // written directly.
  bool wasInteractive = Interactive();
  StopScreen();
  if (wasInteractive) TheOutput().End(afterError);
}

TextWindow::TextWindow(std::string_view title)
    : window_(TextWindowRect(), title, Style::Text), previous_(openWindow) {
  openWindow = this;
  window_.SetContent([this] {
    int row = 0;
    for (const std::string& line : lines_) window_.Print(row++, 0, line, Style::Text);
  });
}

// Correct only when windows close in the reverse order of their opening.
TextWindow::~TextWindow() { openWindow = previous_; }

void TextWindow::AddLine(const std::string& line) {
  lines_.push_back(line);
  while (static_cast<int>(lines_.size()) > std::max(window_.InnerHeight(), 1)) lines_.pop_front();
  Redraw();
}

void TextWindow::Redraw() const { window_.Repaint(); }

}  // namespace tx::ui
