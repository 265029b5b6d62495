// The state of one nlsetup run: what the start-up finds and the command line
// sets, and the configuration the actions (and the editor's menus) work on.
#pragma once

#include <string>

#include "config/configuration.h"

namespace tx {

struct SetupState {
  std::string ComSpec;
  std::string ProgramPath;       // DOS form, upper case
  std::string ProgramDirectory;  // with its backslash
  // The configuration's directory, with its backslash: TARNIX_HOME, else
  // the program directory. TARNIX.BIN, and the defaults offered for the
  // import (TARNIX.CFG) and the export (TARNIX.TXT), are there.
  std::string HomeDirectory;
  std::string BinPath;           // HomeDirectory + "TARNIX.BIN"
  bool ConfigChanged = false;
  bool ShowTextNumbers = false;  // option NUMBER
  bool CompileOnly = false;      // option CONFIG
  // tarnix.doc and tarnix.idx, both beside the program or both in the
  // installation's data directory; HelpDirectory holds them.
  bool HelpAvailable = false;
  std::string HelpDirectory;
  SetupConfiguration Config;
};

}  // namespace tx
