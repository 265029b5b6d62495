/*
 * Goes through the arguments in two independent passes: ReadOptions sets flags in the state, while
 * ShowProgramInformationOption prints text and tells its caller whether it did. Neither reports an
 * unknown argument.
 */
#include "setup/command_line.h"

#include "common/fileops.h"
#include "common/textout.h"
#include "config/configuration.h"

namespace tx {

namespace {

constexpr const char* kUsageLines[] = {
    "nlsetup turns the text configuration TARNIX.CFG into TARNIX.BIN, which tarnix loads.",
    "",
    "  -CONFIG    load TARNIX.BIN, or import TARNIX.CFG when there is none, and save it at once",
    "  -NUMBER    show the free memory and the number of each text in the status line",
    "  --help     this text",
    "  --version  the version line",
    "",
    "Options begin with - or / and may be written in any case. TARNIX.CFG and TARNIX.BIN",
    "are kept in the directory that TARNIX_HOME names, else beside the program.",
    "See nlsetup(1) and tarnix.cfg(5).",
};

}  // namespace

void ReadOptions(int argc, const char* const* argv, SetupState& state) {
  for (int i = 1; i < argc; ++i) {
    // A null entry is read as an empty argument, since a string_view cannot be built from a null
    // pointer.
    std::string_view arg = argv[i] ? argv[i] : "";
    if (arg.empty() || (arg[0] != '-' && arg[0] != '/')) continue;
    // Only one character goes: "-config" and "/CONFIG" match, but "--config" leaves "-config" and
    // is ignored.
    arg.remove_prefix(1);
    if (EqualNoCase(arg, "NUMBER")) state.ShowTextNumbers = true;
    if (EqualNoCase(arg, "CONFIG")) state.CompileOnly = true;
  }
}

bool ShowProgramInformationOption(int argc, const char* const* argv) {
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i] ? argv[i] : "";
    // Compared with its dashes, so "/version" does not match. The first match ends the scan:
    // "--help --version" prints only the help.
    if (EqualNoCase(arg, "--version")) {
      SayLine(std::string(kVersionText) + " " + kBuildDay);
      return true;
    }
    if (EqualNoCase(arg, "--help")) {
      for (const char* line : kUsageLines) SayLine(line);
      return true;
    }
  }
  return false;
}

}  // namespace tx
