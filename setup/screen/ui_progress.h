// The small window shown while TARNIX.BIN is saved: three steps, each marked
// as the save reaches it. Without a terminal each step is a plain line.
#pragma once

#include <memory>

#include "setup/screen/ui_window.h"

namespace tx::ui {

class SaveProgress {
 public:
  SaveProgress();
  ~SaveProgress();
  SaveProgress(const SaveProgress&) = delete;
  SaveProgress& operator=(const SaveProgress&) = delete;

  // Step 1, 2 or 3 has begun.
  void Step(int step);

 private:
  void Draw() const;
  std::unique_ptr<Window> window_;
  int step_ = 0;
};

}  // namespace tx::ui
