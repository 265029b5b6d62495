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
  std::string BinPath;           // ProgramDirectory + "TARNIX.BIN"
  bool ConfigChanged = false;
  bool ShowTextNumbers = false;  // option NUMBER
  bool CompileOnly = false;      // option CONFIG
  bool HelpAvailable = false;    // tarnix.doc and tarnix.idx were found at start
  std::string HelpDirectory;     // where they are, with its backslash
  SetupConfiguration Config;
};

}  // namespace tx
