// Running the commands the sysop configured.
#include <string>

#include "common/fileops.h"
#include "runner/command_expansion.h"
#include "runner/execute.h"

namespace tx {
namespace {

std::string WithoutTrailingSpaces(std::string_view text) {
  size_t end = text.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string() : std::string(text.substr(0, end + 1));
}

}  // namespace

void RunCommand(RunContext& ctx, std::string_view command, std::string_view filePath, uint16_t swapFlags) {
  std::string work = WithoutTrailingSpaces(command);
  if (work.empty()) return;
  ExpandCommand(work, filePath, CommandValuesOf(ctx));
  const size_t space = work.find(' ');
  const std::string program = work.substr(0, space);
  const std::string parameters = space == std::string::npos ? std::string() : work.substr(space + 1);
  if (program.empty()) return;
  // The program's name gives way to the path found for it; a name the shell
  // would read as the start of a quoted text cannot do that.
  const Configuration& cfg = ctx.Cfg;
  std::string found = EndsOutsideQuotes(program) ? FindProgram(program, ctx.Run.SavedListDir + ";" + cfg.LstPath) : "";
  if (!found.empty()) {
    ctx.Line("3Executing " + found + " " + parameters);
    ChangeDir(DirectoryOf(found));
    ExecRecord record;
    if (!Execute(ctx.Run.ComSpec, found, parameters, cfg.TmpPath, StandardScreenSaver, swapFlags, record))
      ReportRun(ctx, record);
    ChangeDir(cfg.LstPath);
  } else {
    ctx.CountWarning();
    ctx.Line("1Cannot find " + program);
  }
  ctx.Refresh();
}

void RunPhaseCommands(RunContext& ctx, int phase) {
  for (const ExecEntry& entry : ctx.Cfg.ExecTable) {
    if (entry.Phase != phase) continue;
    RunCommand(ctx, WithoutTrailingSpaces(entry.Command), {}, entry.Swap);
  }
}

}  // namespace tx
