// nlsetup's lists of entries and their one insertion rule: the new entry is
// normalised; an invalid one is dropped; one equal to an entry already present
// is dropped (the present one stays); otherwise it goes before the first entry
// whose key is greater. Loading TARNIX.BIN appends without this rule.
#pragma once

#include <vector>

#include "config/configuration.h"

namespace tx {

enum class InsertResult { Inserted, Invalid, Duplicate };

// Why a nodelist definition is invalid, for the message box.
enum class DefinitionProblem { None, NoDefName, NoListName, ListEqualsDiff };

InsertResult InsertDefinition(std::vector<NodelistDef>& list, NodelistDef entry,
                              DefinitionProblem* problem = nullptr);
InsertResult InsertExec(std::vector<ExecEntry>& list, ExecEntry entry);
InsertResult InsertMagic(std::vector<MagicEntry>& list, MagicEntry entry);
InsertResult InsertTranslation(std::vector<Translation>& list, Translation entry);
InsertResult InsertModem(std::vector<ModemSource>& list, ModemSource entry);
InsertResult InsertDial(std::vector<DialSource>& list, DialSource entry);
InsertResult InsertCost(std::vector<CostSource>& list, CostSource entry);
InsertResult InsertOverride(std::vector<NodeOverrideSource>& list, NodeOverrideSource entry);
InsertResult InsertInclExcl(std::vector<NodeInclExclSource>& list, NodeInclExclSource entry);

// The normalisation step alone (also used by the editor before it stores).
void NormaliseDefinition(NodelistDef& entry);

}  // namespace tx
