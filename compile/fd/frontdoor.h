// The Frontdoor index: USERLIST.FDX, NODELIST.FDX, PHONE.FDX with PHONE.FDA,
// FDNODE.FDA, FDNET.PVT and FDPOINT.PVT in LstPath.
#pragma once

#include "compile/index_table.h"
#include "config/configuration.h"

namespace tx {

void CompileFrontDoor(CompileContext& ctx);

// The row of the index table.
inline constexpr IndexType kFrontdoorIndex{"FD", "Fd", kTargetFd, CompileFrontDoor};

}  // namespace tx
