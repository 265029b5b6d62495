/*
 * Asks for a name until it leads to an existing file, then reads that file into state.Config and
 * marks the configuration as changed. Cancelling the prompt returns before the configuration is
 * touched.
 */
#include "common/fileops.h"
#include "config/configfile.h"
#include "platform/paths.h"
#include "setup/actions/actions.h"
#include "setup/language/language.h"
#include "setup/language/text_numbers.h"
#include "setup/reader/text_reader.h"
#include "setup/reader/value_forms.h"
#include "setup/screen/ui_dialogs.h"
#include "setup/screen/ui_output.h"
#include "setup/screen/ui_screen.h"

namespace tx {

namespace {

std::string FullName(const std::string& typed) {
  std::string full;
  // A name that cannot be expanded stays as typed, so the existence test and the message still
  // have a path.
  return plat::ExpandPath(typed, full) == 0 ? full : typed;
}

}  // namespace

bool ImportTextConfiguration(SetupState& state, ui::SetupPrompts& prompts) {
  const std::string title = Text(kTableGeneral, kTxtImportTitle);
  std::string name = state.HomeDirectory + "TARNIX.CFG";
  std::string path;
  for (;;) {
    std::optional<std::string> typed = ui::InputLine(title, Text(kTableDialog, kDlgImportPrompt), name, kPathWidth);
    if (!typed) return false;
    // The typed name becomes the default of the next prompt, where it can be corrected.
    name = *typed;
    path = FullName(name);
    if (!path.empty() && FileExists(path)) break;
    ui::MessageBox(Text(kTableGeneral, kTxtImportMissing) + ";;" + path, title);
    // Nobody can type another name into an unattended run.
    if (!ui::Interactive()) return false;
  }

  ui::TextWindow window(Text(kTableGeneral, kTxtReaderTitle));
  SetBuiltInArchiverFields(state.Config.Blocks);
  ReadTextConfiguration(path, state.Config, prompts);
  state.ConfigChanged = true;
  // Repeated because the read works on the same Config and may have replaced what the first call
  // set.
  SetBuiltInArchiverFields(state.Config.Blocks);
  ui::MessageBox(Text(kTableGeneral, kTxtImportDone), Text(kTableGeneral, kTxtImportDoneTitle));
  return true;
}

}  // namespace tx
