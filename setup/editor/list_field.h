// A list field of a window: the entries of one list, one line each, with
// their keys (Ins, Del, Enter, F6, the marks, F3 and F8 of the definitions,
// F7 of the costs and of the flags).
#pragma once

#include <cstddef>
#include <memory>

#include "setup/editor/editor_context.h"
#include "setup/items/entry_list_model.h"
#include "setup/items/item_layout.h"

namespace tx {

struct ListField {
  ListId Id = ListId::Count;
  std::unique_ptr<EntryList> List;
  ListView View;
  size_t Top = 0;  // the entry on the first line
};

ListField OpenListField(EditorContext& ctx, const Item& item);

// Draws the header line and the entries that fit.
void PaintListField(const Item& item, const ItemPlace& place, const ListField& field, bool focused);

// Runs the list's keys until a key comes that is not the list's (Tab, Esc,
// Alt-X, ...), and returns that key for the window.
int RunListField(EditorContext& ctx, int level, const Item& item, const ItemPlace& place, ListField& field,
                 const std::function<void()>& repaint);

}  // namespace tx
