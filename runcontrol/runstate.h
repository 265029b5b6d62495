// The run-wide values of tarnix.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace tx {

struct RunState {
  uint8_t ForceCompile = 0;
  uint8_t DoCompile = 0;
  uint8_t DoUpdate = 0;
  uint8_t RefreshDescriptions = 0;
  int16_t PanelMode = 0;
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

  // Set when the help screen was shown: the summary is skipped.
  bool HelpShown = false;
};

extern RunState Run;

// The date and time at start, packed.
extern uint32_t StartTime;
// The full path of the running program, upper case, DOS form.
extern std::string ProgramPath;
// COMSPEC, upper case.
extern std::string ComSpec;

// The counters of one compilation, by entry kind, shown by the statistics
// panel; the compilers fill them.
struct CompileCounters {
  std::array<uint32_t, 14> Kind{};  // index = entry kind 0..13
  uint32_t Included = 0;
  uint32_t Excluded = 0;
  uint32_t Names = 0;  // names figure of the index being built
  uint32_t Nodes = 0;  // nodes figure
  void Clear() { *this = CompileCounters{}; }
};
extern CompileCounters Counters;

// Sets Run, the counters, StartTime, ProgramPath and ComSpec back to their
// initial values (tests).
void ResetRunState();

}  // namespace tx
