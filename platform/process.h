// Starting programs and termination requests.
#pragma once

#include <string>
#include <string_view>

namespace plat {

// Starts the command interpreter `comspec` (a DOS path; on this host a POSIX
// shell) with the system's parameter text and waits for it. A parameter text
// beginning with "/C " is handed to the shell as "-c"; in the command every
// word that is a DOS path (a drive letter and a colon) is translated to its
// host path and quoted for the shell; nothing else is changed. An empty
// parameter text starts the interpreter interactively. The console is put
// back into its normal mode while the child runs. Returns 0 and the child's
// exit status (128 + n for a child ended by signal n), or the error number
// with which the program could not be started (2 when the interpreter does
// not exist, 15 for a drive that does not). `comspec` may also be a host
// absolute path. A parameter text other than "/C ..." is split into words
// that become the interpreter's arguments (DOS paths translated).
int RunInterpreter(std::string_view comspec, std::string_view parameters, int& errorlevel);

// Whether a path (DOS form, or a host absolute path as it stands) names a
// regular file this process may execute.
bool IsRunnable(std::string_view path);

// The command text as the shell receives it (exposed for tests).
std::string TranslateCommand(std::string_view command);

// Quotes a text as one word for the POSIX shell.
std::string ShellQuote(std::string_view text);

// SIGTERM, SIGHUP and SIGINT become a termination request: the handler only
// sets a flag, which the keyboard poll and the waits look at.
void InstallTerminationHandler();
bool TerminationRequested();
void ClearTerminationRequest();  // tests

}  // namespace plat
