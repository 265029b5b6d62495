// The loop over the definitions and the work on one of them.
#pragma once

#include "update/update_context.h"

namespace tx {

// Whether there is anything to unpack or apply for the current definition.
bool NeedsWork(const UpdateContext& u);

// 1 when at least one nodelist of the current definition became newer.
int UpdateDefinition(UpdateContext& u);

// Sets up the current definition (slots, names, patterns) from a record.
void SelectDefinition(UpdateContext& u, const NodelistDef& def);

// Every definition that takes part; returns the run's UpdatedLists.
int ScanAndUpdate(UpdateContext& u);

// Description jobs for everything the definition has ("/Y").
void RedescribeAll(UpdateContext& u);

}  // namespace tx
