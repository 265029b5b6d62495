// nlsetup's full-screen editor: the menu bar and every window of the item
// table, over the configuration of the run.
#pragma once

#include "setup/actions/setup_state.h"
#include "setup/screen/ui_prompts.h"

namespace tx {

struct EditorEnd {
  // A window of the table did not fit on the screen: its text number. The
  // caller still asks whether to save, then ends the program non-zero.
  bool LayoutFault = false;
  int WindowText = 0;
};

// Runs the main menu until the user leaves it (Esc on the menu bar, Leave,
// Alt-X, Alt-Q). Every change is made in state.Config and marks
// state.ConfigChanged; nothing is saved here.
EditorEnd RunEditor(SetupState& state, ui::SetupPrompts& prompts);

// The message of a layout fault, as the program ends with it.
std::string LayoutFaultMessage(int windowText);

}  // namespace tx
