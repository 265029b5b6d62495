// tarnix: keeps the nodelists up to date and compiles them into the index
// files of the mailers, readers and board programs.
#include "runcontrol/startup/tarnix_main.h"

int main(int argc, char** argv) {
  tx::PhaseHooks hooks;
  return tx::TarnixMain(argc, argv, hooks);
}
