// The whole walk of a Frontdoor index.
#pragma once

#include <cstdint>
#include <vector>

#include "query/results.h"
#include "query/source.h"

namespace tx::query {

// How many entries the blocks of one level of an FDX tree hold, in order,
// when the level is built from `records` sorted records: 32 a block, but 31
// when exactly 33 remain, and after every full block one record goes up as
// the separator.
std::vector<uint32_t> FdxLevelCounts(uint64_t records);

// The three trees, their headers, every pointer into the list text,
// FDNODE.FDA and PHONE.FDA, the zones of the head of NODELIST.FDX, and
// INCLUDED.FD.
void CheckFrontdoor(Files& files, CheckReport& report);

}  // namespace tx::query
