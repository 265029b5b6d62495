// The start-up in its fixed order, then load or import and the main loop.
#include "setup/startup.h"

#include "common/errors.h"
#include "common/exit_codes.h"
#include "common/exitproc.h"
#include "common/fileops.h"
#include "common/program_start.h"
#include "common/textout.h"
#include "config/configfile.h"
#include "platform/system.h"
#include "setup/actions/actions.h"
#include "setup/command_line.h"
#include "setup/language/language.h"
#include "setup/language/text_numbers.h"
#include "setup/main_loop.h"
#include "setup/screen/ui_desktop.h"
#include "setup/screen/ui_dialogs.h"
#include "setup/screen/ui_output.h"
#include "setup/screen/ui_prompts.h"
#include "setup/screen/ui_screen.h"
#include "setup/screen/ui_status.h"

namespace tx {

namespace {

// False when the program is to end (the user gave up waiting for a locked
// TARNIX.BIN).
bool LoadOrImport(SetupState& state, ui::SetupPrompts& prompts) {
  if (FileExists(state.BinPath)) {
    bool changed = false;
    prompts.ResetWaiting();
    if (ReadBinaryConfiguration(state.BinPath, state.Config, prompts, changed)) {
      if (changed) state.ConfigChanged = true;
      return true;
    }
    if (prompts.UserQuit()) return false;
    // An unattended run that could not load the file must not look like
    // one that did.
    Halt(prompts.GaveUp() ? kExitLocked : kExitConfiguration);
  }
  int answer = ui::AnswerDialog(Text(kTableGeneral, kTxtNoConfigTitle), Text(kTableGeneral, kTxtNoConfigText),
                                {kTxtAnswerImport, kTxtAnswerContinue});
  if (answer == 0) ImportTextConfiguration(state, prompts);
  return true;
}

}  // namespace

int RunNlsetup(int argc, const char* const* argv) {
  // 1. The screen's text output, then the exit-time error line.
  ui::InstallOutput();
  InstallExitTimeErrorLine();

  // 2. The command interpreter and the program's own path.
  SetupState state;
  CommandInterpreter interpreter = FindCommandInterpreter();
  if (interpreter.Path.empty()) {
    SayLine(MissingInterpreterLine(interpreter));
    Halt(kExitNoInterpreter);
  }
  state.ComSpec = interpreter.Path;
  state.ProgramPath = FindProgramPath(argc > 0 ? argv[0] : "");
  if (state.ProgramPath.empty()) Halt(kExitNoProgramPath);

  // 3. and 4. Where TARNIX.BIN lives, and a new configuration.
  state.ProgramDirectory = DirectoryOf(state.ProgramPath);
  state.BinPath = state.ProgramDirectory + "TARNIX.BIN";
  SetNewConfigurationDefaults(state.Config);

  // 5. Options, the language file, the help files.
  ReadOptions(argc, argv, state);
  ui::SetShowTextNumbers(state.ShowTextNumbers);
  LoadLanguageFile(state.ProgramDirectory + "nlsetup.lng");
  state.HelpAvailable =
      FileExists(state.ProgramDirectory + "tarnix.doc") && FileExists(state.ProgramDirectory + "tarnix.idx");

  // 6. The desktop; a session ended by Halt gives its lines back to the
  // terminal before the exit-time line is written.
  if (!ui::StartScreen() && ui::TerminalPresent()) {
    // On a terminal the dialogs must ask; taking their first answers
    // instead would import and save behind the user's back.
    SayLine(Text(kTableGeneral, kTxtScreenFailed));
    Halt(kExitNormal);
  }
  InstallExitProcedure([](int) { ui::EndSession(true); });
  ui::SetupPrompts prompts;
  {
    ui::Desktop desktop;
    // 7. and 8.
    if (LoadOrImport(state, prompts)) RunMainLoop(state, prompts);
  }
  ui::EndSession(false);
  return 0;
}

}  // namespace tx
