// The spine of tarnix: start-up in its fixed order, the command line, the
// configuration and its checks, the instance lock, the two phases and the run
// summary on every way out.
#pragma once

#include <functional>

namespace tx {

// What the phases above the run control provide; the program wires them.
struct PhaseHooks {
  std::function<void()> SetUpMailer;
  std::function<void()> RunUpdatePhase;
  std::function<void()> RunCompilePhase;
  // Removes the update phase's work directory when it was created.
  std::function<void()> RemoveWorkDir;
  // Removes the sort's work files; told whether the run ends with an error.
  std::function<void(bool failed)> CleanWorkFiles;
};

// Runs tarnix and returns its exit code; every way out has been through the
// chain of exit procedures when it returns.
int TarnixMain(int argc, char** argv, const PhaseHooks& hooks);

}  // namespace tx
