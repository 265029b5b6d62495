/*
 * Runs any window of the item table, from the menu bar to the deepest dialog. OpenWindow holds the
 * items, their places and the cursor and paints them; RunWindow and RunMenuBar read keys, and
 * Activate starts what the current item stands for, often by calling RunWindow again one level
 * deeper. Each window is thus one call on the stack, and a WindowResult of Leave is handed up
 * until all of them have closed. A LayoutFault unwinds the same stack as an exception.
 */
#include "setup/editor/run_window.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "setup/editor/definition_keys.h"
#include "setup/editor/dialogs.h"
#include "setup/editor/field_editing.h"
#include "setup/editor/list_field.h"
#include "setup/items/item_layout.h"
#include "setup/language/language.h"
#include "setup/language/text_numbers.h"
#include "setup/screen/ui_keys.h"
#include "setup/screen/ui_status.h"
#include "setup/screen/ui_window.h"

namespace tx {

namespace {

// kItemList also serves as a field that holds an archiver number; only the Entries parameter makes
// it a list with lines of its own.
bool IsEntryList(const Item& item) {
  return (item.Type == kItemList || item.Type == kItemMarkedList) &&
         item.Parameter == static_cast<uint32_t>(ListCallback::Entries);
}

bool IsMenuLike(char type) {
  return type == kItemOpen || type == kItemAction || type == kItemWindow || type == kItemLeave;
}

// Cuts or pads to the exact width, so a shorter text wipes out a longer one before it. A negative
// width gives an empty string.
std::string Fit(std::string text, int width) {
  text.resize(static_cast<size_t>(std::max(width, 0)), ' ');
  return text;
}

// One window while it is open: its items, where they stand, the cursor.
class OpenWindow {
 public:
  OpenWindow(EditorContext& ctx, uint32_t index)
      : ctx_(ctx), record_(ctx.Table[index]), items_(ctx.Table.ItemsOf(index)),
        places_(LayoutOf(ctx.Table, index)), lists_(items_.size()) {
    // lists_ has a slot for each item, and only entry lists fill theirs; an empty slot tells
    // painting and key handling to treat the item as a plain one.
    for (size_t i = 0; i < items_.size(); ++i)
      if (IsEntryList(items_[i])) lists_[i].emplace(OpenListField(ctx, items_[i]));
    current_ = First();
    Area frame = FrameOf(record_);
    ui::Rect rect{frame.Top, frame.Left, frame.Bottom, frame.Right};
    bool bar = record_.Type == kItemMenuBar;
    window_.emplace(rect, bar ? std::string() : Text(kTableGeneral, record_.Text), bar ? ui::Style::Bar : ui::Style::Window,
                    !bar);
    // The menu bar is the screen's top row, however wide the screen is.
    if (bar) window_->FollowScreen([] { return ui::Rect{0, 0, 0, ui::Cols() - 1}; });
    // The window keeps a pointer to this object for painting, so an OpenWindow must stay where it
    // was built while it is open.
    window_->SetContent([this] { Paint(); });
  }

  const Item& Record() const { return record_; }
  const Item& Current() const { return items_[current_]; }
  size_t CurrentIndex() const { return current_; }
  const ItemPlace& CurrentPlace() const { return places_[current_]; }
  // A filled slot means the current item is an entry list, and RunWindow then lets RunListField
  // read the keys.
  std::optional<ListField>& CurrentList() { return lists_[current_]; }
  size_t Count() const { return items_.size(); }
  void Repaint() const { window_->Repaint(); }
  // Archiver rows are numbered by their place in the window.
  int Number() const { return static_cast<int>(current_) + 1; }

  void Next() { Step(+1); }
  void Previous() { Step(-1); }
  void SetFirst() { current_ = First(); }
  void SetLast() {
    // The index is unsigned, so it is tested before it is lowered and the loop ends after item 0.
    // If no item can be selected, the cursor stays where it is.
    for (size_t i = items_.size(); i-- > 0;)
      if (IsSelectable(items_[i].Type)) {
        current_ = i;
        return;
      }
  }

