// The header panel (rows 1 to 11), the status line and the keyboard poll.
#include <array>
#include <string>

#include "common/dates.h"
#include "common/exit_codes.h"
#include "common/exitproc.h"
#include "common/textout.h"
#include "config/configuration.h"
#include "platform/console.h"
#include "platform/process.h"
#include "platform/system.h"
#include "runcontrol/align.h"
#include "runcontrol/status_screen.h"

namespace tx {
namespace {

// Draws the header panel and status line at fixed screen positions and polls the keyboard while
// the run goes on. DrawPanel puts up the labels of a mode and remembers it in panelMode_;
// RefreshPanel then fills in the figures that belong to that mode, so the mode has to be drawn
// first. ShowNodelist and ShowProgress both end in RefreshPanel, which polls the keyboard, so a
// call that looks like plain drawing can end the program through Halt.
constexpr std::array<uint8_t, 11> kColour = {0x03, 0x01, 0x0B, 0x1E, 0x08, 0x71, 0x07, 0x03, 0x20, 0x21, 0x17};
constexpr std::array<uint8_t, 11> kMonochrome = {0x07, 0x07, 0x07, 0x70, 0x08, 0x70, 0x07, 0x0F, 0x70, 0x70, 0x07};

constexpr int kStatusRow = 10;
constexpr int kSeparatorRow = 11;

// The program's name in block letters of the shade character, five rows.
constexpr const char* kPicture[5] = {
    "\xB1\xB1\xB1\xB1\xB1  \xB1\xB1\xB1   \xB1\xB1\xB1\xB1   \xB1   \xB1  \xB1\xB1\xB1  \xB1   \xB1",
    "  \xB1   \xB1   \xB1  \xB1   \xB1  \xB1\xB1  \xB1   \xB1    \xB1 \xB1 ",
    "  \xB1   \xB1\xB1\xB1\xB1\xB1  \xB1\xB1\xB1\xB1   \xB1 \xB1 \xB1   \xB1     \xB1  ",
    "  \xB1   \xB1   \xB1  \xB1  \xB1   \xB1  \xB1\xB1   \xB1    \xB1 \xB1 ",
    "  \xB1   \xB1   \xB1  \xB1   \xB1  \xB1   \xB1  \xB1\xB1\xB1  \xB1   \xB1",
};

void Put(int row, int col, std::string_view text, uint8_t attribute) {
  plat::console::WriteAt(row, col, text, attribute);
}

// Zero is shown as "<na>", right-aligned in the same 8 columns as a number.
std::string Count(uint32_t value) { return RightAlign(value == 0 ? "<na>" : std::to_string(value), 8); }

}  // namespace

void StatusScreen::DrawCounters() {
  Put(7, 70, RightAlign(std::to_string(run_->ErrorCount), 8), Normal());
  Put(8, 70, RightAlign(std::to_string(run_->WarningCount), 8), Normal());
}

// The 78 blanks cover columns 2 to 79 and leave column 1 alone.
void StatusScreen::ClearPanelRows(int from, int to) {
  for (int row = from; row <= to; ++row) Put(row, 2, std::string(78, ' '), Normal());
}

uint8_t StatusScreen::Attribute(int entry) const {
  // An entry outside the 11-entry tables falls back to 6, the normal attribute, which is 0x07 in
  // both tables.
  if (entry < 0 || entry > 10) entry = 6;
  return monochrome_ ? kMonochrome[entry] : kColour[entry];
}

std::string SystemVersionText() { return plat::GetSystemVersion().Text; }

void StatusScreen::DrawPanel(int mode) {
  // Drawing the current mode again does nothing. Because panelMode_ starts at 0, the first call
  // with a real mode gets through.
  if (mode == panelMode_) return;
  plat::console::SaveCursor();
  switch (mode) {
    case 1: {
      ClearPanelRows(1, 11);
      Put(1, 2, Centre(kVersionText, 78), Normal());
      for (int row = 0; row < 5; ++row) Put(4 + row, 8, kPicture[row], Normal());
      Put(kSeparatorRow, 2, std::string(78, '\xC4'), Attribute(1));
      std::string version = SystemVersionText();
      // Right-aligns the version so that it ends in column 77: 20 characters start at 58. A text
      // of 77 or more would start left of column 2 and is held there.
      int col = 77 - static_cast<int>(version.size()) + 1;
      if (col < 2) col = 2;
      Put(kSeparatorRow, col, version, Normal());
      plat::console::SetAttribute(Normal());
      plat::console::ClearWindow();
      break;
    }
    // Nothing is cleared here, so what earlier modes drew stays around the new label.
    case 3:
      Put(5, 61, "Lists", Normal());
      break;
    case 4:
      // Takes away the block letters but keeps the title in row 1 and the separator in row 11.
      ClearPanelRows(3, 10);
      {
        const char* first[] = {"Zone", "Region", "Host", "Hub", "Node"};
        const char* second[] = {"Down", "Pvt", "Hold", "Point", "Pvt pnt"};
        for (int i = 0; i < 5; ++i) {
          Put(4 + i, 4, first[i], Normal());
          Put(4 + i, 23, second[i], Normal());
        }
        Put(4, 42, "Hold pnt", Normal());
        Put(5, 42, "Down pnt", Normal());
        Put(7, 42, "Included", Normal());
        Put(8, 42, "Excluded", Normal());
        Put(4, 61, "Names", Normal());
        Put(5, 61, "Nodes", Normal());
      }
      break;
    // Mode 2 comes here and gets just the error and warning labels below.
    default:
      break;
  }
  Put(7, 61, "Errors", Normal());
  Put(8, 61, "Warnings", Normal());
  DrawCounters();
  panelMode_ = mode;
  plat::console::RestoreCursor();
  Say("");
}

void StatusScreen::RefreshPanel() {
  plat::console::SaveCursor();
  if (panelMode_ == 3) {
    // A negative count is raised to 0 before the cast; otherwise it would show as a huge unsigned
    // number instead of "<na>".
    Put(5, 70, Count(static_cast<uint32_t>(run_->ListCount > 0 ? run_->ListCount : 0)), Normal());
  } else if (panelMode_ == 4 && counters_ != nullptr) {
    const CompileCounters& counters = *counters_;
    // These indexes follow the label order in DrawPanel: row 4 pairs "Zone" with Kind[2] and
    // "Down" with Kind[8], row 8 pairs "Node" with Kind[1] and "Pvt pnt" with Kind[13]. Change
    // both places together.
    const int firstKinds[] = {2, 3, 4, 5, 1};
    const int secondKinds[] = {8, 6, 7, 10, 13};
    for (int i = 0; i < 5; ++i) {
      Put(4 + i, 13, Count(counters.Kind[firstKinds[i]]), Normal());
      Put(4 + i, 32, Count(counters.Kind[secondKinds[i]]), Normal());
    }
    Put(4, 51, Count(counters.Kind[11]), Normal());
    Put(5, 51, Count(counters.Kind[12]), Normal());
    Put(7, 51, Count(counters.Included), Normal());
    Put(8, 51, Count(counters.Excluded), Normal());
    Put(4, 70, Count(counters.Names), Normal());
    Put(5, 70, Count(counters.Nodes), Normal());
  }
  DrawCounters();
  plat::console::RestoreCursor();
  PollKeyboard();
}

void PollKeyboard() {
  // Empties the key queue, dropping keys other than Ctrl-C (code 3).
  for (;;) {
    int key = plat::console::PollKey();
    if (key < 0) break;
    if (key == 3) Halt(kExitUserAbort);
    // Reading the scan code here keeps it from being taken for a key of its own, such as a 3 that
    // would count as Ctrl-C.
    if (key == 0) plat::console::PollKey();  // the scan code of an extended key
  }
  if (plat::TerminationRequested()) Halt(kExitUserAbort);
}

void StatusScreen::WriteStatusAt(int row, int col, std::string_view text) { Put(row, col, text, Normal()); }

void StatusScreen::ShowStep(std::string_view verb, std::string_view object, std::string_view tail) {
  std::string head = std::string(verb) + " " + std::string(object);
  // With a tail, a short head is padded to 22 columns, so the tail starts at column 28 (6 + 22),
  // where ShowProgress puts its bar.
  std::string text = tail.empty() ? Centre(head, 70) : LeftAlign(LeftAlign(head, 22) + std::string(tail), 70);
  WriteStatusAt(kStatusRow, 6, text);
}

void StatusScreen::ShowNodelist(std::string_view name) {
  // Padding to 22 columns ends at column 27, just before the progress bar.
  WriteStatusAt(kStatusRow, 6, LeftAlign("Nodelist " + std::string(name), 22));
  RefreshPanel();
}

void StatusScreen::ShowProgress(int32_t value, int32_t total) {
  WriteStatusAt(kStatusRow, 28, ProgressBar(value, total));
  RefreshPanel();
}

uint32_t StatusScreen::MarkIndex(std::string_view tag) {
  // Moves on before writing: from the initial 7, the first tag lands at column 10 and the next at
  // 13.
  indexColumn_ += 3;
  WriteStatusAt(kSeparatorRow, indexColumn_, tag);
  return plat::NowPacked();
}

void StatusScreen::ShowWide(std::string_view text) { WriteStatusAt(kStatusRow, 6, LeftAlign(text, 73)); }

void StatusScreen::ShowShort(std::string_view text) { WriteStatusAt(kStatusRow, 6, LeftAlign(text, 22)); }

}  // namespace tx
