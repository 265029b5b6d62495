// The keys of the definitions beyond those of every list: F7 in the
// definition dialog, F3 and F8 in the list.
#pragma once

#include "setup/editor/editor_context.h"

namespace tx {

// A key of the definition dialog: F7 copies the field of `item` into the
// marked definitions and says how many; on the name fields it does nothing.
void HandleDefinitionKey(EditorContext& ctx, int key, const Item& item);

// F3: the template's dialog, its names cleared first.
void EditTemplate(EditorContext& ctx, int level, ListView& view);

// F8: definitions for the lists found in LstPath.
void SearchForLists(EditorContext& ctx, ListView& view);

}  // namespace tx
