// The Remote Access and Termail indexes: NODEIDX.RA and NODEINC.RA in
// LstPath, TM-NODE.IDX and TM-NODE.INC in TerPath.
//
// Both readers read the nodelist text themselves; the index tells where each
// zone, region and net begins in which list file (section records in list
// order, nothing sorted), and the .INC file names every list of the type with
// its date-time, which is also the record of what was compiled.
#pragma once

#include <string_view>

#include "compile/index_table.h"
#include "config/configuration.h"
#include "runcontrol/run_context.h"

namespace tx {

void CompileRemoteAccess(CompileContext& ctx);
void CompileTermail(CompileContext& ctx);

inline constexpr IndexType kTermailIndex{"TM", "Tm", kTargetTm, CompileTermail};
inline constexpr IndexType kRemoteAccessIndex{"RA", "Ra", kTargetRa, CompileRemoteAccess};

// Whether the index must be built again: the .INC file missing or shorter
// than 2 bytes, the .IDX file missing, a read error, or some list of the type
// (file name and date-time) not named in the .INC file. Records that name no
// list do not count.
bool IndexIsStale(const RunContext& ctx, uint16_t target, std::string_view incFile, std::string_view idxFile);

}  // namespace tx
