/*
 * Edits the setup's lists through one interface, whatever their entry type. MakeEntryList wraps a
 * vector in a ListOf; EditEntry and NewEntry then keep a fixed order: take an entry out or start a
 * new one, bind the work copy to the edit target, run the dialog, put the copy back and settle the
 * view. While an entry is edited it is not in its list, so the insert rule compares it with the
 * others alone. The view's marks run parallel to the list: whatever is inserted or erased in one
 * must be inserted or erased in the other at the same index.
 */
#include "setup/items/entry_list_model.h"

#include <algorithm>
#include <utility>

#include "common/fileops.h"
#include "setup/items/window_records.h"
#include "setup/language/language.h"
#include "setup/language/text_numbers.h"

namespace tx {

namespace {

// Only widens: a text longer than its column stays whole and pushes the columns after it to the
// right.
std::string Pad(std::string text, size_t width) {
  if (text.size() < width) text.resize(width, ' ');
  return text;
}

std::string NumberOrDash(unsigned value) { return value ? std::to_string(value) : "-"; }

// The letters come in the order of the table: 0x05 gives "7G". Bits without an entry are left out.
std::string TargetLetters(uint16_t targets) {
  static constexpr struct {
    uint16_t bit;
    char letter;
  } kLetters[] = {{1, '7'}, {2, 'F'}, {4, 'G'}, {8, 'D'}, {0x10, 'M'}, {0x20, 'R'}, {0x40, 'T'}};
  std::string letters;
  for (const auto& l : kLetters)
    if (targets & l.bit) letters += l.letter;
  return letters;
}

std::string Choice(int list, int value) { return PickFromList(Text(kTableGeneral, list), value); }

// The line of each kind of entry; the columns match the header lines of the
// language file's table 3.
std::string LineOf(const NodelistDef& d) {
  return Pad(d.DefName, 31) + " " + Pad(d.ListName, 12) + " " + Pad(d.DiffName, 12) + " " +
         Pad(Choice(kTxtListKinds, d.ListKind), 9) + " " + NumberOrDash(d.Zone);
}
std::string LineOf(const ModemSource& m) {
  return Pad(m.Name, 12) + "  " + Pad(NumberOrDash(m.Baud), 6) + " " + Pad(NumberOrDash(m.NodeBit), 9) + " " +
         NumberOrDash(m.ModemBit);
}
std::string LineOf(const Translation& t) { return Pad(t.Char, 10) + " " + t.Replacement; }
std::string LineOf(const ExecEntry& e) {
  return Pad(e.Ordinal, 8) + " " + Pad(Choice(kTxtExecPhasesShort, e.Phase), 7) + " " + e.Command;
}
std::string LineOf(const NodeOverrideSource& o) {
  return Pad(o.Address, 32) + " " + Pad(o.Phone, 16) + " " + Pad(o.Password, 16) + " " + o.FlagList;
}
std::string LineOf(const NodeInclExclSource& n) {
  return Pad(Choice(kTxtInclExcl, n.Exclude), 8) + " " + Pad(n.Address, 32) + " " + TargetLetters(n.Targets);
}
std::string LineOf(const MagicEntry& m) { return Pad(m.File, 66) + " " + (m.At ? "@" : ""); }
std::string LineOf(const DialSource& d) { return Pad(d.Pattern, 32) + " " + d.Replacement; }
std::string LineOf(const CostSource& c) {
  return Pad(c.Pattern, 32) + " " + Pad(c.Cost, 5) + " " + Pad(c.Fee, 5) + " " + Pad(c.Code, 5) + " " + c.Comment;
}

// The text by which each list finds two entries equal (its rule compares
// it without regard to the case of a-z, after the entry's normalisation).
std::string TrimmedRight(std::string text) {
  size_t end = text.find_last_not_of(' ');
  text.resize(end == std::string::npos ? 0 : end + 1);
  return text;
}
// PutBack finds the entry again by these keys, so each must follow what the insert rule of its
// type compares. If the two drift apart, the cursor and the mark land on another entry.
std::string SameKey(const NodelistDef& d) { return UpperCase(d.ListName); }
std::string SameKey(const ExecEntry& e) { return UpperCase(TrimmedRight(e.Command)); }
std::string SameKey(const MagicEntry& m) { return UpperCase(m.File); }
std::string SameKey(const Translation& t) { return UpperCase(t.Char); }
std::string SameKey(const ModemSource& m) { return UpperCase(m.Name); }
std::string SameKey(const DialSource& d) { return UpperCase(d.Pattern); }
std::string SameKey(const CostSource& c) { return UpperCase(TrimmedRight(c.Pattern)); }
std::string SameKey(const NodeOverrideSource& o) { return UpperCase(o.Address); }
std::string SameKey(const NodeInclExclSource& n) { return UpperCase(n.Address); }

template <class Entry>
using Insert = InsertResult (*)(std::vector<Entry>&, Entry);

// Gives InsertDefinition the signature that Insert asks for. PutBack calls InsertDefinition itself
// for definitions, to get the problem as well.
InsertResult InsertDefinitionOnly(std::vector<NodelistDef>& list, NodelistDef entry) {
  return InsertDefinition(list, std::move(entry));
}

// One list of the setup together with the entry being edited. It refers to the vector and does not
// own it, so the setup must outlive it. The dialog changes only `work_`; the vector takes the
// result when PutBack runs the insert rule.
template <class Entry>
class ListOf final : public EntryList {
 public:
  ListOf(std::vector<Entry>& list, Entry* EditTarget::*slot, Insert<Entry> insert, WindowId window,
         std::function<Entry()> blank)
      : list_(list), slot_(slot), insert_(insert), window_(window), blank_(std::move(blank)) {}

