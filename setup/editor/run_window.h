// RunWindow: opens a window of the item table, runs its items until it is
// left, closes it. The main menu is RunWindow on the menu bar.
#pragma once

#include <cstdint>

#include "setup/editor/editor_context.h"

namespace tx {

// `level` counts the windows open below this one (the menu bar is 0); a
// pull-down menu hands Left and Right back to the menu bar. Throws
// LayoutFault when the window's frame does not fit on the screen.
WindowResult RunWindow(EditorContext& ctx, int level, uint32_t window, bool pullDown = false);

}  // namespace tx
