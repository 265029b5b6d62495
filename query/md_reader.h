// The Maindoor reader and its check.
#pragma once

#include <vector>

#include "query/md_files.h"
#include "query/md_tree.h"
#include "query/results.h"
#include "query/source.h"

namespace tx::query {

// The MDOOR.NDX entries of an address: its node record and the coordinator
// copies (N, O, Z), or its point record (P; also a user list's entry at
// point 0).
bool FindMdoorEntries(Source& mdoor, const Address& where, std::vector<MdEntry>& found, std::string& error);

// Finds the line a name entry's offset leads to: in the file of the node or
// point record of its address, else in any list file of FILEIDX.MDX.
bool ResolveMdName(Source& mdoor, MdData& data, const MdNameKey& key, uint32_t offset, FoundEntry& entry,
                   std::string& error, bool lineNumber);

void CheckMaindoor(Files& files, CheckReport& report);

}  // namespace tx::query
