// Ending the program through the chain of exit procedures.
//
// Any part of the program may end it with an exit code (Halt). The chain of
// exit procedures then runs in the reverse order of installation; an exit
// procedure may itself end the program with another code, which replaces the
// code seen by the procedures after it.
#pragma once

#include <functional>

namespace tx {

// Thrown by Halt; main catches it and runs the chain.
struct ProgramExit {
  int code;
};

[[noreturn]] void Halt(int code);

using ExitProcedure = std::function<void(int exitCode)>;

// Adds a procedure; the last installed runs first.
void InstallExitProcedure(ExitProcedure procedure);

// Runs and removes every installed procedure, last installed first, and
// returns the final exit code.
int RunExitProcedures(int exitCode);

// The exit code of the chain while it runs (the code given to Halt before).
int CurrentExitCode();

// Drops every installed procedure without running it (tests).
void ResetExitProcedures();

}  // namespace tx
