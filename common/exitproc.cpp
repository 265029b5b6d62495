// The chain of exit procedures, run last-installed first.
#include "common/exitproc.h"

#include <utility>
#include <vector>

namespace tx {
namespace {

std::vector<ExitProcedure>& Chain() {
  static std::vector<ExitProcedure> chain;
  return chain;
}

int currentCode = 0;

}  // namespace

void Halt(int code) {
  currentCode = code;
  throw ProgramExit{code};
}

void InstallExitProcedure(ExitProcedure procedure) { Chain().push_back(std::move(procedure)); }

int RunExitProcedures(int exitCode) {
  currentCode = exitCode;
  auto& chain = Chain();
  while (!chain.empty()) {
    // Taken off the chain before it runs, so a procedure that ends the
    // program again is not run a second time.
    ExitProcedure procedure = std::move(chain.back());
    chain.pop_back();
    try {
      if (procedure) procedure(currentCode);
    } catch (const ProgramExit& exit) {
      currentCode = exit.code;
    }
  }
  return currentCode;
}

int CurrentExitCode() { return currentCode; }

void ResetExitProcedures() {
  Chain().clear();
  currentCode = 0;
}

}  // namespace tx
