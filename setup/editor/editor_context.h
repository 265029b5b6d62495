// What every window of the editor works with: the state of the run, the
// item table, the records the open windows edit, and how a window ended.
#pragma once

#include <cstdint>

#include "setup/actions/setup_state.h"
#include "setup/items/entry_list_model.h"
#include "setup/items/fields.h"
#include "setup/items/item_table.h"
#include "setup/screen/ui_prompts.h"

namespace tx {

struct EditorContext {
  SetupState& State;
  ui::SetupPrompts& Prompts;
  const ItemTable& Table;
  EditTarget Target;
  // The list of definitions and its marks, while a definition dialog is
  // open from it (F7 copies into the marked ones).
  ListView* DefinitionView = nullptr;
};

// How a window ended.
struct WindowResult {
  enum Kind {
    Closed,     // Esc: back to the window it was opened from
    MoveLeft,   // Left in a pull-down menu: open the menu to the left
    MoveRight,  // Right in a pull-down menu: open the menu to the right
    Leave,      // leave the editor altogether
    Answer,     // an answer button: its text number in Answer
  } Outcome = Closed;
  int AnswerText = 0;
};

// A window whose frame does not fit on the screen. The editor is left (with
// every change kept), and the program ends after the save question with the
// message and a non-zero exit code.
struct LayoutFault {
  int WindowText;
};

}  // namespace tx
