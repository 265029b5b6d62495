#include "common/exit_codes.h"
#include "common/exitproc.h"
#include "config/configfile.h"
#include "setup/actions/actions.h"
#include "setup/screen/ui_progress.h"

namespace tx {

SaveResult SaveConfiguration(SetupState& state, ui::SetupPrompts& prompts) {
  prompts.ResetWaiting();
  bool saved = false;
  {
    ui::SaveProgress progress;
    prompts.SetProgress(&progress);
    try {
      saved = WriteBinaryConfiguration(state.BinPath, state.Config, prompts);
    } catch (const ProgramExit& exit) {
      // The table compilers end the program with 0 when a table is too
      // large; the caller decides how the run ends.
      prompts.SetProgress(nullptr);
      if (exit.code != kExitNormal) throw;
      return SaveResult::TooLarge;
    }
    prompts.SetProgress(nullptr);
  }
  if (saved) return SaveResult::Saved;
  if (prompts.GaveUp()) return SaveResult::GaveUp;
  if (prompts.UserQuit()) return SaveResult::Abandoned;
  return SaveResult::Failed;
}

}  // namespace tx
