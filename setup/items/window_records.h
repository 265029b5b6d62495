// Which record each window edits, and which dialog edits an entry of each
// list.
#pragma once

#include "setup/items/fields.h"
#include "setup/items/item_table.h"

namespace tx {

Record RecordOfWindow(WindowId window);
WindowId EntryWindowOf(ListId list);

}  // namespace tx
