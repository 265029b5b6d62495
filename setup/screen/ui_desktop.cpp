/*
 * Paints the lowest layer from the current screen size, so opening and a later resize use the same
 * code. The base class registers the layer before the constructor's body sets the status line and
 * repaints. Paint leaves the last row untouched.
 */
#include "setup/screen/ui_desktop.h"

#include <string>
#include <string_view>

#include "setup/language/language.h"
#include "setup/language/text_numbers.h"
#include "setup/screen/ui_status.h"

namespace tx::ui {

namespace {

constexpr int kLogoColumn = 17;  // column 18 counted from 1
constexpr std::string_view kLogo[5] = {
    "##### ###  ####  #   # ### #   #",
    "  #  #   # #   # ##  #  #   # # ",
    "  #  ##### ####  # # #  #    #  ",
    "  #  #   # #  #  #  ##  #   # # ",
    "  #  #   # #   # #   # ### #   #",
};

}  // namespace

Desktop::Desktop() {
  if (!Interactive()) return;
  StatusLine(kStsDesktop);
  Repaint();
}

Desktop::~Desktop() = default;

void Desktop::Paint() const {
  if (!Interactive()) return;
  int rows = Rows(), cols = Cols();
  Fill(0, 0, 0, cols - 1, Style::Bar);
  // The program's name at the right end of the menu bar.
  std::string title = Text(kTableGeneral, kTxtMenuBarTitle);
  // A title of 10 characters on 80 columns starts at column 69 and leaves the last column blank.
  Put(0, cols - static_cast<int>(title.size()) - 1, title, Style::Bar);
  PutGlyph(1, 0, Glyph::HLine, cols, Style::Bar);
  for (int row = 2; row <= rows - 3; ++row) PutGlyph(row, 0, Glyph::Shade, cols, Style::Desktop);
  if (rows - 2 > 1) PutGlyph(rows - 2, 0, Glyph::HLine, cols, Style::Bar);
  // The logo starts two rows above the middle row.
  int top = (rows + 1) / 2 - 1 - 2;
  for (int i = 0; i < 5; ++i) {
    int row = top + i;
    // With 25 rows the logo fills rows 10 to 14; on a low screen the rows that would cover the two
    // lines are dropped.
    if (row < 2 || row > rows - 3) continue;
    for (size_t c = 0; c < kLogo[i].size(); ++c)
      if (kLogo[i][c] == '#') PutGlyph(row, kLogoColumn + static_cast<int>(c), Glyph::DarkShade, 1, Style::Desktop);
  }
}

}  // namespace tx::ui
