#include "tarnix/tarnix_main.h"

#include <cstdio>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "common/dates.h"
#include "common/errors.h"
#include "common/exit_codes.h"
#include "common/exitproc.h"
#include "common/fileops.h"
#include "common/program_start.h"
#include "common/textout.h"
#include "common/work_directory.h"
#include "compile/compile_driver.h"
#include "config/config_file_io.h"
#include "config/configfile.h"
#include "config/configuration.h"
#include "mailer/freeze.h"
#include "platform/console.h"
#include "platform/process.h"
#include "platform/system.h"
#include "runcontrol/logchannel.h"
#include "runcontrol/run_context.h"
#include "runcontrol/runstate.h"
#include "runcontrol/status_screen.h"
#include "tarnix/command_line.h"
#include "tarnix/configuration_checks.h"
#include "tarnix/desc_updaters.h"
#include "tarnix/help_screen.h"
#include "tarnix/index_types.h"
#include "tarnix/instance_lock.h"
#include "tarnix/run_summary.h"
#include "update/update_phase.h"

namespace tx {
namespace {

// Everything one run holds. It lives until the exit procedures, which reach
// into it, have run. The configuration is filled by the loader and its checks
// and read-only for the phases.
struct TarnixRun {
  Configuration Cfg;
  RunState Run;
  LogChannel Log;
  StatusScreen Screen{Run};
  RunContext Context{Cfg, Run, Log, Screen};
  std::optional<Mailer> MailerControl;
  WorkDirectory Work;
};

// Start-up before the main procedure: display mode, screen, the exit-time
// error line, the command interpreter and the program's own path.
void SetUpUnits(TarnixRun& tarnix, const std::vector<std::string>& arguments, const char* argv0) {
  if (HasMonochromeSwitch(arguments)) tarnix.Screen.UseMonochrome();
  plat::console::Init();
  InstallExitTimeErrorLine();
  CommandInterpreter interpreter = FindCommandInterpreter();
  if (interpreter.Path.empty()) {
    SayLine(MissingInterpreterLine(interpreter));
    Halt(kExitNoInterpreter);
  }
  tarnix.Run.ComSpec = interpreter.Path;
  tarnix.Run.ProgramPath = FindProgramPath(argv0);
}

void ApplySecondPass(const CommandLine& line, const Configuration& cfg, RunState& run) {
  if (line.Force) run.ForceCompile = 1;
  if (line.Refresh) run.RefreshDescriptions = 1;
  if (line.UpdateOnly) {
    run.DoUpdate = 1;
    run.DoCompile = 0;
  }
  if (line.CompileOnly) {
    run.DoUpdate = 0;
    run.DoCompile = 1;
  }
  run.IndexTargets = cfg.NodelistOptionsAll;
  if (line.IndexMask != 0) {
    run.IndexTargets &= line.IndexMask;
    run.ForceCompile = 1;
    run.DoCompile = 1;
  }
  if (!run.DoCompile) run.IndexTargets = 0;
}

void SetToday(RunState& run) {
  plat::DateTime now = plat::Now();
  run.Today.Year = now.Year;
  run.Today.Month = now.Month;
  run.Today.Day = now.Day;
  run.Today.DayOfWeek = now.DayOfWeek;
  int32_t day = DateToJulian(now.Year, now.Month, now.Day);
  while ((day + 1) % 7 != 5) ++day;  // the first Friday on or after today
  run.ReleaseDay = day;
}

// The sort's work files live in a directory of this run's own inside
// TmpPath, which other runs and other users may share. Directories that
// ended runs left behind go first.
void MakeWorkDirectory(TarnixRun& tarnix) {
  const std::string& tmp = tarnix.Cfg.TmpPath;
  RemoveEndedWorkDirectories(tmp);
  if (tarnix.Work.Create(tmp) != 0) {
    SayLine("1Unable to create path " + tmp);
    ++tarnix.Run.ErrorCount;
    Halt(kExitBadPath);
  }
  tarnix.Context.WorkDir = tarnix.Work.Path();
}

void CommandLineAndConfiguration(TarnixRun& tarnix, const std::vector<std::string>& arguments) {
  RunState& run = tarnix.Run;

  CommandLine line = ReadCommandLine(arguments);
  if (line.Help) ShowHelpScreen(tarnix.Screen, run);
  if (line.CompileOnly && line.UpdateOnly) {
    SayLine("Conflict in parameters /D and /U");
    Halt(kExitNormal);
  }
  run.DoCompile = 1;
  run.DoUpdate = 1;

  // The help screen and the parameter conflict need no configuration, so a
  // TARNIX_HOME that cannot be used is reported only now.
  run.HomeDir = RequireHomeDirectory(run.ProgramPath);
  std::string binPath = run.HomeDir + "TARNIX.BIN";

  // While TARNIX.BIN is locked the loader waits; Ctrl-C and a termination
  // request still end the run then.
  SetRetryPause([](unsigned ms) {
    plat::SleepMs(ms);
    PollKeyboard();
  });
  LoadConfiguration(binPath, tarnix.Cfg, run.ErrorCount);
  if (!TakeInstanceLock(tarnix.Cfg.SemPath)) {
    ++run.ErrorCount;
    Halt(kExitLocked);
  }
  CheckConfiguredDirectories(tarnix.Cfg, run);
  MakeWorkDirectory(tarnix);
  ApplySecondPass(line, tarnix.Cfg, run);
  SetToday(run);
}

void MainProcedure(TarnixRun& tarnix, const std::vector<std::string>& arguments) {
  RunState& run = tarnix.Run;
  StatusScreen& screen = tarnix.Screen;
  InstallRunSummary(tarnix.Context, tarnix.Log, tarnix.Work);
  plat::InstallTerminationHandler();
  plat::console::ShowCursor(false);
  plat::console::SetAttribute(screen.Attribute(6));
  run.StartTime = plat::NowPacked();
  plat::console::ClearScreen(screen.Attribute(6));
  plat::console::SetWindow(12, 1, plat::console::Height() - 2, plat::console::Width());
  tarnix.Log.Open("", kLogBinkley, 0, 0);
  screen.DrawPanel(1);
  PollKeyboard();  // takes the keyboard, so that Ctrl-C is a key from now on

  CommandLineAndConfiguration(tarnix, arguments);
  const Configuration& cfg = tarnix.Cfg;
  Mailer& mailer = tarnix.MailerControl.emplace(tarnix.Context);

  GetDriveDir(0, run.SavedCurrentDir);
  if (!cfg.LstPath.empty()) GetDriveDir(UpperCase(cfg.LstPath.substr(0, 1))[0], run.SavedListDir);

  const int logLevel = cfg.LogLevel + 1;  // stored as the level minus one
  tarnix.Log.Open(cfg.LogFile, cfg.LogType, logLevel, logLevel);
  screen.DrawPanel(2);

  if (!cfg.NodelistTable.empty()) {
    if (run.DoUpdate) RunUpdatePhase(tarnix.Context, TarnixDescUpdaters());
    if (run.DoCompile) RunCompilePhase(tarnix.Context, mailer, TarnixIndexTypes());
  }
  plat::console::ShowCursor(true);
}

}  // namespace

int TarnixMain(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  // Before anything is drawn or checked, so that a script can always ask;
  // a plain line on standard output, where the shell's cursor is, not on the
  // status screen.
  if (HasVersionSwitch(arguments)) {
    std::printf("%s %s\n", kVersionText, kBuildDay);
    return kExitNormal;
  }
  int code = 0;
  TarnixRun tarnix;
  try {
    SetUpUnits(tarnix, arguments, argc > 0 ? argv[0] : "tarnix");
    MainProcedure(tarnix, arguments);
  } catch (const ProgramExit& exit) {
    code = exit.code;
  } catch (const std::bad_alloc&) {
    code = kExitHeapOverflow;  // the summary and the exit-time line say so
  }
  code = RunExitProcedures(code);
  plat::console::Restore();
  return code;
}

}  // namespace tx
