// nlsetup's command line.
#pragma once

#include "setup/actions/setup_state.h"

namespace tx {

// Options begin with "-" or "/" and are compared without it in any case:
// NUMBER and CONFIG. Other arguments are ignored.
void ReadOptions(int argc, const char* const* argv, SetupState& state);

// "--help" (the options and where the files are) and "--version" (the
// version line), in any case: written as plain lines, true when one was
// given and the program is to end.
bool ShowProgramInformationOption(int argc, const char* const* argv);

}  // namespace tx
