#include "setup/main_loop.h"

#include "common/exit_codes.h"
#include "common/exitproc.h"
#include "setup/actions/actions.h"
#include "setup/language/language.h"
#include "setup/language/text_numbers.h"
#include "setup/screen/ui_dialogs.h"

namespace tx {

void RunMainLoop(SetupState& state, ui::SetupPrompts& prompts) {
  // The full-screen editor is not built yet: a start without CONFIG says so
  // and then goes on as CONFIG does, compiling and saving at once.
  if (!state.CompileOnly)
    ui::MessageBox(Text(kTableGeneral, kTxtEditorMissing), Text(kTableGeneral, kTxtEditorMissingTitle));
  state.ConfigChanged = true;

  switch (SaveConfiguration(state, prompts)) {
    case SaveResult::Saved:
    case SaveResult::Abandoned:
      return;
    case SaveResult::GaveUp:
      Halt(kExitLocked);
    case SaveResult::Failed:
      Halt(kExitWriteError);
    case SaveResult::TooLarge:
      Halt(kExitConfiguration);
  }
}

}  // namespace tx
