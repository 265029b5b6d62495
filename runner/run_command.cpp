// Running the commands the sysop configured.
#include <string>

#include "common/fileops.h"
#include "common/textout.h"
#include "config/configuration.h"
#include "runcontrol/logchannel.h"
#include "runcontrol/runstate.h"
#include "runner/command_expansion.h"
#include "runner/execute.h"

namespace tx {
namespace {

std::string WithoutTrailingSpaces(std::string_view text) {
  size_t end = text.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string() : std::string(text.substr(0, end + 1));
}

}  // namespace

void RunCommand(std::string_view command, std::string_view filePath, uint16_t swapFlags) {
  std::string work = WithoutTrailingSpaces(command);
  if (work.empty()) return;
  ExpandCommand(work, filePath);
  const size_t space = work.find(' ');
  const std::string program = work.substr(0, space);
  const std::string parameters = space == std::string::npos ? std::string() : work.substr(space + 1);
  if (program.empty()) return;
  // The program's name gives way to the path found for it; a name the shell
  // would read as the start of a quoted text cannot do that.
  std::string found = EndsOutsideQuotes(program) ? FindProgram(program, Run.SavedListDir + ";" + Cfg.LstPath) : "";
  if (!found.empty()) {
    SayLine("3Executing " + found + " " + parameters);
    ChangeDir(DirectoryOf(found));
    ExecRecord record;
    if (!Execute(found, parameters, Cfg.TmpPath, StandardScreenSaver, swapFlags, record)) ReportRun(record);
    ChangeDir(Cfg.LstPath);
  } else {
    ++Run.WarningCount;
    SayLine("1Cannot find " + program);
  }
  RefreshPanel();
}

void RunPhaseCommands(int phase) {
  for (const ExecEntry& entry : Cfg.ExecTable) {
    if (entry.Phase != phase) continue;
    RunCommand(WithoutTrailingSpaces(entry.Command), {}, entry.Swap);
  }
}

}  // namespace tx