  // The status line: the current item's text when table 2 has one, else
  // the window's.
  int StatusNumber() const {
    // An item with text number 0, or one without a status text, falls back to the window's number.
    int item = items_.empty() ? 0 : items_[current_].Text;
    return item && !Text(kTableStatus, item).empty() ? item : record_.Text;
  }

 private:
  size_t First() const {
    for (size_t i = 0; i < items_.size(); ++i)
      if (IsSelectable(items_[i].Type)) return i;
    return 0;
  }

  void Step(int direction) {
    size_t n = items_.size();
    for (size_t tries = 0; tries < n; ++tries) {
      // Adding n before taking 1 keeps the unsigned index from wrapping below zero: with 4 items,
      // going back from 0 gives (0 + 4 - 1) % 4 = 3. After n tries the cursor is back where it
      // began, so a window with one selectable item keeps it.
      current_ = direction > 0 ? (current_ + 1) % n : (current_ + n - 1) % n;
      if (IsSelectable(items_[current_].Type)) return;
    }
  }

  void Paint() const {
    if (record_.Type == kItemMenuBar) {
      // The program's name at the bar's right end.
      std::string title = Text(kTableGeneral, kTxtMenuBarTitle);
      // The last column stays free: on 80 columns a title of 10 characters fills columns 69 to 78.
      ui::Put(0, ui::Cols() - 1 - static_cast<int>(title.size()), title, ui::Style::Bar);
    }
    for (size_t i = 0; i < items_.size(); ++i) PaintItem(items_[i], places_[i], i == current_, lists_[i]);
  }

  void PaintItem(const Item& item, const ItemPlace& place, bool selected, const std::optional<ListField>& list) const {
    const Area& a = place.Whole;
    const std::string label = Text(kTableGeneral, item.Text);
    // An entry list draws its own header and lines, so none of the label handling below applies to
    // it.
    if (list) {
      PaintListField(item, place, *list, selected);
      return;
    }
    if (record_.Type == kItemMenuBar) {
      ui::Put(a.Top, a.Left, Fit(" " + label, a.Width()), selected ? ui::Style::BarSelected : ui::Style::Bar);
      return;
    }
    if (IsMenuLike(item.Type)) {
      ui::Put(a.Top, a.Left, Fit(" " + label, a.Width()), selected ? ui::Style::ButtonSelected : ui::Style::Window);
      return;
    }
    switch (item.Type) {
      case kItemAnswer:
        ui::Put(a.Top, a.Left, "[ " + label + " ]", selected ? ui::Style::ButtonSelected : ui::Style::Button);
        return;
      case kItemCheck:
        ui::Put(a.Top, a.Left, Fit(ShownValue(ctx_, item) + label, a.Width()),
                selected ? ui::Style::FieldSelected : ui::Style::Window);
        return;
      case kItemArchiverRow:
        ui::Put(a.Top, a.Left, Fit(" " + label, item.LabelWidth()), selected ? ui::Style::ButtonSelected : ui::Style::Window);
        // The row's position comes from the address of place, so the argument must be an element
        // of places_ itself, as Paint passes it, and not a copy.
        ui::Put(a.Top, place.ValueCol, Fit(ArchiverLine(item, &place - places_.data()), place.ValueWidth),
                ui::Style::Window);
        return;
      default: break;
    }
    // An item with a value shows the cursor on the value; one without has only its label to
    // highlight.
    bool hasValue = place.ValueWidth > 0;
    ui::Put(a.Top, a.Left, Fit(label, item.LabelWidth()), selected && !hasValue ? ui::Style::FieldSelected : ui::Style::Window);
    if (hasValue)
      ui::Put(a.Top, place.ValueCol, Fit(ShownValue(ctx_, item), place.ValueWidth),
              selected ? ui::Style::FieldSelected : ui::Style::Field);
  }

