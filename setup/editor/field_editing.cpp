/*
 * Turns a field item into text for its window and lets the user change it. EditFieldItem gets the
 * new value from an input line, a popup or a toggle, passes it to the Accept function for its
 * kind, and Report then marks the configuration as changed or shows the refusal. Both public
 * functions reach the data through ctx.Target and ignore items whose target is not a field.
 */
#include "setup/editor/field_editing.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "setup/language/language.h"
#include "setup/language/text_numbers.h"
#include "setup/screen/ui_dialogs.h"
#include "setup/screen/ui_keys.h"
#include "setup/screen/ui_status.h"
#include "setup/screen/ui_window.h"

namespace tx {

namespace {

// Five digits still let 99999 be typed, so the length alone does not keep a number in range; the
// text goes to AcceptNumber as typed.
constexpr size_t kNumberDigits = 5;  // 65534 at most
constexpr int kArchiverCount = 9;

// The list text is split at each '^': "a^b^c" gives three items. An empty text gives one empty
// item, so the result has at least one entry.
std::vector<std::string> ChoiceItems(int listText) {
  std::string list = Text(kTableGeneral, listText);
  std::vector<std::string> items;
  size_t start = 0;
  for (;;) {
    size_t end = list.find('^', start);
    items.push_back(list.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return items;
}

// The entry for no archiver comes first, so a position in this list is the archiver number itself:
// position 3 shows the record at index 2.
std::vector<std::string> ArchiverItems(const Configuration& c) {
  std::vector<std::string> items{Text(kTableGeneral, kTxtArchiverNone)};
  for (int n = 0; n < kArchiverCount; ++n) items.push_back(c.Archivers[kOwnPack][static_cast<size_t>(n)].Extension);
  return items;
}

// A list that opens under the field (or over it, where the screen ends).
std::optional<int> PickFromPopup(int row, int col, const std::vector<std::string>& items, int current, int title) {
  int widest = static_cast<int>(Text(kTableGeneral, title).size()) + 1;  // the title stands in the frame
  for (const std::string& item : items) widest = std::max(widest, static_cast<int>(item.size()));
  int count = static_cast<int>(items.size());
  // Kept as a function because FollowScreen needs the rectangle again when the screen changes.
  // With 25 rows, a field on row 20 and 8 items, the height is 10; top 21 would run past the end,
  // so the box moves to rows 10 to 19, just above the field.
  auto area = [=] {
    int height = std::min(count + 2, std::max(ui::Rows() - 2, 3));
    int top = row + 1;
    if (top + height > ui::Rows() - 1) top = std::max(1, row - height);
    // The box is widest + 4 columns wide, so this limit puts its right edge on the last column at
    // most.
    int left = std::clamp(col - 1, 0, std::max(ui::Cols() - widest - 4, 0));
    return ui::Rect{top, left, top + height - 1, left + widest + 3};
  };
  // A stored value beyond the list starts on the last item instead of indexing past it.
  int chosen = std::clamp(current, 0, std::max(count - 1, 0));
  int first = 0;
  ui::Window box(area(), Text(kTableGeneral, title));
  box.FollowScreen(area);
  // chosen and first are captured by reference, so a Repaint after a key shows the new state.
  // Scrolling is done here because the inner height can change with the screen: with 5 rows,
  // chosen 7 and first 0, first becomes 3 and items 3 to 7 show.
  box.SetContent([&] {
    int rows = box.InnerHeight();
    if (chosen < first) first = chosen;
    if (chosen >= first + rows) first = chosen - rows + 1;
    for (int r = 0; r < rows && first + r < count; ++r) {
      std::string text = " " + items[static_cast<size_t>(first + r)];
      text.resize(static_cast<size_t>(box.InnerWidth()), ' ');
      box.Print(r, 0, text, first + r == chosen ? ui::Style::ButtonSelected : ui::Style::Window);
    }
  });
  ui::StatusScope status(kStsAnswer);
  for (;;) {
    box.Repaint();
    switch (ui::ReadKey()) {
      case ui::kKeyUp: chosen = std::max(chosen - 1, 0); break;
      case ui::kKeyDown: chosen = std::min(chosen + 1, count - 1); break;
      case ui::kKeyHome:
      case ui::kKeyPageUp: chosen = 0; break;
      case ui::kKeyEnd:
      case ui::kKeyPageDown: chosen = count - 1; break;
      case ui::kKeyEnter:
      case ui::kKeySpace: return chosen;
      case ui::kKeyQuit:
      case ui::kKeyEsc: return std::nullopt;
      default: break;
    }
  }
}

// An outcome that is neither Changed nor Refused leaves both the flag and the screen alone.
void Report(EditorContext& ctx, const EditResult& result) {
  if (result.Outcome == EditResult::Changed) ctx.State.ConfigChanged = true;
  if (result.Outcome == EditResult::Refused) ui::MessageBox(result.Message, Text(kTableGeneral, kTxtInputErrorTitle));
}

}  // namespace

std::string ShownValue(const EditorContext& ctx, const Item& item) {
  if (!IsField(item.Target)) return {};
  EditTarget target = ctx.Target;
  FieldId field = static_cast<FieldId>(item.Target);
  switch (item.Type) {
    case kItemText:
    case kItemFileName:
    case kItemDirectory: {
      const std::string* text = TextField(target, field);
      return text ? *text : std::string();
    }
    case kItemNumber: return std::to_string(NumberField(target, field));
    case kItemChoice: return PickFromList(Text(kTableGeneral, static_cast<int>(item.Parameter)), NumberField(target, field));
    // Every bit of the parameter must be set: with parameter 6, a value of 4 shows an empty box
    // and a value of 7 a crossed one.
    case kItemCheck: return (NumberField(target, field) & item.Parameter) == item.Parameter ? "[x] " : "[ ] ";
    case kItemSubDialog: {
      std::string marks;
      uint16_t value = NumberField(target, field);
      // One character for each check box of the sub-dialog, in table order: boxes with bits 1, 2
      // and 4 and a value of 5 give "x-x". The size test keeps a parameter that is no table index
      // from being looked up.
      if (item.Parameter < ctx.Table.Size())
        for (const Item& box : ctx.Table.ItemsOf(item.Parameter))
          if (box.Type == kItemCheck) marks += (value & box.Parameter) ? 'x' : '-';
      return marks;
    }
    case kItemList: {
      uint16_t number = NumberField(target, field);
      if (number == 0) return Text(kTableGeneral, kTxtArchiverNone);
      // Numbers 1 to 9 map to indexes 0 to 8; a larger one must not reach the array.
      if (number > kArchiverCount) return "?";
      return ctx.State.Config.Blocks.Archivers[kOwnPack][number - 1u].Extension;
    }
    default: return {};
  }
}

void EditFieldItem(EditorContext& ctx, const Item& item, const ItemPlace& place) {
  if (!IsField(item.Target)) return;
  FieldId field = static_cast<FieldId>(item.Target);
  EditTarget& target = ctx.Target;
  const int row = place.Whole.Top;
  switch (item.Type) {
    case kItemText:
    case kItemFileName:
    case kItemDirectory: {
      const std::string* text = TextField(target, field);
      // Without a string behind the field there is nothing to edit, while ShownValue shows it as
      // empty.
      if (!text) return;
      std::optional<std::string> typed = ui::EditField(row, place.ValueCol, place.ValueWidth, *text, TextCapacity(item));
      if (typed) Report(ctx, AcceptText(target, item, *typed));
      return;
    }
    case kItemNumber: {
      std::optional<std::string> typed = ui::EditField(row, place.ValueCol, place.ValueWidth,
                                                       std::to_string(NumberField(target, field)), kNumberDigits);
      if (typed) Report(ctx, AcceptNumber(target, item, *typed));
      return;
    }
    case kItemChoice: {
      std::optional<int> chosen = PickFromPopup(row, place.ValueCol, ChoiceItems(static_cast<int>(item.Parameter)),
                                                NumberField(target, field), item.Text);
      // The position in the popup is the value stored, so the order of the list text must match
      // the meaning of the numbers.
      if (chosen) Report(ctx, AcceptChoice(target, item, static_cast<uint16_t>(*chosen)));
      return;
    }
    case kItemCheck: Report(ctx, ToggleCheck(target, item)); return;
    case kItemList: {
      std::optional<int> chosen = PickFromPopup(row, place.ValueCol, ArchiverItems(ctx.State.Config.Blocks),
                                                NumberField(target, field), kTxtArchiverChoiceTitle);
      // Position 0 stores 0, which ShownValue shows as no archiver.
      if (chosen) Report(ctx, AcceptChoice(target, item, static_cast<uint16_t>(*chosen)));
      return;
    }
    default: return;
  }
}

}  // namespace tx
