// nlsetup: turns TARNIX.CFG into TARNIX.BIN (see setup/startup.h).
#include "common/exitproc.h"
#include "setup/startup.h"

int main(int argc, char** argv) {
  int code = 0;
  try {
    code = tx::RunNlsetup(argc, argv);
  } catch (const tx::ProgramExit& exit) {
    code = exit.code;
  }
  return tx::RunExitProcedures(code);
}
