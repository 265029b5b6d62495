// The Version7 index: NODEX.DAT, NODEX.NDX, SYSOP.NDX and FIDOUSER.LST.
#pragma once

#include "compile/index_table.h"
#include "config/configuration.h"

namespace tx {

void CompileVersion7(CompileContext& ctx);

// The row of the index table.
inline constexpr IndexType kVersion7Index{"V7", "V7", kTargetV7, CompileVersion7};

}  // namespace tx
