// Changing the field an item names: E, F and P in an input line up to the
// field's size, N as a number within its limits, C from its list, B by its
// bits, an archiver number from the archivers.
#pragma once

#include "setup/editor/editor_context.h"
#include "setup/items/item_layout.h"

namespace tx {

// Edits the field of the item at its place on the screen; a refused value
// is reported in a message box and the field keeps its old value. Every
// accepted change marks the configuration as changed.
void EditFieldItem(EditorContext& ctx, const Item& item, const ItemPlace& place);

// The value of the item as its window shows it.
std::string ShownValue(const EditorContext& ctx, const Item& item);

}  // namespace tx
