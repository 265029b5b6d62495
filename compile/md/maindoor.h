// The Maindoor index: MDNAMES.NDX, MDOOR.NDX, FILEIDX.MDX and MDPOINTS.LST,
// with INCLUDED.MD, in LstPath.
#pragma once

#include "compile/index_table.h"
#include "config/configuration.h"

namespace tx {

void CompileMaindoor(CompileContext& ctx);

// The row of the index table.
inline constexpr IndexType kMaindoorIndex{"MD", "Md", kTargetMd, CompileMaindoor};

}  // namespace tx
