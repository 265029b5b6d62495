/*
 * Loads a help document with its index into memory and lets the user scroll through it until Quit
 * or Esc. A failed read or a fault from ParseHelpIndex ends in a message box before any help
 * window opens. After that `top`, the first visible line, ties the parts together: the keys move
 * it and the content callback draws from it. Both limit it by the current window height, since the
 * window follows the screen.
 */
#include "setup/help/help_viewer.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/files.h"
#include "setup/help/help_index.h"
#include "setup/language/language.h"
#include "setup/language/text_numbers.h"
#include "setup/screen/ui_dialogs.h"
#include "setup/screen/ui_keys.h"
#include "setup/screen/ui_status.h"
#include "setup/screen/ui_window.h"

namespace tx {

namespace {

// Far more than the help will ever be; a file larger than this is not ours.
constexpr int64_t kLargestHelpFile = 16 * 1024 * 1024;

bool ReadWhole(const std::string& path, std::string& bytes) {
  plat::File file;
  if (plat::Open(file, path, plat::Access::Read, plat::Share::DenyNone) != 0) return false;
  int64_t size = 0;
  // The size is checked before the buffer is made, so an oversized file costs no memory.
  if (plat::Size(file, size) != 0 || size < 0 || size > kLargestHelpFile) return false;
  bytes.resize(static_cast<size_t>(size));
  size_t got = 0;
  if (plat::Read(file, bytes.data(), bytes.size(), got) != 0) return false;
  // A read may deliver less than the size announced; the unread tail must not reach the parser as
  // zeros.
  bytes.resize(got);
  return true;
}

// A screen of 25 rows and 80 columns gives {0, 0, 22, 79}; on a very low screen the third value
// stays at 2.
ui::Rect ViewerArea() { return ui::Rect{0, 0, std::max(ui::Rows() - 3, 2), ui::Cols() - 1}; }

}  // namespace

void ShowHelp(const std::string& directory, int topic) {
  const std::string idxPath = directory + kHelpIndexName;
  const std::string docPath = directory + kHelpDocumentName;
  std::string document, indexBytes;
  HelpIndex index;
  bool read = ReadWhole(docPath, document) && ReadWhole(idxPath, indexBytes);
  if (!read || ParseHelpIndex(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(indexBytes.data()),
                                                        indexBytes.size()),
                              document.size(), index) != HelpFault::None) {
    ui::MessageBox(Text(kTableGeneral, kTxtHelpDamaged) + ";;" + (read ? idxPath : docPath),
                   Text(kTableGeneral, kTxtHelpTitle));
    return;
  }

  size_t top = TopLineOf(index, topic);
  ui::Window window(ViewerArea(), Text(kTableGeneral, kTxtHelpTitle));
  // At least 1, so that a page key still moves in a window without inner rows.
  auto height = [&] { return static_cast<size_t>(std::max(window.InnerHeight(), 1)); };
  // 100 lines in 20 rows give 80; a document that fits the window gives 0 and does not scroll.
  auto lastTop = [&] { return index.Offsets.size() > height() ? index.Offsets.size() - height() : 0; };
  auto keep = [&] { top = std::min(top, lastTop()); };
  keep();
  window.FollowScreen(ViewerArea);
  window.SetContent([&] {
    // The height may have changed since the last key, so `top` is limited again before drawing.
    keep();
    int width = std::max(window.InnerWidth() - 1, 0);
    for (int row = 0; row < window.InnerHeight(); ++row) {
      std::string line = DocumentLine(document, index, top + static_cast<size_t>(row));
      // Cuts a long line and fills a short one with blanks, which overwrite what the row showed
      // before.
      line.resize(static_cast<size_t>(width), ' ');
      window.Print(row, 0, line, ui::Style::Window);
    }
  });
  ui::StatusScope status(kStsHelp);
  for (;;) {
    window.Repaint();
    switch (ui::ReadKey()) {
      case ui::kKeyUp: top = top > 0 ? top - 1 : 0; break;
      case ui::kKeyDown: top = std::min(top + 1, lastTop()); break;
      case ui::kKeyPageUp: top = top > height() ? top - height() : 0; break;
      case ui::kKeyPageDown: top = std::min(top + height(), lastTop()); break;
      case ui::kKeyHome: top = 0; break;
      case ui::kKeyEnd: top = lastTop(); break;
      case ui::kKeyQuit:
      case ui::kKeyEsc: return;
      default: break;
    }
  }
}

}  // namespace tx
