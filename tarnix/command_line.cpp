/*
 * Turns the arguments into a CommandLine by looking each one up in a table of switches; whatever
 * the table lacks asks for help. The monochrome and version switches have scans of their own. The
 * version scan has to come first, because ReadCommandLine would take "--version" for an unknown
 * switch.
 */
#include "tarnix/command_line.h"

#include "common/fileops.h"

namespace tx {
namespace {

constexpr SwitchInfo kSwitches[] = {
    {"M", SwitchKind::Monochrome, 0},  {"D", SwitchKind::CompileOnly, 0}, {"U", SwitchKind::UpdateOnly, 0},
    {"F", SwitchKind::Force, 0},       {"Y", SwitchKind::Refresh, 0},     {"V7", SwitchKind::Index, 0x01},
    {"FD", SwitchKind::Index, 0x02},   {"GE", SwitchKind::Index, 0x04},   {"MD", SwitchKind::Index, 0x08},
    {"MC", SwitchKind::Index, 0x10},   {"RA", SwitchKind::Index, 0x20},   {"TM", SwitchKind::Index, 0x40},
    {"XE", SwitchKind::Index, 0x200},
    // The host's own way of asking for help, beside the DOS one.
    {"-HELP", SwitchKind::Help, 0},
};

}  // namespace

const SwitchInfo* FindSwitch(const std::string& argument) {
  std::string arg = UpperCase(argument.substr(0, 80));
  if (arg.empty() || (arg[0] != '/' && arg[0] != '-')) return nullptr;
  // Only one leading character is removed, so "--help" becomes "-HELP", as the table spells it.
  std::string name = arg.substr(1);
  // The whole name must match, so "/F" and "/FD" stay apart whatever their order in the table.
  for (const auto& s : kSwitches)
    if (name == s.Name) return &s;
  return nullptr;  // "?" and unknown switches alike show the help screen
}

bool HasMonochromeSwitch(const std::vector<std::string>& arguments) {
  for (const auto& a : arguments) {
    std::string arg = UpperCase(a.substr(0, 80));
    if (arg == "/M" || arg == "-M") return true;
  }
  return false;
}

bool HasVersionSwitch(const std::vector<std::string>& arguments) {
  for (const auto& a : arguments)
    if (UpperCase(a) == "--VERSION") return true;
  return false;
}

CommandLine ReadCommandLine(const std::vector<std::string>& arguments) {
  CommandLine line;
  for (const auto& a : arguments) {
    const SwitchInfo* s = FindSwitch(a);
    if (!s || s->Kind == SwitchKind::Help) {
      line.Help = true;
      continue;
    }
    switch (s->Kind) {
      case SwitchKind::CompileOnly: line.CompileOnly = true; break;
      case SwitchKind::UpdateOnly: line.UpdateOnly = true; break;
      case SwitchKind::Force: line.Force = true; break;
      case SwitchKind::Refresh: line.Refresh = true; break;
      // Index switches add up: "/FD /GE" gives 0x02 | 0x04 = 0x06.
      case SwitchKind::Index: line.IndexMask |= s->IndexBit; break;
      // Only Monochrome gets here; HasMonochromeSwitch reads it separately.
      default: break;
    }
  }
  return line;
}

}  // namespace tx
