#pragma once

#include <string>

#include "common/work_directory.h"
#include "runcontrol/logchannel.h"
#include "runcontrol/run_context.h"


namespace tx {

// "No updates, no errors, no warnings" and its other forms.
std::string SummaryText(int updatedLists, int errors, int warnings);

// Installs the run's exit procedure: summary or error line, restored
// directories, closed log, the run's work directory removed.
void InstallRunSummary(RunContext& ctx, LogChannel& log, WorkDirectory& work);

}  // namespace tx
