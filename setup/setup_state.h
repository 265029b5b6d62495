// The state of one nlsetup run.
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
  bool HelpAvailable = false;    // tarnix.doc and tarnix.idx beside the program
  SetupConfiguration Config;
};

// Options begin with "-" or "/" and are compared without it in any case:
// NUMBER and CONFIG. Other arguments are ignored.
void ReadOptions(int argc, const char* const* argv, SetupState& state);

}  // namespace tx
