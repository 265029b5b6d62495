// Running external programs and the commands the sysop configured.
//
// Every program is started through the command interpreter (COMSPEC) with
// "/C"; on this host that is a POSIX shell, and the platform hands each word
// of the command that is a DOS path to the shell as its quoted host path.
// Failed runs are reported through the RunReport they are given; configured
// commands run in the context of a tarnix run.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/run_report.h"
#include "platform/limited_run.h"
#include "runcontrol/run_context.h"
#include "runner/command_expansion.h"
#include "runner/exec_record.h"

namespace tx {

// Called with 0 before a program runs and with 1 after it.
using ScreenSaver = void (*)(int phase);
// Keeps the cursor of the message window across the run; the platform gives
// the terminal back to the child and takes it again afterwards.
void StandardScreenSaver(int phase);

// Runs programPath (or, when empty, the parameters alone) through the
// command interpreter with "/C" and waits for it. True when it started and
// returned errorlevel 0. tmpDir and swapFlags belong to the swap options and
// do not change the run.
bool Execute(std::string_view interpreter, std::string_view programPath, std::string_view parameters,
             std::string_view tmpDir, ScreenSaver saver, uint16_t swapFlags, ExecRecord& record);

// Execute for a program that works on data other systems sent: it runs
// under the limits (time, file size, the watch) and is killed with what it
// started when one of them is reached; `end` says which.
bool ExecuteLimited(std::string_view interpreter, std::string_view programPath, std::string_view parameters,
                    const plat::RunLimits& limits, ExecRecord& record, plat::LimitedEnd& end);

// The report of a failed run: counts an error and writes the "1Error " line
// and its explanations. Errorlevel 255 or 256 ends the program with 255.
void ReportRun(RunReport& report, ExecRecord& record);

// The same report for a program that works on data other systems sent (an
// unpacking archiver): its errorlevel 255 is a failure like any other and
// does not end the run, so that no archive can stop the processing of the
// lists after it.
void ReportUnpackRun(RunReport& report, ExecRecord& record);

// The values of the "%" words as the run has them now.
CommandValues CommandValuesOf(const RunContext& ctx);

// Expands the "%" words of a configured command in place. filePath (empty:
// none) gives %PATH, %NAME, %FILE, %NODE and %EXT; those values come from
// files other systems send and are put in so that the shell reads them as
// plain words, whatever characters they hold.
void ExpandCommand(std::string& text, std::string_view filePath, const CommandValues& values);

// Expands, finds, announces, runs and reports one configured command.
void RunCommand(RunContext& ctx, std::string_view command, std::string_view filePath, uint16_t swapFlags);

// Runs every configured command of a phase (0 after the update phase, 1
// after the compile phase) in table order.
void RunPhaseCommands(RunContext& ctx, int phase);

}  // namespace tx
