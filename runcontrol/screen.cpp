// The header panel (rows 1 to 11), the status line and the keyboard poll.
#include <array>
#include <string>

#include "common/dates.h"
#include "common/exitproc.h"
#include "common/textout.h"
#include "config/configuration.h"
#include "platform/console.h"
#include "platform/process.h"
#include "platform/system.h"
#include "runcontrol/logchannel.h"
#include "runcontrol/runstate.h"

namespace tx {
namespace {

// ScreenAttribute indexes both tables with the same entry number, so they must keep the same order
// and length.
constexpr std::array<uint8_t, 11> kColour = {0x03, 0x01, 0x0B, 0x1E, 0x08, 0x71, 0x07, 0x03, 0x20, 0x21, 0x17};
constexpr std::array<uint8_t, 11> kMonochrome = {0x07, 0x07, 0x07, 0x70, 0x08, 0x70, 0x07, 0x0F, 0x70, 0x70, 0x07};
bool monochrome = false;

constexpr int kStatusRow = 10;
constexpr int kSeparatorRow = 11;
// MarkIndex adds 3 before it draws, so the first tag lands in column 10.
int indexColumn = 7;

uint8_t Normal() { return ScreenAttribute(6); }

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

// A zero count shows as "<na>", while the error and warning counts in DrawCounters show a plain 0.
std::string Count(uint32_t value) { return RightAlign(value == 0 ? "<na>" : std::to_string(value), 8); }

void DrawCounters() {
  Put(7, 70, RightAlign(std::to_string(Run.ErrorCount), 8), Normal());
  Put(8, 70, RightAlign(std::to_string(Run.WarningCount), 8), Normal());
}

// Both rows are included; columns 2 to 79 are blanked.
void ClearPanelRows(int from, int to) {
  for (int row = from; row <= to; ++row) Put(row, 2, std::string(78, ' '), Normal());
}

}  // namespace

uint8_t ScreenAttribute(int entry) {
  if (entry < 0 || entry > 10) entry = 6;
  return monochrome ? kMonochrome[entry] : kColour[entry];
}

// Toggles, so a second call goes back to colour.
void UseMonochrome() { monochrome = !monochrome; }

std::string SystemVersionText() { return plat::GetSystemVersion().Text; }

// Does nothing when the mode is already shown. Mode 1 draws the whole header, mode 3 adds the list
// label to what is there, and mode 4 replaces the picture with the counter labels. RefreshPanel
// later uses the stored mode to choose which figures to fill in.
void DrawPanel(int mode) {
  if (mode == Run.PanelMode) return;
  plat::console::SaveCursor();
  switch (mode) {
    case 1: {
      ClearPanelRows(1, 11);
      Put(1, 2, Centre(kVersionText, 78), Normal());
      for (int row = 0; row < 5; ++row) Put(4 + row, 8, kPicture[row], Normal());
      Put(kSeparatorRow, 2, std::string(78, '\xC4'), ScreenAttribute(1));
      std::string version = SystemVersionText();
      // Right-aligns the version over the separator so that it ends in column 77: 20 characters
      // start at column 58. A very long text starts at column 2 instead.
      int col = 77 - static_cast<int>(version.size()) + 1;
      if (col < 2) col = 2;
      Put(kSeparatorRow, col, version, Normal());
      plat::console::SetAttribute(Normal());
      plat::console::ClearWindow();
      break;
    }
    case 3:
      Put(5, 61, "Lists", Normal());
      break;
    case 4:
      // Spares the title in row 1 and the separator in row 11.
      ClearPanelRows(3, 10);
      {
        // The order of these labels must match firstKinds and secondKinds in RefreshPanel, which
        // fill in the figures by row.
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
    default:
      break;
  }
  // Drawn after the switch because modes 1 and 4 blank these rows.
  Put(7, 61, "Errors", Normal());
  Put(8, 61, "Warnings", Normal());
  DrawCounters();
  Run.PanelMode = static_cast<int16_t>(mode);
  plat::console::RestoreCursor();
  Say("");
}

void RefreshPanel() {
  plat::console::SaveCursor();
  if (Run.PanelMode == 3) {
    // A negative count is taken as 0 before the cast, or it would show as a huge unsigned number.
    Put(5, 70, Count(static_cast<uint32_t>(Run.ListCount > 0 ? Run.ListCount : 0)), Normal());
  } else if (Run.PanelMode == 4) {
    const int firstKinds[] = {2, 3, 4, 5, 1};
    const int secondKinds[] = {8, 6, 7, 10, 13};
    for (int i = 0; i < 5; ++i) {
      Put(4 + i, 13, Count(Counters.Kind[firstKinds[i]]), Normal());
      Put(4 + i, 32, Count(Counters.Kind[secondKinds[i]]), Normal());
    }
    Put(4, 51, Count(Counters.Kind[11]), Normal());
    Put(5, 51, Count(Counters.Kind[12]), Normal());
    Put(7, 51, Count(Counters.Included), Normal());
    Put(8, 51, Count(Counters.Excluded), Normal());
    Put(4, 70, Count(Counters.Names), Normal());
    Put(5, 70, Count(Counters.Nodes), Normal());
  }
  DrawCounters();
  plat::console::RestoreCursor();
  PollKeyboard();
}

// Empties the key queue on each call: key 3 (Ctrl-C) halts with code 255, other keys are
// discarded. A termination request is checked even when no key is waiting.
void PollKeyboard() {
  for (;;) {
    int key = plat::console::PollKey();
    if (key < 0) break;
    if (key == 3) Halt(255);
    // Without this second read, a scan code of 3 would be taken for Ctrl-C on the next turn.
    if (key == 0) plat::console::PollKey();  // the scan code of an extended key
  }
  if (plat::TerminationRequested()) Halt(255);
}

void WriteStatusAt(int row, int col, std::string_view text) { Put(row, col, text, Normal()); }

// Without a tail the head is centred over 70 columns. With one, the head is cut or padded to 22
// columns, so the tail starts at column 28, where ShowProgress draws its bar. Padding to 70 wipes
// the text of the step before.
void ShowStep(std::string_view verb, std::string_view object, std::string_view tail) {
  std::string head = std::string(verb) + " " + std::string(object);
  std::string text = tail.empty() ? Centre(head, 70) : LeftAlign(LeftAlign(head, 22) + std::string(tail), 70);
  WriteStatusAt(kStatusRow, 6, text);
}

// Writes columns 6 to 27 only, which leaves a progress bar to the right in place.
void ShowNodelist(std::string_view name) {
  WriteStatusAt(kStatusRow, 6, LeftAlign("Nodelist " + std::string(name), 22));
  RefreshPanel();
}

// The bar text is 47 characters wide and takes columns 28 to 74. The refresh also polls the
// keyboard, so a long step that reports progress can be interrupted.
void ShowProgress(int32_t value, int32_t total) {
  WriteStatusAt(kStatusRow, 28, ProgressBar(value, total));
  RefreshPanel();
}

// Each call moves 3 columns right and nothing here moves back. The packed time of the call is
// returned to the caller.
uint32_t MarkIndex(std::string_view tag) {
  indexColumn += 3;
  WriteStatusAt(kSeparatorRow, indexColumn, tag);
  return plat::NowPacked();
}

// Covers columns 6 to 78, so it wipes a progress bar as well; ShowShort leaves the bar standing.
void ShowWide(std::string_view text) { WriteStatusAt(kStatusRow, 6, LeftAlign(text, 73)); }

void ShowShort(std::string_view text) { WriteStatusAt(kStatusRow, 6, LeftAlign(text, 22)); }

}  // namespace tx
