// The entry lists as the editor changes them: one line per entry, the entry
// dialog run on a copy, and every change made by the list's own insertion
// rule (config/entry_lists.h), so that an entry that became invalid or equal
// to another is dropped and the cursor stands where the rule put things.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "config/configuration.h"
#include "config/entry_lists.h"
#include "setup/items/fields.h"
#include "setup/items/item_table.h"

namespace tx {

struct PutBackResult {
  InsertResult Result = InsertResult::Invalid;
  size_t At = 0;  // the inserted entry, or the equal one that stays
  DefinitionProblem Problem = DefinitionProblem::None;
  bool Changed = false;  // the list is not as it was before the entry was taken out
};

// One list of the configuration, with a work copy for its entry dialog.
class EntryList {
 public:
  virtual ~EntryList() = default;
  virtual size_t Size() const = 0;
  // The entry's line in the list window (for a definition without its mark).
  virtual std::string Line(size_t index) const = 0;
  virtual WindowId EntryWindow() const = 0;
  // Points the target at the work copy.
  virtual void Bind(EditTarget& target) = 0;
  // The entry becomes the work copy and leaves the list.
  virtual void TakeOut(size_t index) = 0;
  // An empty entry (for a definition, the template) becomes the work copy.
  virtual void StartNew() = 0;
  // The work copy goes into the list by the list's rule.
  virtual PutBackResult PutBack() = 0;
  virtual void Erase(size_t index) = 0;
  // A copy of the entry directly behind it, without the rule's checks.
  virtual void CopyBehind(size_t index) = 0;
};

std::unique_ptr<EntryList> MakeEntryList(ListId list, SetupConfiguration& setup);

// The cursor of a list window and the marks of its entries (only the
// definitions are marked; the marks follow their entries).
struct ListView {
  size_t Cursor = 0;
  std::vector<bool> Marks;
};

// What an operation did to the list.
struct ListChange {
  bool Changed = false;
  DefinitionProblem Problem = DefinitionProblem::None;  // why a definition was dropped
};

// Runs the entry dialog on the work copy (bound into the target).
using EntryDialog = std::function<void()>;

// Enter: the entry under the cursor taken out, edited, put back by the rule;
// the cursor follows it, or stands on the equal entry that stays.
ListChange EditEntry(EntryList& list, ListView& view, EditTarget& target, const EntryDialog& dialog);
// Ins: a new entry edited and put in by the rule; the cursor on it.
ListChange NewEntry(EntryList& list, ListView& view, EditTarget& target, const EntryDialog& dialog);
// Del: the entry under the cursor goes, without asking.
ListChange DeleteEntry(EntryList& list, ListView& view);
// F6: a copy directly behind the entry under the cursor; the cursor on it.
ListChange CopyEntry(EntryList& list, ListView& view);

// Space, F10, F9 on the definitions.
void ToggleMark(ListView& view, size_t size);
void MarkAll(ListView& view, size_t size);
void ClearMarks(ListView& view, size_t size);
size_t MarkedCount(const ListView& view);
// The marks of a list that got an entry at `at`, or lost the one at `at`.
void MarkInserted(ListView& view, size_t at);
void MarkErased(ListView& view, size_t at);
// Keeps cursor and marks within a list of that size.
void FitView(ListView& view, size_t size);

}  // namespace tx
