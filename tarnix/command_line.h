// The switches of tarnix.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tx {

enum class SwitchKind { Help, Monochrome, CompileOnly, UpdateOnly, Force, Refresh, Index };

struct SwitchInfo {
  const char* Name;  // without the leading "/" or "-"
  SwitchKind Kind;
  uint16_t IndexBit;
};

// The switch an argument names, or nullptr when it shows the help screen
// (not beginning with "/" or "-", unknown, or "?"). The argument is cut to
// 80 characters and compared in upper case.
const SwitchInfo* FindSwitch(const std::string& argument);

// Whether "/M" or "-M" is among the arguments (read before anything is drawn).
bool HasMonochromeSwitch(const std::vector<std::string>& arguments);

// Whether "--version" (any case) is among the arguments: the program then
// only shows its version line. "--help" is the help screen, as "/?" is.
bool HasVersionSwitch(const std::vector<std::string>& arguments);

// What the command line asks for.
struct CommandLine {
  bool Help = false;
  bool CompileOnly = false;  // "D"
  bool UpdateOnly = false;   // "U"
  bool Force = false;
  bool Refresh = false;
  uint16_t IndexMask = 0;
};

CommandLine ReadCommandLine(const std::vector<std::string>& arguments);

}  // namespace tx
