#include "tarnix/run_summary.h"

#include <string>

#include "common/dates.h"
#include "common/errors.h"
#include "common/exitproc.h"
#include "common/fileops.h"
#include "common/textout.h"
#include "compile/sort.h"
#include "platform/console.h"
#include "runcontrol/logchannel.h"
#include "runcontrol/runstate.h"

namespace tx {
namespace {

uint8_t savedAttribute = 0x07;

std::string CountOrNo(int n) { return n == 0 ? "no" : std::to_string(n); }

}  // namespace

std::string SummaryText(int updatedLists, int errors, int warnings) {
  std::string text = updatedLists == 0 ? "No updates, " : std::to_string(updatedLists) + " nodelist files updated, ";
  text += CountOrNo(errors) + " error" + (errors == 1 ? ", " : "s, ");
  text += CountOrNo(warnings) + " warning" + (warnings == 1 ? "" : "s");
  return text;
}

void InstallRunSummary() {
  savedAttribute = plat::console::Attribute();
  InstallExitProcedure([](int code) {
    plat::console::SetAttribute(ScreenAttribute(6));
    if (!Run.HelpShown) {
      if (code != 0) {
        SayLine("1" + ErrorText(code));
      } else {
        std::string summary = SummaryText(Run.UpdatedLists, Run.ErrorCount, Run.WarningCount);
        WriteStatusAt(10, 2, Centre(summary, 78));
        SayLine("3" + summary);
        SayLine("5Active for " + Elapsed(StartTime));
      }
    }
    if (!Run.SavedListDir.empty()) ChangeDir(Run.SavedListDir);
    if (!Run.SavedCurrentDir.empty()) ChangeDir(Run.SavedCurrentDir);
    CloseLog();
    plat::console::SetAttribute(savedAttribute);
    plat::console::ShowCursor(true);
    CleanWorkFiles(code > 0, {});
  });
}

}  // namespace tx
