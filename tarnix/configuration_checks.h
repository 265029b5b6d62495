// The checks of the loaded configuration against the file system.
#pragma once

#include <string>

#include "config/configuration.h"
#include "runcontrol/runstate.h"

namespace tx {

// "label  path is undefined" / "Unable to access label path"; counts an error.
void CheckDirectory(RunState& run, const std::string& label, const std::string& path);
// Two equal directories: the two overlap lines; counts an error.
void CheckOverlap(RunState& run, const std::string& a, const std::string& b);

// The default temporary directory, every directory check and the overlap
// checks in their order; then the list and BBS directories of every nodelist
// definition, where the defaults are filled in. Ends the program with 114
// when anything failed.
void CheckConfiguredDirectories(Configuration& cfg, RunState& run);

}  // namespace tx
