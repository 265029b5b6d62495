/*
 * Shows one list of the configuration inside a window and runs its keys. OpenListField builds the
 * ListField, PaintListField draws it from Top onwards, and RunListField loops over keys until one
 * belongs to the window. Cursor and marks live in field.View, which the entry operations receive
 * and which is fitted to the list's size before each repaint. Changes end in
 * ctx.State.ConfigChanged.
 */
#include "setup/editor/list_field.h"

#include <algorithm>

#include "common/errors.h"
#include "common/fileops.h"
#include "platform/paths.h"
#include "setup/editor/definition_keys.h"
#include "setup/editor/dialogs.h"
#include "setup/items/flag_file.h"
#include "setup/language/language.h"
#include "setup/language/text_numbers.h"
#include "setup/screen/ui_dialogs.h"
#include "setup/screen/ui_keys.h"
#include "setup/screen/ui_screen.h"

namespace tx {

namespace {

// The first row of the place holds the header, so 10 rows show 9 entries. The minimum of 1 keeps
// the arithmetic in Scroll and the page keys from working with an empty page.
size_t PageOf(const ItemPlace& place) { return static_cast<size_t>(std::max(place.Whole.Height() - 1, 1)); }

// The first line follows the cursor.
void Scroll(ListField& field, size_t page) {
  // With a page of 5, 8 entries and the cursor on 7, Top moves from 0 to 3. The last step pulls
  // Top back after entries were deleted, so no blank lines stay below the list; size - page is
  // unsigned and is computed only once size is known to exceed page.
  if (field.View.Cursor < field.Top) field.Top = field.View.Cursor;
  if (field.View.Cursor >= field.Top + page) field.Top = field.View.Cursor - page + 1;
  size_t size = field.List->Size();
  if (size <= page) field.Top = 0;
  else if (field.Top > size - page) field.Top = size - page;
}

// F7 in the flag list: GOLDED.FLG.
void WriteGoldedFlags(EditorContext& ctx) {
  const std::string title = Text(kTableGeneral, kTxtFlagFileTitle);
  std::optional<std::string> typed =
      ui::InputLine(title, Text(kTableDialog, kDlgFlagFilePrompt), DefaultFlagFileName(), 79);
  if (!typed || typed->empty()) return;
  std::string path;
  // A path that cannot be expanded is used as typed, and a failure to write there is then reported
  // with that path.
  if (plat::ExpandPath(*typed, path) != 0) path = *typed;
  if (FileExists(path) && !ui::AskOverwrite(path)) return;
  if (int rc = WriteFlagFile(path, FlagFileText(ctx.State.Config.Modems)))
    ui::MessageBox(Text(kTableGeneral, kTxtFlagFileFailed) + ";;" + path + ";" + ErrorText(rc), title);
  else
    ui::MessageBox(Text(kTableGeneral, kTxtFlagFileWritten) + ";;" + path, title);
}

}  // namespace

ListField OpenListField(EditorContext& ctx, const Item& item) {
  ListField field;
  field.Id = static_cast<ListId>(item.Target);
  field.List = MakeEntryList(field.Id, ctx.State.Config);
  FitView(field.View, field.List->Size());
  return field;
}

void PaintListField(const Item& item, const ItemPlace& place, const ListField& field, bool focused) {
  const Area& a = place.Whole;
  const bool marks = item.Type == kItemMarkedList;
  std::string header = Text(kTableDialog, item.Text);
  header.resize(static_cast<size_t>(a.Width()), ' ');
  ui::Put(a.Top, a.Left, header, ui::Style::Title);
  size_t page = PageOf(place);
  for (size_t row = 0; row < page; ++row) {
    size_t entry = field.Top + row;
    std::string line;
    bool marked = false;
    if (entry < field.List->Size()) {
      // The marks may be fewer than the entries, so the index is checked first; an entry without a
      // mark of its own counts as unmarked.
      marked = marks && entry < field.View.Marks.size() && field.View.Marks[entry];
      line = (marks ? (marked ? "* " : "  ") : "") + field.List->Line(entry);
    }
    // Cutting and padding to the full width lets each line overwrite what stood there, also below
    // the last entry.
    line.resize(static_cast<size_t>(a.Width()), ' ');
    ui::Style style = ui::Style::Window;
    // The cursor's style wins over the mark's, but the "* " in front still shows that the entry is
    // marked.
    if (entry < field.List->Size() && entry == field.View.Cursor)
      style = focused ? ui::Style::FieldSelected : ui::Style::Field;
    else if (marked)
      style = ui::Style::Mark;
    ui::Put(a.Top + 1 + static_cast<int>(row), a.Left, line, style);
  }
}

int RunListField(EditorContext& ctx, int level, const Item& item, const ItemPlace& place, ListField& field,
                 const std::function<void()>& repaint) {
  EntryList& list = *field.List;
  const size_t page = PageOf(place);
  const bool definitions = field.Id == ListId::Definitions;
  bool leave = false;

  // The entry dialog on the work copy; Alt-X inside it leaves the list too.
  const EntryDialog dialog = [&] {
    // The previous view is put back on both ways out, so DefinitionView does not go on pointing at
    // this list's view once the dialog has ended.
    ListView* previous = ctx.DefinitionView;
    if (definitions) ctx.DefinitionView = &field.View;
    WindowResult r;
    try {
      r = RunEntryDialog(ctx, level + 1, list.EntryWindow());
    } catch (...) {
      ctx.DefinitionView = previous;
      throw;
    }
    ctx.DefinitionView = previous;
    // The dialog callback returns nothing, so the wish to leave is only noted here. The edit then
    // finishes first, and the loop acts on the flag after its next repaint.
    if (r.Outcome == WindowResult::Leave) leave = true;
  };
  auto record = [&](const ListChange& change) {
    if (change.Changed) ctx.State.ConfigChanged = true;
    if (change.Problem != DefinitionProblem::None) {
      // The prompt gets a copy of the definition the target points at, or an empty one if there is
      // none. This has to run before the caller restores ctx.Target.
      NodelistDef dropped;
      if (ctx.Target.Definition) dropped = *ctx.Target.Definition;
      ctx.Prompts.InvalidDefinition(change.Problem, dropped);
    }
  };

  for (;;) {
    // The last key may have changed the number of entries, so the cursor is fitted first and Top
    // then follows it; painting relies on both.
    FitView(field.View, list.Size());
    Scroll(field, page);
    repaint();
    // The window takes this key for its own leave key and ends with Leave, just as if it had been
    // typed there.
    if (leave) return ui::AltKey('x');
    int key = ui::ReadKey();
    size_t& cursor = field.View.Cursor;
    const size_t size = list.Size();
    switch (key) {
      case ui::kKeyUp: if (cursor > 0) --cursor; break;
      case ui::kKeyDown: if (cursor + 1 < size) ++cursor; break;
      // The positions are unsigned, so the comparison comes before the subtraction: cursor 3 with
      // a page of 5 goes to 0.
      case ui::kKeyPageUp: cursor = cursor > page ? cursor - page : 0; break;
      case ui::kKeyPageDown: cursor = size == 0 ? 0 : std::min(cursor + page, size - 1); break;
      case ui::kKeyHome: cursor = 0; break;
      case ui::kKeyEnd: cursor = size ? size - 1 : 0; break;
      case ui::kKeyF1: ShowTopic(ctx, item.Text); break;
      case ui::kKeyEnter:
      case ui::kKeyInsert: {
        // The work copy is the list's own; the windows below edit what they
        // edited before.
        EditTarget saved = ctx.Target;
        record(key == ui::kKeyEnter ? EditEntry(list, field.View, ctx.Target, dialog)
                                    : NewEntry(list, field.View, ctx.Target, dialog));
        ctx.Target = saved;
        break;
      }
      case ui::kKeyDelete: record(DeleteEntry(list, field.View)); break;
      default:
        if (key == ui::FunctionKey(6)) {
          record(CopyEntry(list, field.View));
        } else if (key == ui::FunctionKey(7) && field.Id == ListId::Costs) {
          // Clearing a list that is already empty is no change. The view is reset because its
          // cursor refers to entries that are gone.
          if (!ctx.State.Config.Costs.empty()) ctx.State.ConfigChanged = true;
          ctx.State.Config.Costs.clear();
          field.View = ListView{};
        } else if (key == ui::FunctionKey(7) && field.Id == ListId::Flags) {
          WriteGoldedFlags(ctx);
        } else if (definitions && key == ui::kKeySpace) {
          ToggleMark(field.View, size);
        } else if (definitions && key == ui::FunctionKey(10)) {
          MarkAll(field.View, size);
        } else if (definitions && key == ui::FunctionKey(9)) {
          ClearMarks(field.View, size);
        } else if (definitions && key == ui::FunctionKey(3)) {
          EditTemplate(ctx, level + 1, field.View);
        } else if (definitions && key == ui::FunctionKey(8)) {
          SearchForLists(ctx, field.View);
        } else if (key == ui::kKeySpace) {
          break;  // a list has nothing to switch
        } else if (key >= ui::kKeyUp || key == ui::kKeyEsc || key == ui::kKeyTab) {
          return key;  // the window's keys
        }
        break;
    }
  }
}

}  // namespace tx
