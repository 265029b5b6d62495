// nlsetup's compilers of the three tables that tarnix looks things up in:
// from the editor's source lists to the entries of DialTable, ModemTable and
// NodeTable. A conflict between two entries is shown through the prompts and
// ends the building of that table: the entries built so far are kept and the
// save goes on.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "config/configfile.h"
#include "config/configuration.h"

namespace tx {

// The dial and cost table from DialOptions and the DIAL and COST entries.
// Country 0 gives an empty table.
DialTableData CompileDialTable(const Configuration& blocks, const std::vector<DialSource>& dials,
                               const std::vector<CostSource>& costs, ConfigPrompts& ui);

// The flag table, ascending by FlagHash; also rebuilds FlagNames from the
// flags that map to a bit ("CM" is added as node-flag bit 5 when missing).
std::vector<ModemEntry> CompileModemTable(const std::vector<ModemSource>& sources,
                                          std::array<std::string, 24>& flagNames, ConfigPrompts& ui);

// The per-node table, ascending by AddressKey + flags; an include or exclude
// entry for "*" sets the default-exclude bytes of blocks instead.
std::vector<NodeEntry> CompileNodeTable(const std::vector<NodeInclExclSource>& inclExcl,
                                        const std::vector<NodeOverrideSource>& overrides, Configuration& blocks,
                                        ConfigPrompts& ui);

// One flag name added to its FlagNames entry (a leading "U" dropped, "/"
// between names, no name twice, at most 47 characters).
void AddFlagName(std::string& entry, const std::string& name);

}  // namespace tx