  size_t Size() const override { return list_.size(); }
  std::string Line(size_t index) const override { return index < list_.size() ? LineOf(list_[index]) : std::string(); }
  WindowId EntryWindow() const override { return window_; }
  // The target then points into this object, so it must not be used for this entry once the list
  // object is gone.
  void Bind(EditTarget& target) override { target.*slot_ = &work_; }

  void TakeOut(size_t index) override {
    if (index >= list_.size()) return;
    work_ = list_[index];
    // Kept with the index so that PutBack can tell an untouched entry from a changed one.
    original_ = work_;
    originalIndex_ = index;
    takenOut_ = true;
    list_.erase(list_.begin() + static_cast<std::ptrdiff_t>(index));
  }

  void StartNew() override {
    // The blank is asked for anew each time, so a new definition starts from the template as it
    // stands at that moment.
    work_ = blank_ ? blank_() : Entry{};
    takenOut_ = false;
  }

  PutBackResult PutBack() override {
    PutBackResult result;
    // Only definitions report why they were refused; for the other types Problem keeps its
    // default.
    if constexpr (std::is_same_v<Entry, NodelistDef>) {
      result.Result = InsertDefinition(list_, work_, &result.Problem);
    } else {
      result.Result = insert_(list_, work_);
    }
    // The inserted entry is the one entry equal to the work copy; for a
    // duplicate the first equal one is the entry that stays.
    if (result.Result != InsertResult::Invalid) {
      const std::string key = SameKey(work_);
      for (size_t i = 0; i < list_.size(); ++i)
        if (SameKey(list_[i]) == key) {
          result.At = i;
          break;
        }
    }
    // An entry taken out counts as unchanged only if it went back equal and at its old index.
    // Refused as invalid or as a duplicate, it is missing from the list, and that is a change too.
    // A new entry is a change only when it was inserted.
    if (takenOut_)
      result.Changed = !(result.Result == InsertResult::Inserted && result.At == originalIndex_ &&
                         list_[result.At] == original_);
    else
      result.Changed = result.Result == InsertResult::Inserted;
    takenOut_ = false;
    return result;
  }

