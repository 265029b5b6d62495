/*
 * Words the closing summary and registers the exit procedure that reports the result, restores
 * directories and console, and cleans up. The procedure keeps references, so the context, log and
 * work directory must live until it has run.
 */
#include "tarnix/run_summary.h"

#include <string>

#include "common/dates.h"
#include "common/errors.h"
#include "common/exitproc.h"
#include "common/fileops.h"
#include "common/textout.h"
#include "platform/console.h"
#include "runcontrol/align.h"

namespace tx {
namespace {

std::string CountOrNo(int n) { return n == 0 ? "no" : std::to_string(n); }

}  // namespace

std::string SummaryText(int updatedLists, int errors, int warnings) {
  // For example, 2 lists, 1 error and 0 warnings give "2 nodelist files updated, 1 error, no
  // warnings".
  std::string text = updatedLists == 0 ? "No updates, " : std::to_string(updatedLists) + " nodelist files updated, ";
  text += CountOrNo(errors) + " error" + (errors == 1 ? ", " : "s, ");
  text += CountOrNo(warnings) + " warning" + (warnings == 1 ? "" : "s");
  return text;
}

void InstallRunSummary(RunContext& ctx, LogChannel& log, WorkDirectory& work) {
  // Read now, before MainProcedure sets its own colours.
  const uint8_t savedAttribute = plat::console::Attribute();
  InstallExitProcedure([&ctx, &log, &work, savedAttribute](int code) {
    const RunState& run = ctx.Run;
    plat::console::SetAttribute(ctx.Screen.Attribute(6));
    if (!run.HelpShown) {
      if (code != 0) {
        ctx.Line("1" + ErrorText(code));
      } else {
        std::string summary = SummaryText(run.UpdatedLists, run.ErrorCount, run.WarningCount);
        ctx.Screen.WriteStatusAt(10, 2, Centre(summary, 78));
        ctx.Line("3" + summary);
        ctx.Line("5Active for " + Elapsed(run.StartTime));
      }
    }
    // Both are empty when the run ended before saving them. The current directory comes last, so
    // the program ends there.
    if (!run.SavedListDir.empty()) ChangeDir(run.SavedListDir);
    if (!run.SavedCurrentDir.empty()) ChangeDir(run.SavedCurrentDir);
    log.Close();
    plat::console::SetAttribute(savedAttribute);
    plat::console::ShowCursor(true);
    work.Remove();
  });
}

}  // namespace tx
