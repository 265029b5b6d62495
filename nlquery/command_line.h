// The command line of nlquery.
#pragma once

#include <string>
#include <vector>

namespace tx {

struct NlqueryCommand {
  enum class Mode { Lookup, Check, Help } Action = Mode::Lookup;
  std::vector<std::string> Types;  // codes as given (upper case); empty: every type present
  std::string Dir = ".";           // the index files
  std::string ListDir;             // list files named without a directory; empty: Dir
  std::string Target;              // the address or the name
};

// Reads the arguments after the program name; false with a message in error.
bool ParseNlqueryCommand(const std::vector<std::string>& args, NlqueryCommand& command, std::string& error);

// The text of --help.
const char* NlqueryHelpText();

}  // namespace tx
