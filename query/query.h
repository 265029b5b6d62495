// Reading an index back: what a program or a test of an index writer needs.
//
//   LookupResult r = LookUp("GE", "C:\\FIDO\\NODELIST", "2:280/1");
//   for (const FoundEntry& e : r.Entries) ... e.System, e.From, e.Line ...
//   CheckReport report = CheckIndex("FD", "/fido/nodelist");  // report.Faults() == 0
//
// Codes are those of the index switches (V7, FD, GE, MD, MC, RA, TM); the
// directories DOS paths or host paths. The readers themselves are the rows
// of readers.h.
#pragma once

#include <string>
#include <string_view>

#include "query/address.h"
#include "query/readers.h"
#include "query/results.h"
#include "query/source.h"

namespace tx::query {

// Looks an address ("2:280/1", "2:280/1.5") or a sysop's name up in the index
// of one type in indexDir; list files named without a directory are looked
// for in listDir (empty: indexDir). An unknown code, an index that is not
// there or one without names answers with a line in Errors or Notes.
LookupResult LookUp(std::string_view code, const std::string& indexDir, const std::string& target,
                    const std::string& listDir = "");

// Walks the whole index of one type; an index that is not there is a fault.
CheckReport CheckIndex(std::string_view code, const std::string& indexDir, const std::string& listDir = "");

}  // namespace tx::query
