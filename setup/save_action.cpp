/*
 * Writes the configuration to its binary file with a progress display and turns the outcome into a
 * SaveResult.
 */
#include "config/configfile.h"
#include "setup/actions.h"
#include "setup/ui_progress.h"

namespace tx {

SaveResult SaveConfiguration(SetupState& state, ui::SetupPrompts& prompts) {
  prompts.ResetWaiting();
  bool saved = false;
  {
    ui::SaveProgress progress;
    prompts.SetProgress(&progress);
    saved = WriteBinaryConfiguration(state.BinPath, state.Config, prompts);
    // progress ends with this block, so prompts must let go of the pointer first.
    prompts.SetProgress(nullptr);
  }
  if (saved) return SaveResult::Saved;
  if (prompts.GaveUp()) return SaveResult::GaveUp;
  if (prompts.UserQuit()) return SaveResult::Abandoned;
  return SaveResult::Failed;
}

}  // namespace tx
