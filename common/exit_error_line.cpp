// The line each program writes at exit when it ends with an error code.
#include "common/errors.h"
#include "common/exit_codes.h"
#include "common/exitproc.h"
#include "common/textout.h"

namespace tx {

std::string ExitTag(int code) {
  if (code > 255) return "XMS";
  if (code >= 200) return "RUN";
  if (code >= 109) return "PRG";
  return "DOS";
}

void InstallExitTimeErrorLine() {
  InstallExitProcedure([](int code) {
    // 255 is the user's own abort; it needs no explanation.
    if (code == kExitNormal || code == kExitUserAbort) return;
    if (OutputLineOpen()) Say("\n");
    SayLine(ExitTag(code) + " error: " + ErrorText(code));
  });
}

}  // namespace tx