  // The programs of one archiver row.
  std::string ArchiverLine(const Item& item, ptrdiff_t position) const {
    const Configuration& c = ctx_.State.Config.Blocks;
    bool own = item.Target == static_cast<uint32_t>(ArchiverPlatform::Own);
    // There are nine records for each platform and direction, so the position is held to 0 to 8.
    // Position 0 shows the record that Activate opens as number 1.
    size_t n = static_cast<size_t>(std::clamp<ptrdiff_t>(position, 0, 8));
    const ArchiverDef& pack = c.Archivers[own ? kOwnPack : kDosPack][n];
    const ArchiverDef& unpack = c.Archivers[own ? kOwnUnpack : kDosUnpack][n];
    auto command = [](const ArchiverDef& a) { return a.Arguments.empty() ? a.Program : a.Program + " " + a.Arguments; };
    // The pack command takes exactly 30 columns, so the unpack commands of all rows line up; a
    // longer pack command is cut.
    return Fit(command(pack), 30) + " " + command(unpack);
  }

  EditorContext& ctx_;
  const Item& record_;
  // Members are initialized in the order they are declared: lists_ takes its size from items_, so
  // items_ has to stay above it.
  std::span<const Item> items_;
  std::vector<ItemPlace> places_;
  std::vector<std::optional<ListField>> lists_;
  size_t current_ = 0;
  // Declared last and so destroyed first, while the items and lists its content function reads
  // still exist.
  std::optional<ui::Window> window_;
};

bool IsLeaveKey(int key) {
  return key == ui::AltKey('x') || key == ui::AltKey('q') || key == ui::kKeyQuit;
}
bool IsShellKey(int key) { return key == ui::AltKey('j') || key == ui::AltKey('z'); }

// Runs the current item; a result when the window ends because of it.
std::optional<WindowResult> Activate(EditorContext& ctx, int level, OpenWindow& w) {
  const Item& item = w.Current();
  WindowResult child;
  switch (item.Type) {
    case kItemLeave: return WindowResult{WindowResult::Leave};
    case kItemAnswer: return WindowResult{WindowResult::Answer, item.Text};
    case kItemWindow: RunShell(ctx); return std::nullopt;
    case kItemAction: RunAction(ctx, static_cast<ActionId>(item.Target)); return std::nullopt;
    case kItemOpen: child = RunWindow(ctx, level + 1, item.Target); break;
    case kItemSubDialog: child = RunWindow(ctx, level + 1, item.Parameter); break;
    case kItemArchiverRow:
      // The number is the row's place in the window counted from 1, so the archiver rows have to
      // come first in the window and in the order of the records.
      child = RunArchiverDialog(ctx, level + 1, static_cast<ArchiverPlatform>(item.Target), w.Number());
      break;
    default: EditFieldItem(ctx, item, w.CurrentPlace()); return std::nullopt;
  }
  if (child.Outcome == WindowResult::Leave) return child;
  return std::nullopt;
}

WindowResult RunMenuBar(EditorContext& ctx, int level, OpenWindow& bar) {
  bool open = false;
  for (;;) {
    ui::StatusLine(bar.StatusNumber());
    bar.Repaint();
    // After Left or Right in a pull-down menu the bar has already moved, and the pretended Enter
    // opens the menu now under the cursor without waiting for a key. The flag is cleared at once,
    // so this happens once per move.
    int key = open ? ui::kKeyEnter : ui::ReadKey();
    open = false;
    // The bar has no window behind it to go back to, so Esc leaves the editor here, while in other
    // windows it only closes the window.
    if (IsLeaveKey(key) || key == ui::kKeyEsc) return WindowResult{WindowResult::Leave};
    if (IsShellKey(key)) {
      RunShell(ctx);
      continue;
    }
    switch (key) {
      case ui::kKeyF1: ShowTopic(ctx, bar.Record().Text); break;
      case ui::kKeyLeft:
      case ui::kKeyShiftTab: bar.Previous(); break;
      case ui::kKeyRight:
      case ui::kKeyTab: bar.Next(); break;
      case ui::kKeyHome: bar.SetFirst(); break;
      case ui::kKeyEnd: bar.SetLast(); break;
      case ui::kKeyEnter:
      case ui::kKeySpace:
      case ui::kKeyDown: {
        // Passing true for pullDown is what lets the menu end with MoveLeft or MoveRight.
        WindowResult menu = RunWindow(ctx, level + 1, bar.Current().Target, true);
        if (menu.Outcome == WindowResult::Leave) return menu;
        if (menu.Outcome == WindowResult::MoveLeft) bar.Previous();
        if (menu.Outcome == WindowResult::MoveRight) bar.Next();
        open = menu.Outcome == WindowResult::MoveLeft || menu.Outcome == WindowResult::MoveRight;
        break;
      }
      default: break;
    }
  }
}

}  // namespace

// The size is checked before the window is built, so a fault leaves nothing of it on the screen.
// The menu bar goes on to its own loop; every other window stays in the one below until a key or
// an item ends it.
WindowResult RunWindow(EditorContext& ctx, int level, uint32_t index, bool pullDown) {
  const Item& record = ctx.Table[index];
  // On a screen below the editor's size only the notice is drawn; every
  // window of the table fits once the screen is large enough again.
  if (ui::ScreenUsable() && !FrameFits(record, ui::Cols(), ui::Rows())) throw LayoutFault{record.Text};
  OpenWindow w(ctx, index);
  if (record.Type == kItemMenuBar) return RunMenuBar(ctx, level, w);

  for (;;) {
    ui::StatusLine(w.StatusNumber());
    w.Repaint();
    int key;
    // The list handles its own keys, including Up and Down, and returns the first one it has no
    // use for. That key then runs through the same tests as one read directly, so Tab is a way
    // from the list to the next item.
    if (std::optional<ListField>& list = w.CurrentList())
      key = RunListField(ctx, level, w.Current(), w.CurrentPlace(), *list, [&w] {
        ui::StatusLine(w.StatusNumber());
        w.Repaint();
      });
    else
      key = ui::ReadKey();

    // Tested before the switch, so these keys work alike on every item. The caller's Activate or
    // menu loop passes Leave on, and the windows close one after another.
    if (IsLeaveKey(key)) return WindowResult{WindowResult::Leave};
    if (IsShellKey(key)) {
      RunShell(ctx);
      continue;
    }
    switch (key) {
      case ui::kKeyEsc: return WindowResult{WindowResult::Closed};
      case ui::kKeyF1: ShowTopic(ctx, record.Text); break;
      case ui::kKeyTab:
      case ui::kKeyDown: w.Next(); break;
      case ui::kKeyShiftTab:
      case ui::kKeyUp: w.Previous(); break;
      case ui::kKeyHome:
      case ui::kKeyPageUp: w.SetFirst(); break;
      case ui::kKeyEnd:
      case ui::kKeyPageDown: w.SetLast(); break;
      case ui::kKeyLeft:
        // Only a menu opened from the bar has neighbours to move to; in other windows Left and
        // Right move between the items.
        if (pullDown) return WindowResult{WindowResult::MoveLeft};
        w.Previous();
        break;
      case ui::kKeyRight:
        if (pullDown) return WindowResult{WindowResult::MoveRight};
        w.Next();
        break;
      case ui::kKeyEnter:
      case ui::kKeySpace:
        if (std::optional<WindowResult> end = Activate(ctx, level, w)) return *end;
        break;
      default:
        // Only keys the switch has not used arrive here, such as F7, and only for the window whose
        // record names this handler.
        if (record.Parameter == static_cast<uint32_t>(WindowHandler::DefinitionCopy))
          HandleDefinitionKey(ctx, key, w.Current());
        break;
    }
  }
}

}  // namespace tx
