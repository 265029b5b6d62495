#include "setup/main_loop.h"

#include <optional>

#include "common/exit_codes.h"
#include "common/exitproc.h"
#include "common/textout.h"
#include "setup/actions/actions.h"
#include "setup/language/language.h"
#include "setup/language/text_numbers.h"
#include "setup/screen/ui_dialogs.h"
#include "setup/screen/ui_output.h"
#include "setup/screen/ui_screen.h"

namespace tx {

namespace {

// Unattended: the result of the save is the end of the program.
void SaveAtOnce(SetupState& state, ui::SetupPrompts& prompts) {
  switch (SaveConfiguration(state, prompts)) {
    case SaveResult::Saved:
    case SaveResult::Abandoned: return;
    case SaveResult::GaveUp: Halt(kExitLocked);
    case SaveResult::Failed: Halt(kExitWriteError);
    case SaveResult::TooLarge: Halt(kExitConfiguration);
  }
}

// In the editor: true when the configuration was saved. The lines of a
// failed save stay on the screen behind the message that says so.
bool SaveFromEditor(SetupState& state, ui::SetupPrompts& prompts) {
  ui::TextWindow lines(Text(kTableGeneral, kTxtProgressTitle));
  SaveResult result = SaveConfiguration(state, prompts);
  if (result == SaveResult::Saved) return true;
  ui::MessageBox(Text(kTableGeneral, kTxtNotSaved), Text(kTableGeneral, kTxtProgressTitle));
  return false;
}

}  // namespace

void RunMainLoop(SetupState& state, ui::SetupPrompts& prompts, const EditorRun& editor) {
  const bool editing = !state.CompileOnly && ui::Interactive();
  if (!editing) {
    if (!state.CompileOnly) SayLine(Text(kTableGeneral, kTxtEditorNeedsTerminal));
    state.ConfigChanged = true;
    SaveAtOnce(state, prompts);
    return;
  }

  std::optional<int> fault;
  for (;;) {
    EditorEnd end = editor(state, prompts);
    if (end.LayoutFault) fault = end.WindowText;
    if (!state.ConfigChanged) break;
    ui::SaveAnswer answer = ui::AskSaveChanges();
    if (answer == ui::SaveAnswer::Discard) break;
    if (answer == ui::SaveAnswer::Save && SaveFromEditor(state, prompts)) break;
  }
  if (fault) {
    const std::string message = LayoutFaultMessage(*fault);
    ui::MessageBox(message, Text(kTableGeneral, kTxtLayoutFaultTitle));
    SayLine(message);
    Halt(kExitInternalError);
  }
}

}  // namespace tx
