#pragma once

#include <string>

#include "runcontrol/startup/tarnix_main.h"

namespace tx {

// "No updates, no errors, no warnings" and its other forms.
std::string SummaryText(int updatedLists, int errors, int warnings);

// Installs the run's exit procedure: summary or error line, restored
// directories, closed log, removed work files.
void InstallRunSummary(const PhaseHooks& hooks);

}  // namespace tx
