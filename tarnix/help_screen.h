#pragma once

#include "runcontrol/runstate.h"
#include "runcontrol/status_screen.h"

namespace tx {

// Shows the switches and ends the program with exit code 0, without summary.
[[noreturn]] void ShowHelpScreen(const StatusScreen& screen, RunState& run);

}  // namespace tx
