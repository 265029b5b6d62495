// What both programs find out first: where they were started from and which
// command interpreter runs their commands.
#pragma once

#include <string>

namespace tx {

// The interpreter is a program of the host. COMSPEC names it, as a DOS path
// or as a host path, which is used as it is whether or not a drive covers it;
// without COMSPEC it is /bin/sh, which even a cron job without an environment
// has. Path is the form shown in messages and given to %COMSPEC: the DOS form
// in upper case where a drive covers the program, else the host path. Path is
// empty when what was tried (Tried) names nothing that can run.
struct CommandInterpreter {
  std::string Path;
  std::string Tried;
};
CommandInterpreter FindCommandInterpreter();

// The line that says which interpreter could not be used.
std::string MissingInterpreterLine(const CommandInterpreter& interpreter);

// The program's own path, DOS form, upper case (empty when no drive covers
// it); its directory holds TARNIX.BIN.
std::string FindProgramPath(const char* argv0);

}  // namespace tx
