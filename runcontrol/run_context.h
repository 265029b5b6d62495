// What every phase of a tarnix run is handed: the configuration (read-only
// once loaded), the run state, the log channel and the status screen, and the
// records of what the run found.
//
// The context is also the run's report: lines go to the log channel, errors
// and warnings are counted in the run state, and the panel shows the counts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/run_report.h"
#include "common/textout.h"
#include "config/configuration.h"
#include "nodelist/compile_counters.h"
#include "runcontrol/runstate.h"
#include "runcontrol/status_screen.h"

namespace tx {

// What a run found of one definition's list file; the configuration keeps
// only what the sysop configured.
struct ListRun {
  std::string CurrentFile;  // 8.3; the list name until a file is found
  uint16_t CurrentFileDay = 0;
  uint32_t CurrentFileTime = 0;
  int32_t CurrentFileSize = 0;
  uint8_t DateOrder = 0;  // 1 for the newest list file, 2 for the next, ...
  bool Missing = false;   // no list file was found
  bool Unreadable = false;  // found, but it could not be opened for reading
};

class RunContext final : public RunReport {
 public:
  RunContext(const Configuration& cfg, RunState& run, TextSink& log, StatusScreen& screen)
      : Cfg(cfg), Run(run), Log(log), Screen(screen) {
    screen.ShowCounters(&Counters);
  }
  RunContext(const RunContext&) = delete;
  RunContext& operator=(const RunContext&) = delete;

  const Configuration& Cfg;
  RunState& Run;
  TextSink& Log;
  StatusScreen& Screen;

  // One record per definition of Cfg.NodelistTable, in its order; a phase
  // that looks for list files sizes it.
  std::vector<ListRun> Lists;
  ListRun& ListOf(const NodelistDef& def) { return Lists[IndexOf(def)]; }
  const ListRun& ListOf(const NodelistDef& def) const { return Lists[IndexOf(def)]; }

  // The figures of the index being built, which the panel shows.
  CompileCounters Counters;

  // Where sorts keep their work files, with its backslash.
  std::string WorkDir;

  // The list and BBS directory of the nodelist being handled, for the
  // %LSTPATH and %BBSPATH words of commands (empty until a phase sets them).
  std::string CommandListDir;
  std::string CommandBbsDir;

  void Line(std::string_view text) override;
  void CountError() override { ++Run.ErrorCount; }
  void CountWarning() override { ++Run.WarningCount; }
  void Refresh() override { Screen.RefreshPanel(); }

 private:
  size_t IndexOf(const NodelistDef& def) const {
    return static_cast<size_t>(&def - Cfg.NodelistTable.data());
  }
};

}  // namespace tx
