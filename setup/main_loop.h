// nlsetup's main loop: the editor (until it is built, a message box that
// says so), then the save of a changed configuration.
#pragma once

#include "setup/actions/setup_state.h"
#include "setup/screen/ui_prompts.h"

namespace tx {

// Ends the program (Halt) with 120 when an unattended save gave up waiting
// for a locked TARNIX.BIN, with 101 when it could not be written and with 114
// when a compiled table was too large, so that a script sees the failure.
void RunMainLoop(SetupState& state, ui::SetupPrompts& prompts);

}  // namespace tx
