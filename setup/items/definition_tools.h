// What the list of nodelist definitions offers beyond the other lists:
// copying one field into the marked definitions (F7 in the definition
// dialog), the template's fresh start (F3), the search of the nodelist
// directory for lists (F8), and the check of a definition's own directories.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "config/configuration.h"
#include "config/entry_lists.h"
#include "setup/items/entry_list_model.h"
#include "setup/items/item_table.h"

namespace tx {

// Copies the value of the field of `item` from `source` into every marked
// definition and returns how many there are; nullopt for the fields that are
// not copied (the names). A check box copies its bit alone; the
// descriptions carry their RA attributes with them.
std::optional<size_t> CopyToMarked(std::vector<NodelistDef>& definitions, const ListView& view,
                                   const NodelistDef& source, const Item& item);

// The text of the box F7 shows: the count, "/", the count, a blank and the
// language file's text.
std::string CopiedMessage(size_t count);

// F3: the template's names are cleared before its dialog opens.
void ClearTemplateNames(NodelistDef& definition);

// F8: a definition from the template for every list in LstPath, each put in
// by the rule (a list already defined is not added twice). Returns how many
// were added; `refused` hears of those the rule drops as invalid.
size_t SearchLists(SetupConfiguration& setup, ListView& view,
                   const std::function<void(DefinitionProblem, const NodelistDef&)>& refused);

// The first own directory of the definition that is set but does not exist:
// the text number of its message and the directory.
struct MissingDirectory {
  int Text;
  std::string Directory;
};
std::optional<MissingDirectory> MissingOwnDirectory(const NodelistDef& definition);

}  // namespace tx
