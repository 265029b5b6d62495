// The reading pass of the Maindoor compiler.
#pragma once

#include <string_view>

#include "compile/compile_driver.h"
#include "compile/sort.h"

namespace tx {

// Reads every list of the Maindoor target into the name sort, writes
// FILEIDX.MDX (one line per list read) and MDPOINTS.LST (the rebuilt line of
// every point) to the given paths, and returns the number of name runs.
//
// Entries whose line offset does not fit its 24 bits (a list, or
// MDPOINTS.LST, past 16 MB) and the entries of lists beyond the 256th are
// left out and counted as excluded: a wrapped offset would point a mailer at
// the wrong line. Each list names the first such entry with its line and
// counts the others in one line at its end, a warning each.
int ReadMaindoor(CompileContext& ctx, const ExternalSort& nameSort, std::string_view fileIdxPath,
                 std::string_view pointsPath);

}  // namespace tx
