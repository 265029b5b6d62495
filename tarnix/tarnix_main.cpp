#include "tarnix/tarnix_main.h"

#include <new>
#include <string>
#include <vector>

#include "common/dates.h"
#include "common/errors.h"
#include "common/exitproc.h"
#include "common/fileops.h"
#include "common/textout.h"
#include "compile/compile_driver.h"
#include "config/config_file_io.h"
#include "config/configfile.h"
#include "config/configuration.h"
#include "mailer/freeze.h"
#include "platform/console.h"
#include "platform/process.h"
#include "platform/system.h"
#include "runcontrol/logchannel.h"
#include "runcontrol/runstate.h"
#include "tarnix/command_line.h"
#include "tarnix/configuration_checks.h"
#include "tarnix/help_screen.h"
#include "tarnix/index_types.h"
#include "tarnix/instance_lock.h"
#include "tarnix/run_summary.h"

namespace tx {
namespace {

// Start-up before the main procedure: display mode, screen, the exit-time
// error line, the command interpreter and the program's own path.
void SetUpUnits(const std::vector<std::string>& arguments, const char* argv0) {
  if (HasMonochromeSwitch(arguments)) UseMonochrome();
  plat::console::Init();
  InstallExitTimeErrorLine();
  ComSpec = UpperCase(plat::GetEnvPath("COMSPEC"));
  if (ComSpec.empty()) Halt(109);
  ProgramPath = UpperCase(plat::ProgramPath(argv0));
  ComSpec = ComSpec.substr(0, 79);
}

void ApplySecondPass(const CommandLine& line) {
  if (line.Force) Run.ForceCompile = 1;
  if (line.Refresh) Run.RefreshDescriptions = 1;
  if (line.UpdateOnly) {
    Run.DoUpdate = 1;
    Run.DoCompile = 0;
  }
  if (line.CompileOnly) {
    Run.DoUpdate = 0;
    Run.DoCompile = 1;
  }
  if (line.IndexMask != 0) {
    Cfg.NodelistOptionsAll &= line.IndexMask;
    Run.ForceCompile = 1;
    Run.DoCompile = 1;
  }
  if (!Run.DoCompile) Cfg.NodelistOptionsAll = 0;
}

void SetToday() {
  plat::DateTime now = plat::Now();
  Run.Today.Year = now.Year;
  Run.Today.Month = now.Month;
  Run.Today.Day = now.Day;
  Run.Today.DayOfWeek = now.DayOfWeek;
  int32_t day = DateToJulian(now.Year, now.Month, now.Day);
  while ((day + 1) % 7 != 5) ++day;  // the first Friday on or after today
  Run.ReleaseDay = day;
}

void CommandLineAndConfiguration(const std::vector<std::string>& arguments) {
  std::string binPath = DirectoryOf(ProgramPath) + "TARNIX.BIN";

  CommandLine line = ReadCommandLine(arguments);
  if (line.Help) ShowHelpScreen();
  if (line.CompileOnly && line.UpdateOnly) {
    SayLine("Conflict in parameters /D and /U");
    Halt(0);
  }
  Run.DoCompile = 1;
  Run.DoUpdate = 1;

  // While TARNIX.BIN is locked the loader waits; Ctrl-C and a termination
  // request still end the run then.
  SetRetryPause([](unsigned ms) {
    plat::SleepMs(ms);
    PollKeyboard();
  });
  LoadConfiguration(binPath, Cfg, Run.ErrorCount);
  if (!TakeInstanceLock()) {
    ++Run.ErrorCount;
    Halt(120);
  }
  CheckConfiguredDirectories();
  ApplySecondPass(line);
  SetToday();
  ++Cfg.LogLevel;  // stored as the level minus one
}

void MainProcedure(const std::vector<std::string>& arguments) {
  InstallRunSummary();
  plat::InstallTerminationHandler();
  plat::console::ShowCursor(false);
  plat::console::SetAttribute(ScreenAttribute(6));
  StartTime = plat::NowPacked();
  Run = RunState{};
  Cfg = Configuration{};
  plat::console::ClearScreen(ScreenAttribute(6));
  plat::console::SetWindow(12, 1, plat::console::Height() - 2, plat::console::Width());
  OpenLog("", kLogBinkley, 0, 0);
  DrawPanel(1);
  PollKeyboard();  // takes the keyboard, so that Ctrl-C is a key from now on

  CommandLineAndConfiguration(arguments);
  SetUpMailer();

  GetDriveDir(0, Run.SavedCurrentDir);
  if (!Cfg.LstPath.empty()) GetDriveDir(UpperCase(Cfg.LstPath.substr(0, 1))[0], Run.SavedListDir);

  OpenLog(Cfg.LogFile, Cfg.LogType, Cfg.LogLevel, Cfg.LogLevel);
  DrawPanel(2);

  if (!Cfg.NodelistTable.empty()) {
    if (Run.DoCompile) RunCompilePhase(TarnixIndexTypes());
  }
  plat::console::ShowCursor(true);
}

}  // namespace

int TarnixMain(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  int code = 0;
  try {
    SetUpUnits(arguments, argc > 0 ? argv[0] : "tarnix");
    MainProcedure(arguments);
  } catch (const ProgramExit& exit) {
    code = exit.code;
  } catch (const std::bad_alloc&) {
    code = 203;  // "Heap overflow": the summary and the exit-time line say so
  }
  code = RunExitProcedures(code);
  plat::console::Restore();
  return code;
}

}  // namespace tx
