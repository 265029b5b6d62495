// nlsetup's lists of entries and their one insertion rule: the new entry is
// normalised; an invalid one is dropped; one equal to an entry already present
// is dropped (the present one stays); otherwise it goes before the first entry
// whose key is greater. Loading TARNIX.BIN appends without this rule.
#pragma once

#include <vector>

#include "config/configuration.h"

namespace tx {

enum class InsertResult { Inserted, Invalid, Duplicate };

// Where an entry went: `at` (when given) receives the index of the inserted
// entry, or for a duplicate the index of the equal entry that stays; an
// invalid entry leaves it as it was. The editor's cursor follows it.

// Why a nodelist definition is invalid, for the message box.
enum class DefinitionProblem { None, NoDefName, NoListName, ListEqualsDiff };

InsertResult InsertDefinition(std::vector<NodelistDef>& list, NodelistDef entry,
                              DefinitionProblem* problem = nullptr, size_t* at = nullptr);
InsertResult InsertExec(std::vector<ExecEntry>& list, ExecEntry entry, size_t* at = nullptr);
InsertResult InsertMagic(std::vector<MagicEntry>& list, MagicEntry entry, size_t* at = nullptr);
InsertResult InsertTranslation(std::vector<Translation>& list, Translation entry, size_t* at = nullptr);
InsertResult InsertModem(std::vector<ModemSource>& list, ModemSource entry, size_t* at = nullptr);
InsertResult InsertDial(std::vector<DialSource>& list, DialSource entry, size_t* at = nullptr);
InsertResult InsertCost(std::vector<CostSource>& list, CostSource entry, size_t* at = nullptr);
InsertResult InsertOverride(std::vector<NodeOverrideSource>& list, NodeOverrideSource entry, size_t* at = nullptr);
InsertResult InsertInclExcl(std::vector<NodeInclExclSource>& list, NodeInclExclSource entry, size_t* at = nullptr);

// The normalisation step alone (also used by the editor before it stores).
void NormaliseDefinition(NodelistDef& entry);

}  // namespace tx
