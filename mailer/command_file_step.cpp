// Pausing and resuming a mailer through its command files.
#include <string>

#include "common/fileops.h"
#include "common/textout.h"
#include "config/configuration.h"
#include "mailer/mailer_steps.h"
#include "runcontrol/runstate.h"
#include "runner/execute.h"

namespace tx {
namespace {

// The command files may be dropped into the program's directory, the list
// drive's directory at start, or the list directory.
std::string SearchList() { return DirectoryOf(ProgramPath) + ";" + Run.SavedListDir + ";" + Cfg.LstPath; }

// A command file runs with the program swap options less their bit 3.
constexpr uint16_t kCommandFileSwapMask = static_cast<uint16_t>(~0x08u);

}  // namespace

bool RunMailerCommandFile(std::string_view name, void (*onSuccess)()) {
  std::string found = FindProgram(name, SearchList());
  if (found.empty()) {
    SayLine("1Unable to find " + std::string(name));
    return false;
  }
  SayLine("5Calling mailer: " + std::string(name));
  ExecRecord record;
  if (Execute(found, {}, Cfg.TmpPath, StandardScreenSaver, Cfg.ExeSwap & kCommandFileSwapMask, record)) {
    if (onSuccess) onSuccess();
  } else {
    ReportRun(record);
  }
  ChangeDir(Cfg.LstPath);
  return true;
}

bool CommandFilePauseStep() { return RunMailerCommandFile("MAILEROF.CMD", InstallResumeOnce); }

}  // namespace tx
