// tarnix: keeps the nodelists up to date and compiles them into the index
// files of the mailers, readers and board programs.
#include "compile/compile_driver.h"
#include "compile/sort.h"
#include "mailer/freeze.h"
#include "runcontrol/startup/tarnix_main.h"

int main(int argc, char** argv) {
  tx::PhaseHooks hooks;
  hooks.SetUpMailer = tx::SetUpMailer;
  hooks.RunCompilePhase = tx::RunCompilePhase;
  hooks.CleanWorkFiles = [](bool failed) { tx::CleanWorkFiles(failed, {}); };
  return tx::TarnixMain(argc, argv, hooks);
}
