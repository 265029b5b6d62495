#pragma once

#include <string>


namespace tx {

// "No updates, no errors, no warnings" and its other forms.
std::string SummaryText(int updatedLists, int errors, int warnings);

// Installs the run's exit procedure: summary or error line, restored
// directories, closed log, removed work files.
void InstallRunSummary();

}  // namespace tx
