// The editor's base: a window over the whole screen, painted with the menu
// bar, the two lines, the shaded background and the logo. Opening it keeps
// what the terminal showed; closing it gives that back.
#pragma once

#include <memory>

#include "setup/screen/ui_window.h"

namespace tx::ui {

class Desktop {
 public:
  Desktop();
  ~Desktop();
  Desktop(const Desktop&) = delete;
  Desktop& operator=(const Desktop&) = delete;

  void Paint() const;

 private:
  std::unique_ptr<Window> window_;
};

}  // namespace tx::ui
