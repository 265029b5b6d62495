// What both programs find out first: where they were started from and which
// command interpreter runs their commands.
#pragma once

#include <string>
#include <string_view>
#include <vector>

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
// it).
std::string FindProgramPath(const char* argv0);

// The directory of the configuration: TARNIX.BIN, TARNIX.CFG, TARNIX.DAT and
// the export TARNIX.TXT. TARNIX_HOME names it (a host path or a DOS path,
// turned into DOS form through the drive table); when it is unset or empty,
// the program's own directory, as in a DOS-style layout. An installed
// program in /usr/bin would otherwise look for its configuration there.
// Path is the DOS form, upper case, with its backslash. A TARNIX_HOME that is
// missing, no directory, a symbolic link, not writable or on no drive gives
// Problem, the line that says so, and no Path: the configuration is then
// never looked for anywhere else.
struct HomeDirectory {
  std::string Path;
  std::string Problem;
};
HomeDirectory FindHomeDirectory(const std::string& programPath);

// FindHomeDirectory for a program's start-up: a problem ends the program
// with its line and exit code 114 (a configuration problem).
std::string RequireHomeDirectory(const std::string& programPath);

// A data file of the programs (nlsetup.lng, tarnix.doc, tarnix.idx): beside
// the program, else in the data directory of the installation, share/tarnix
// under the prefix the program file was installed in (links resolved), so
// that a relocated or staged installation finds its own files. Path is the
// DOS path of the first that exists, empty when none does; Looked names the
// places tried, in order, as a sysop would look for them: the program
// directory in DOS form, the data directory as a host path.
struct DataFile {
  std::string Path;
  std::vector<std::string> Looked;
};
DataFile FindDataFile(const std::string& programPath, std::string_view name);

}  // namespace tx
