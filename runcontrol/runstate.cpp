/*
 * Holds the run-wide globals, which ResetRunState resets together; Run has its own StartTime,
 * ProgramPath and ComSpec.
 */
#include "runcontrol/runstate.h"

namespace tx {

RunState Run;
uint32_t StartTime = 0;
std::string ProgramPath;
std::string ComSpec;
CompileCounters Counters;

void ResetRunState() {
  Run = RunState{};
  StartTime = 0;
  ProgramPath.clear();
  ComSpec.clear();
  Counters.Clear();
}

}  // namespace tx
