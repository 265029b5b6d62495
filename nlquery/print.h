// How nlquery shows what it found.
#pragma once

#include <ostream>
#include <string>

#include "query/results.h"

namespace tx {

// One entry: a heading with the type and address, then a line per fact.
void PrintEntry(std::ostream& out, const std::string& code, const query::FoundEntry& entry);

// The faults and notes of one index and a closing line.
void PrintCheck(std::ostream& out, const std::string& code, const std::string& title,
                const query::CheckReport& report);

}  // namespace tx
