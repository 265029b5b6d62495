// The whole walk of a Version7 index: NODEX.DAT record by record, then each
// tree from its control block through every block.
#pragma once

#include <cstdint>
#include <vector>

#include "query/address.h"
#include "query/results.h"
#include "query/source.h"
#include "query/v7_tree.h"

namespace tx::query {

// Where the records of NODEX.DAT begin, in file order, with their addresses.
struct V7RecordStart {
  uint32_t Offset = 0;
  Address Where;
};

// Decodes every record from the head to the end of the file; stops at the
// first one that does not decode (nothing after it can be found).
std::vector<V7RecordStart> WalkV7Data(Source& dat, CheckReport& report);

// Every block of a tree: counts, levels, key order, separators, leaf links,
// and every key's pointer into NODEX.DAT. Returns the number of leaf keys.
uint64_t CheckV7Tree(Source& tree, V7Keys kind, const std::vector<V7RecordStart>& records, uint64_t datSize,
                     CheckReport& report);

}  // namespace tx::query
