/*
 * Puts version, build day and free memory into a single message box text, built anew on each call
 * so that the memory figure is current.
 */
#include <string>

#include "config/configuration.h"
#include "platform/system.h"
#include "setup/actions/actions.h"
#include "setup/language/language.h"
#include "setup/language/text_numbers.h"
#include "setup/screen/ui_dialogs.h"

namespace tx {

void ShowProgramInformation() {
  std::string text = std::string(kProgramVersion) + " " + kBuildDay + ";;" + std::to_string(plat::FreeMemory()) +
                     " bytes memory free";
  ui::MessageBox(text, Text(kTableGeneral, kTxtInfoTitle));
}

}  // namespace tx
