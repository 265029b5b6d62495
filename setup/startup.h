// nlsetup from start to end: set-up, load or import, the main loop and the
// save. Returns the exit code; an early end comes as tx::ProgramExit (Halt),
// which the caller hands to the exit procedures.
#pragma once

namespace tx {

int RunNlsetup(int argc, const char* const* argv);

}  // namespace tx
