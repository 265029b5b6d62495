#include "common/program_start.h"

#include "common/fileops.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/system.h"

namespace tx {
namespace {

constexpr char kDefaultInterpreter[] = "/bin/sh";

// A host path in the DOS form of the drive that covers it, else as it is.
std::string ShownForm(const std::string& path) {
  if (path.empty() || path[0] != '/') return UpperCase(path);
  std::string dos = plat::HostToDos(path);
  return dos.empty() ? path : UpperCase(dos);
}

}  // namespace

CommandInterpreter FindCommandInterpreter() {
  CommandInterpreter interpreter;
  interpreter.Tried = plat::GetEnv("COMSPEC");
  if (interpreter.Tried.empty()) interpreter.Tried = kDefaultInterpreter;
  std::string shown = ShownForm(interpreter.Tried);
  if (plat::IsRunnable(shown)) interpreter.Path = shown;
  return interpreter;
}

std::string MissingInterpreterLine(const CommandInterpreter& interpreter) {
  return "COMSPEC " + interpreter.Tried + " is not a program that can be run";
}

std::string FindProgramPath(const char* argv0) { return UpperCase(plat::ProgramPath(argv0)); }

}  // namespace tx
