// nlsetup's text output: the messages of the reader, the configuration
// library and the exit-time line.
//
// Without a session they are plain lines on standard output. In a session
// they go to the open text window; every line is also kept (the last few
// hundred), so that when the session ends because the program ends with an
// error the lines are written out again, and lines written while no text
// window was open are never lost.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <string_view>

#include "common/textout.h"
#include "setup/screen/ui_window.h"

namespace tx::ui {

// Installs the output as the program's text sink (once, at start).
void InstallOutput();

// Ends the screen session and writes out the kept lines: all of them when
// the program ends with an error, otherwise those no window showed.
void EndSession(bool afterError);

// A window that shows the text output while it is open.
class TextWindow {
 public:
  explicit TextWindow(std::string_view title);
  ~TextWindow();
  TextWindow(const TextWindow&) = delete;
  TextWindow& operator=(const TextWindow&) = delete;

  void AddLine(const std::string& line);

 private:
  void Redraw() const;

  Window window_;
  std::deque<std::string> lines_;
  TextWindow* previous_;
};

}  // namespace tx::ui
