// nlsetup's command line.
#pragma once

#include "setup/actions/setup_state.h"

namespace tx {

// Options begin with "-" or "/" and are compared without it in any case:
// NUMBER and CONFIG. Other arguments are ignored.
void ReadOptions(int argc, const char* const* argv, SetupState& state);

}  // namespace tx
