// Getting rid of a file and moving one: the two primitives every step of
// the update phase files its results with. Each change becomes a
// description job.
#pragma once

#include "update/update_context.h"

namespace tx {

// Deletes the file, or moves it to OldPath (not with ERASEOLD or `force`,
// and never a plain list or nodediff, whose extension begins with a digit),
// and always takes the node out of its list. Returns the error.
int RetireFile(UpdateContext& u, FileList& owner, FileNode* node, bool force);

// Moves the file to another slot's directory and notes the new slot.
// Moving onto itself does nothing. Returns the error (counted and logged).
int MoveFile(UpdateContext& u, bool log, int targetSlot, FileNode* node);
int MoveFile(UpdateContext& u, bool log, int targetSlot, NodelistFile& file);

}  // namespace tx
