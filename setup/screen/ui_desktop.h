// The editor's base, the bottom layer of the screen: the menu bar's row,
// the two lines, the shaded background and the logo over the whole screen.
// Opening it keeps what the terminal showed; closing it gives that back.
#pragma once

#include "setup/screen/ui_screen.h"

namespace tx::ui {

class Desktop final : public PaintLayer {
 public:
  Desktop();
  ~Desktop() override;

  void Paint() const override;
};

}  // namespace tx::ui
