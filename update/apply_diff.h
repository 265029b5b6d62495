// Applying the week's nodediff to the newest list and filing the result, and
// explaining why a list could not be brought up to date.
#pragma once

#include "update/update_context.h"

namespace tx {

// 0 the list was updated; 1 a reported failure; 999 nodediffs are not
// applied for this definition.
int ApplyDiff(UpdateContext& u, FileNode* list, FileNode* diff);

// Logs the nodediffs missing between a list (or list archive) and the newest
// nodediff.
void ExplainNoUpdate(UpdateContext& u, const FileNode* newest);

}  // namespace tx
