// The run-wide values of tarnix.
#pragma once

#include <cstdint>
#include <string>

namespace tx {

struct RunState {
  uint8_t ForceCompile = 0;
  uint8_t DoCompile = 0;
  uint8_t DoUpdate = 0;
  uint8_t RefreshDescriptions = 0;
  uint16_t ErrorCount = 0;
  uint16_t WarningCount = 0;
  int16_t ListCount = 0;
  int16_t UpdatedLists = 0;
  std::string SavedCurrentDir;
  std::string SavedListDir;
  struct {
    int Year = 0, Month = 0, Day = 0, DayOfWeek = 0;
  } Today;
  int32_t ReleaseDay = 0;

  // The index types this run compiles: the configuration's NodelistOptionsAll
  // as the command line narrows it (0 when the run does not compile).
  uint16_t IndexTargets = 0;

  // The date and time at start, packed.
  uint32_t StartTime = 0;
  // The full path of the running program, upper case, DOS form.
  std::string ProgramPath;
  // The directory of TARNIX.BIN and TARNIX.DAT, with its backslash.
  std::string HomeDir;
  // The command interpreter, as messages and %COMSPEC show it.
  std::string ComSpec;

  // Set when the help screen was shown: the summary is skipped.
  bool HelpShown = false;

  // The Remote Access configuration, located once per run by the file-base
  // updater: 0 not looked for yet, 1 usable, 2 to 9 why not (see LocateRa).
  uint8_t RaStatus = 0;
  bool RaV250 = false;  // version 2.50: areas carry their own numbers
  std::string RaSystemPath;  // upper case, with its backslash
  std::string RaFdbPath;     // the file-database directory, likewise
};

}  // namespace tx