  void Erase(size_t index) override {
    if (index < list_.size()) list_.erase(list_.begin() + static_cast<std::ptrdiff_t>(index));
  }

  // Goes past the insert rule, which would turn the copy down as a duplicate of its original.
  void CopyBehind(size_t index) override {
    if (index >= list_.size()) return;
    Entry copy = list_[index];
    list_.insert(list_.begin() + static_cast<std::ptrdiff_t>(index + 1), std::move(copy));
  }

 private:
  std::vector<Entry>& list_;
  // The member of EditTarget that Bind sets for this type of entry.
  Entry* EditTarget::*slot_;
  Insert<Entry> insert_;
  WindowId window_;
  std::function<Entry()> blank_;
  Entry work_{};
  Entry original_{};
  size_t originalIndex_ = 0;
  // Tells PutBack whether `original_` and `originalIndex_` hold for the current work copy; false
  // for a new entry.
  bool takenOut_ = false;
};

template <class Entry>
std::unique_ptr<EntryList> Make(std::vector<Entry>& list, Entry* EditTarget::*slot, Insert<Entry> insert, ListId id,
                                std::function<Entry()> blank = {}) {
  return std::make_unique<ListOf<Entry>>(list, slot, insert, EntryWindowOf(id), std::move(blank));
}

}  // namespace

std::unique_ptr<EntryList> MakeEntryList(ListId list, SetupConfiguration& s) {
  switch (list) {
    case ListId::Definitions:
      // The lambda holds a reference to the setup and reads the template only when StartNew calls
      // it.
      return Make(s.Blocks.NodelistTable, &EditTarget::Definition, &InsertDefinitionOnly, list,
                  std::function<NodelistDef()>([&s] { return s.Blocks.NodelistTemplate; }));
    case ListId::Flags: return Make(s.Modems, &EditTarget::Flag, &InsertModem, list);
    case ListId::Translations: return Make(s.Translations, &EditTarget::Xlat, &InsertTranslation, list);
    case ListId::Executes: return Make(s.Blocks.ExecTable, &EditTarget::Exec, &InsertExec, list);
    case ListId::Overrides: return Make(s.Overrides, &EditTarget::Override, &InsertOverride, list);
    case ListId::InclExcl: return Make(s.InclExcl, &EditTarget::InclExcl, &InsertInclExcl, list);
    case ListId::Magic: return Make(s.Blocks.MagicTable, &EditTarget::Magic, &InsertMagic, list);
    case ListId::Dials: return Make(s.Dials, &EditTarget::Dial, &InsertDial, list);
    case ListId::Costs:
    case ListId::Count: break;
  }
  // Costs and Count both end here, so the caller gets a list object for either.
  return Make(s.Costs, &EditTarget::Cost, &InsertCost, ListId::Costs);
}

// Marks that are added start as false. A cursor of 7 in a list of 5 becomes 4. In an empty list it
// is 0, which is no valid index, so the callers test the size before they use it.
void FitView(ListView& view, size_t size) {
  view.Marks.resize(size, false);
  if (view.Cursor >= size) view.Cursor = size ? size - 1 : 0;
}

// Belongs to an insertion in the list at the same index; the marks from there on move up by one.
// Marks that are too few are filled up first, since inserting past the end is not allowed.
void MarkInserted(ListView& view, size_t at) {
  if (at > view.Marks.size()) view.Marks.resize(at, false);
  view.Marks.insert(view.Marks.begin() + static_cast<std::ptrdiff_t>(at), false);
}

void MarkErased(ListView& view, size_t at) {
  if (at < view.Marks.size()) view.Marks.erase(view.Marks.begin() + static_cast<std::ptrdiff_t>(at));
}

namespace {

// After the work copy went back: the cursor on it (or on the equal entry),
// its mark with it.
ListChange Settle(EntryList& list, ListView& view, const PutBackResult& put, bool mark) {
  // Without an insertion the mark is dropped: a duplicate only moves the cursor to the entry that
  // stays, and an invalid entry leaves the cursor alone.
  ListChange change{put.Changed, put.Problem};
  if (put.Result == InsertResult::Inserted) {
    MarkInserted(view, put.At);
    view.Marks[put.At] = mark;
    view.Cursor = put.At;
  } else if (put.Result == InsertResult::Duplicate) {
    view.Cursor = put.At;
  }
  // Needed after a refusal: if the last of 3 entries is edited and found invalid, 2 remain and the
  // cursor goes from 2 to 1.
  FitView(view, list.Size());
  return change;
}

// A dialog that ends the editor by an exception (a window that does not fit)
// must not lose the entry it had taken out.
void RunKeepingTheEntry(EntryList& list, ListView& view, const EntryDialog& dialog, bool mark) {
  try {
    dialog();
  } catch (...) {
    // The work copy goes back as the dialog left it, by the usual rule, before the exception
    // travels on.
    Settle(list, view, list.PutBack(), mark);
    throw;
  }
}

}  // namespace

// The entry has to leave the list before the dialog, or PutBack would meet the old version as a
// duplicate of the new one. The list is one entry short until then.
ListChange EditEntry(EntryList& list, ListView& view, EditTarget& target, const EntryDialog& dialog) {
  FitView(view, list.Size());
  if (list.Size() == 0) return {};
  size_t index = view.Cursor;
  // Read before MarkErased removes it; Settle sets it again wherever the entry lands.
  bool mark = view.Marks[index];
  list.TakeOut(index);
  MarkErased(view, index);
  list.Bind(target);
  RunKeepingTheEntry(list, view, dialog, mark);
  return Settle(list, view, list.PutBack(), mark);
}

// Works on an empty list too, unlike EditEntry, because nothing is taken out. The new entry starts
// unmarked.
ListChange NewEntry(EntryList& list, ListView& view, EditTarget& target, const EntryDialog& dialog) {
  FitView(view, list.Size());
  list.StartNew();
  list.Bind(target);
  RunKeepingTheEntry(list, view, dialog, false);
  return Settle(list, view, list.PutBack(), false);
}

ListChange DeleteEntry(EntryList& list, ListView& view) {
  FitView(view, list.Size());
  if (list.Size() == 0) return {};
  // The cursor must not move between this call and MarkErased, which need the same index. FitView
  // comes last and pulls it back when the last entry went: from 4 to 3 in a list of 5.
  list.Erase(view.Cursor);
  MarkErased(view, view.Cursor);
  FitView(view, list.Size());
  return {true};
}

ListChange CopyEntry(EntryList& list, ListView& view) {
  FitView(view, list.Size());
  if (list.Size() == 0) return {};
  list.CopyBehind(view.Cursor);
  // The copy is unmarked even if its original is marked, and the cursor moves on to it.
  MarkInserted(view, view.Cursor + 1);
  ++view.Cursor;
  FitView(view, list.Size());
  return {true};
}

void ToggleMark(ListView& view, size_t size) {
  FitView(view, size);
  if (size == 0) return;
  view.Marks[view.Cursor] = !view.Marks[view.Cursor];
  // Moves on after the toggle, so repeated calls mark a run of entries; on the last one the cursor
  // stays and a further call takes the mark off again.
  if (view.Cursor + 1 < size) ++view.Cursor;
}

// Sets the number of marks along with their value, so old marks need no fitting first; the cursor
// is not touched.
void MarkAll(ListView& view, size_t size) { view.Marks.assign(size, true); }
void ClearMarks(ListView& view, size_t size) { view.Marks.assign(size, false); }

size_t MarkedCount(const ListView& view) {
  return static_cast<size_t>(std::count(view.Marks.begin(), view.Marks.end(), true));
}

}  // namespace tx
