// nlquery: looks entries up in the index files of the seven types and checks
// whole indexes (the command line in command_line.h).
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace tx {

inline constexpr int kNlqueryFound = 0;     // or: no fault
inline constexpr int kNlqueryNotFound = 1;  // or: faults found
inline constexpr int kNlqueryUsage = 2;     // a wrong command line, no index in the directory
inline constexpr int kNlqueryDamaged = 3;   // a lookup could not read an index through

// Runs one command; results go to out, messages to err. Returns the exit code.
int RunNlquery(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace tx
