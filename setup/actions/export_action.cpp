#include "common/errors.h"
#include "common/fileops.h"
#include "platform/paths.h"
#include "setup/actions/actions.h"
#include "setup/actions/text_writer.h"
#include "setup/language/language.h"
#include "setup/language/text_numbers.h"
#include "setup/reader/value_forms.h"
#include "setup/screen/ui_dialogs.h"

namespace tx {

bool ExportTextConfiguration(const SetupState& state) {
  const std::string title = Text(kTableGeneral, kTxtExportTitle);
  std::optional<std::string> typed =
      ui::InputLine(title, Text(kTableDialog, kDlgExportPrompt), state.HomeDirectory + "TARNIX.TXT", kPathWidth);
  if (!typed) return false;
  std::string path;
  if (plat::ExpandPath(*typed, path) != 0) path = *typed;
  if (FileExists(path) && !ui::AskOverwrite(path)) return false;
  // A file that cannot be written must not end the program: the changes
  // made in the editor are not saved yet.
  if (int rc = WriteTextConfiguration(path, state.Config)) {
    ui::MessageBox(Text(kTableGeneral, kTxtExportFailed) + ";;" + path + ";" + ErrorText(rc), title);
    return false;
  }
  ui::MessageBox(";;unfinished!;;maybe next version;;", "under development");
  return true;
}

}  // namespace tx
