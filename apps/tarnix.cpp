// tarnix: keeps the nodelists up to date and compiles them into the index
// files of the mailers, readers and board programs.
#include "tarnix/tarnix_main.h"

int main(int argc, char** argv) { return tx::TarnixMain(argc, argv); }
