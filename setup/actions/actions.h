// nlsetup's actions: the text import and export, the program information
// and the save. The start-up runs the import and the save; the editor's
// menus run all of them.
#pragma once

#include "setup/actions/setup_state.h"
#include "setup/screen/ui_prompts.h"

namespace tx {

// Asks for the text configuration (default: program directory + TARNIX.CFG)
// and reads it into the configuration, which counts as changed. A name that
// does not exist is asked again; without a terminal the run goes on with the
// configuration as it is. False when nothing was read.
bool ImportTextConfiguration(SetupState& state, ui::SetupPrompts& prompts);

// Asks for the file (default: program directory + TARNIX.TXT), whether to
// overwrite an existing one, and writes the text export. A file that cannot
// be written is reported in a message box; the configuration stays as it is.
bool ExportTextConfiguration(const SetupState& state);

// The box with the version, the day of the build and the free memory.
void ShowProgramInformation();

enum class SaveResult { Saved, Abandoned, GaveUp, Failed, TooLarge };
// Writes TARNIX.BIN with the progress window. TooLarge: a compiled table
// went over its limit (its two lines are written; the old file stays).
SaveResult SaveConfiguration(SetupState& state, ui::SetupPrompts& prompts);

}  // namespace tx
