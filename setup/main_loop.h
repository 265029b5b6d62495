// nlsetup's main loop: the editor on a terminal, then the save of a changed
// configuration.
#pragma once

#include <functional>

#include "setup/actions/setup_state.h"
#include "setup/editor/editor.h"
#include "setup/screen/ui_prompts.h"

namespace tx {

using EditorRun = std::function<EditorEnd(SetupState&, ui::SetupPrompts&)>;

// With the option CONFIG, or without a terminal (after a line that says
// so), the configuration is compiled and saved at once. Otherwise the
// editor runs until it is left; a changed configuration is then saved,
// discarded or taken back to the editor as the user answers, and a save
// that did not happen takes it back to the editor too, so that no change is
// lost unasked.
//
// Ends the program (Halt) with 120 when an unattended save gave up waiting
// for a locked TARNIX.BIN, with 101 when it could not be written and with 114
// when a compiled table was too large, so that a script sees the failure;
// after a window that did not fit on the screen, with 112 and its message.
void RunMainLoop(SetupState& state, ui::SetupPrompts& prompts, const EditorRun& editor = RunEditor);

}  // namespace tx
