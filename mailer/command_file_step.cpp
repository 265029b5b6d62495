// Pausing and resuming a mailer through its command files.
#include <string>

#include "common/fileops.h"
#include "mailer/freeze.h"
#include "runner/execute.h"

namespace tx {
namespace {

// A command file runs with the program swap options less their bit 3.
constexpr uint16_t kCommandFileSwapMask = static_cast<uint16_t>(~0x08u);

}  // namespace

bool Mailer::RunMailerCommandFile(std::string_view name, bool& ran) {
  const Configuration& cfg = ctx_.Cfg;
  // The command files may be dropped into the program's directory, the list
  // drive's directory at start, or the list directory.
  std::string searchList = DirectoryOf(ctx_.Run.ProgramPath) + ";" + ctx_.Run.SavedListDir + ";" + cfg.LstPath;
  std::string found = FindProgram(name, searchList);
  ran = false;
  if (found.empty()) {
    ctx_.Line("1Unable to find " + std::string(name));
    return false;
  }
  ctx_.Line("5Calling mailer: " + std::string(name));
  ExecRecord record;
  if (Execute(ctx_.Run.ComSpec, found, {}, cfg.TmpPath, StandardScreenSaver, cfg.ExeSwap & kCommandFileSwapMask,
              record)) {
    ran = true;
  } else {
    ReportRun(ctx_, record);
  }
  ChangeDir(cfg.LstPath);
  return true;
}

bool Mailer::CommandFilePauseStep() {
  bool ran = false;
  if (!RunMailerCommandFile("MAILEROF.CMD", ran)) return false;
  if (ran) InstallResumeOnce();
  return true;
}

}  // namespace tx
