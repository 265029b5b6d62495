/*
 * Computes where the items of a window stand on the screen and checks the whole item table against
 * those places. LayoutOf goes through the items in table order, because an item without a row of
 * its own takes the one below its predecessor. CheckItemTable runs the frame test and the layout
 * for each window, adds the checks on fields, lists and opened windows, and collects the faults as
 * text instead of stopping at the first. Areas count from 0 and include both of their edges.
 */
#include "setup/items/item_layout.h"

#include <algorithm>
#include <set>

#include "setup/items/fields.h"
#include "setup/items/window_records.h"
#include "setup/language/language.h"
#include "setup/language/text_numbers.h"

namespace tx {

namespace {

constexpr int kNumberWidth = 6;
constexpr int kCheckBoxWidth = 4;  // "[x] "

// Counts separators, so "A^B^C" gives 3, and an empty text still counts as one item.
int ListItemCount(const std::string& list) { return static_cast<int>(std::count(list.begin(), list.end(), '^')) + 1; }

bool IsFieldType(char type) {
  switch (type) {
    case kItemText:
    case kItemFileName:
    case kItemDirectory:
    case kItemNumber:
    case kItemChoice:
    case kItemCheck:
    case kItemSubDialog: return true;
    default: return false;
  }
}

bool IsTextType(char type) { return type == kItemText || type == kItemFileName || type == kItemDirectory; }

// An item of -1 describes the window alone. Items follow their window's record directly in the
// table, hence window + 1 + item; the printed number counts from 1.
std::string Describe(const ItemTable& table, uint32_t window, int item) {
  std::string text = "window " + std::to_string(table[window].Text);
  if (item >= 0) text += " item " + std::to_string(item + 1) + " (text " + std::to_string(table[window + 1 + item].Text) + ")";
  return text;
}

// Both edges belong to an area, so one ending in column 10 overlaps one starting in column 10, but
// not one starting in column 11.
bool Overlap(const Area& a, const Area& b) {
  return a.Top <= b.Bottom && b.Top <= a.Bottom && a.Left <= b.Right && b.Left <= a.Right;
}

}  // namespace

// The record counts rows and columns from 1, the screen areas from 0: a window over rows 2 to 23
// gets a frame from 1 to 22.
Area FrameOf(const Item& window) {
  return Area{window.Top() - 1, window.Left() - 1, window.Bottom() - 1, window.Right() - 1};
}

bool IsSelectable(char type) {
  switch (type) {
    case kItemOpen:
    case kItemAction:
    case kItemWindow:
    case kItemLeave:
    case kItemAnswer:
    case kItemArchiverRow:
    case kItemList:
    case kItemMarkedList: return true;
    default: return IsFieldType(type);
  }
}

// Starts at 1, so that a list of empty entries still gets a column to show its value in.
int ChoiceWidth(int listText) {
  std::string list = Text(kTableGeneral, listText);
  int widest = 1;
  for (int i = 0, n = ListItemCount(list); i < n; ++i)
    widest = std::max(widest, static_cast<int>(PickFromList(list, i).size()));
  return widest;
}

int CheckBoxCount(const ItemTable& table, uint32_t window) {
  int count = 0;
  for (const Item& item : table.ItemsOf(window))
    if (item.Type == kItemCheck) ++count;
  return count;
}

std::vector<ItemPlace> LayoutOf(const ItemTable& table, uint32_t window) {
  const Item& record = table[window];
  Area frame = FrameOf(record);
  std::vector<ItemPlace> places;
  int previousRow = frame.Top;
  for (const Item& item : table.ItemsOf(window)) {
    ItemPlace place;
    // With the frame's top at 4, an item with row 2 stands on 6, and a following item with row 0
    // goes to 7. In the menu bar the items share the frame's only row.
    int row = record.Type == kItemMenuBar ? frame.Top : (item.Row() > 0 ? frame.Top + item.Row() : previousRow + 1);
    int col = frame.Left + item.Column();
    int label = item.LabelWidth();
    int width = label;
    place.ValueCol = col + label;
    switch (item.Type) {
      case kItemText:
      case kItemFileName:
      case kItemDirectory: place.ValueWidth = static_cast<int>(item.DisplayWidth()); break;
      case kItemNumber: place.ValueWidth = kNumberWidth; break;
      case kItemChoice: place.ValueWidth = ChoiceWidth(static_cast<int>(item.Parameter)); break;
      case kItemCheck:
        // The box stands before the label, so the value begins at the item's own column, and the
        // box is counted in the width here.
        place.ValueCol = col;
        width = kCheckBoxWidth + label;
        break;
      case kItemSubDialog:
        // CheckItemTable lays out a window before it has tested this number, so a bad one must not
        // reach the table lookup. The value is as wide as the sub-dialog has check boxes.
        place.ValueWidth = item.Parameter < table.Size() ? CheckBoxCount(table, item.Parameter) : 0;
        break;
      // Leaves one column free before the frame: with the right edge at 70 and the value at 20,
      // the width is 49, so the value ends in column 68.
      case kItemArchiverRow: place.ValueWidth = frame.Right - 1 - place.ValueCol; break;
      case kItemList:
      case kItemMarkedList:
        // This callback makes the list item a single value beside its label; the other callbacks
        // fill the lines from the item's column up to the frame.
        if (item.Parameter == static_cast<uint32_t>(ListCallback::ArchiverChoice)) {
          place.ValueWidth = std::max(3, static_cast<int>(Text(kTableGeneral, kTxtArchiverNone).size()));
        } else {
          place.ValueCol = col;
          width = frame.Right - col;
        }
        break;
      // Replaces the label width by the length of the text in the current language plus 4, so a
      // text of 3 characters takes 7 columns.
      case kItemAnswer: width = static_cast<int>(Text(kTableGeneral, item.Text).size()) + 4; break;
      default: break;
    }
    width += place.ValueWidth;
    // The right edge is inclusive, hence the - 1; a width of 0 is raised to 1 so that the area
    // never ends before it starts.
    place.Whole = Area{row, col, row, col + std::max(width, 1) - 1};
    bool entryList = (item.Type == kItemList || item.Type == kItemMarkedList) &&
                     item.Parameter == static_cast<uint32_t>(ListCallback::Entries);
    // A list of entries takes the rest of the window. An item after it without a row of its own
    // would land on the frame line, which CheckItemTable reports.
    if (entryList) place.Whole.Bottom = frame.Bottom - 1;
    places.push_back(place);
    previousRow = place.Whole.Bottom;
  }
  return places;
}

// With 24 rows the lowest bottom edge allowed is 22, since row 23 is the status line. The menu bar
// is the exception: it must be exactly row 0.
bool FrameFits(const Item& window, int cols, int rows) {
  Area frame = FrameOf(window);
  if (frame.Left < 0 || frame.Top < 0 || frame.Right >= cols || frame.Left > frame.Right) return false;
  if (window.Type == kItemMenuBar) return frame.Top == 0 && frame.Bottom == 0;
  // Below the menu bar, above the status line, at least one inner row.
  return frame.Top >= 1 && frame.Bottom <= rows - 2 && frame.Bottom - frame.Top >= 2;
}

std::vector<std::string> CheckItemTable(const ItemTable& table) {
  std::vector<std::string> faults;
  // The menu bar is entered beforehand, because no item may open it and the last check would
  // otherwise report it.
  std::set<uint32_t> reached = {table.Window(WindowId::MenuBar)};
  std::set<uint32_t> listsSeen;

  for (size_t w = 0; w < kWindowCount; ++w) {
    WindowId id = static_cast<WindowId>(w);
    uint32_t window = table.Window(id);
    const Item& record = table[window];
    const Record edits = RecordOfWindow(id);
    if (!FrameFits(record, kSmallestScreenCols, kSmallestScreenRows))
      faults.push_back(Describe(table, window, -1) + ": frame does not fit 80 x 24");
    if (Text(kTableGeneral, record.Text).empty()) faults.push_back(Describe(table, window, -1) + ": no title text");
    if (record.Parameter >= static_cast<uint32_t>(WindowHandler::Count))
      faults.push_back(Describe(table, window, -1) + ": unknown key handler");
    if (record.Target == 0) faults.push_back(Describe(table, window, -1) + ": no items");

    Area frame = FrameOf(record);
    std::vector<ItemPlace> places = LayoutOf(table, window);
    std::span<const Item> items = table.ItemsOf(window);
    for (size_t i = 0; i < items.size(); ++i) {
      const Item& item = items[i];
      const std::string where = Describe(table, window, static_cast<int>(i));
      if (Text(kTableGeneral, item.Text).empty()) faults.push_back(where + ": no label text");
      // Inside the frame (the menu bar has none).
      const Area& a = places[i].Whole;
      bool inside = record.Type == kItemMenuBar
                        ? a.Top == frame.Top && a.Left >= frame.Left && a.Right <= frame.Right
                        : a.Top > frame.Top && a.Bottom < frame.Bottom && a.Left > frame.Left && a.Right < frame.Right;
      if (!inside) faults.push_back(where + ": outside its frame");
      // Comparing only with earlier items tests each pair once.
      for (size_t j = 0; j < i; ++j)
        if (Overlap(places[j].Whole, a)) faults.push_back(where + ": over item " + std::to_string(j + 1));

      // An archiver choice stores into a field too, although its type is a list, so it gets the
      // same checks and must name a number field.
      if (IsFieldType(item.Type) || (item.Type == kItemList && item.Parameter == static_cast<uint32_t>(ListCallback::ArchiverChoice))) {
        if (!IsField(item.Target)) {
          faults.push_back(where + ": no such field");
          // InfoOf would read past the field table with this number, so the rest of this item's
          // checks are skipped.
          continue;
        }
        FieldInfo info = InfoOf(static_cast<FieldId>(item.Target));
        if (info.Of != edits) faults.push_back(where + ": a field of another record than the window edits");
        if (info.IsText != IsTextType(item.Type)) faults.push_back(where + ": field of the wrong kind");
      }
      switch (item.Type) {
        case kItemOpen:
        case kItemSubDialog: {
          // The Target of a sub-dialog item already names its field, so the window it opens is in
          // Parameter.
          uint32_t opens = item.Type == kItemOpen ? item.Target : item.Parameter;
          WindowId target;
          // The order matters: the size is tested before the lookup, and target has a value only
          // once FindWindow succeeded.
          if (opens >= table.Size() || !table.FindWindow(opens, target) || target == WindowId::MenuBar)
            faults.push_back(where + ": opens no window");
          else
            reached.insert(opens);
          break;
        }
        case kItemAction:
          if (item.Target >= static_cast<uint32_t>(ActionId::Count)) faults.push_back(where + ": no such action");
          break;
        case kItemText:
        case kItemFileName:
        case kItemDirectory:
          if (item.FieldSize() < 2 || item.DisplayWidth() == 0) faults.push_back(where + ": no field size");
          break;
        case kItemNumber:
          if (item.Minimum() > item.Maximum()) faults.push_back(where + ": limits the wrong way round");
          break;
        case kItemChoice:
          if (Text(kTableGeneral, static_cast<int>(item.Parameter)).empty()) faults.push_back(where + ": no choice list");
          break;
        case kItemCheck:
          // Fields are handled as 16-bit numbers, so a mask must have a bit among the lower 16 and
          // none above them.
          if ((item.Parameter & 0xFFFF) == 0 || item.Parameter > 0xFFFF) faults.push_back(where + ": no bits");
          break;
        case kItemArchiverRow:
          if (item.Target >= static_cast<uint32_t>(ArchiverPlatform::Count)) faults.push_back(where + ": no platform");
          // The index counts the window's items of all types, so an archiver row has to stand
          // among the first nine.
          if (i >= 9) faults.push_back(where + ": more than nine archivers");
          reached.insert(table.Window(item.Target == 0 ? WindowId::DosArchiver : WindowId::OwnArchiver));
          break;
        case kItemList:
        case kItemMarkedList:
          if (item.Parameter >= static_cast<uint32_t>(ListCallback::Count)) {
            faults.push_back(where + ": no such callback");
          } else if (item.Parameter == static_cast<uint32_t>(ListCallback::Entries)) {
            if (item.Target >= static_cast<uint32_t>(ListId::Count)) {
              faults.push_back(where + ": no such list");
              // Leaves only the switch, before the bad number is used as a ListId.
              break;
            }
            ListId list = static_cast<ListId>(item.Target);
            listsSeen.insert(item.Target);
            reached.insert(table.Window(EntryWindowOf(list)));
            if ((item.Type == kItemMarkedList) != (list == ListId::Definitions))
              faults.push_back(where + ": only the definitions have marks");
            if (Text(kTableDialog, item.Text).empty()) faults.push_back(where + ": no header line");
          }
          break;
        default: break;
      }
    }
  }
  // Has to wait until all windows are done, since a window may be opened by one that comes later
  // in the table.
  for (size_t w = 0; w < kWindowCount; ++w)
    if (!reached.count(table.Window(static_cast<WindowId>(w))))
      faults.push_back(Describe(table, table.Window(static_cast<WindowId>(w)), -1) + ": nothing opens it");
  for (uint32_t l = 0; l < static_cast<uint32_t>(ListId::Count); ++l)
    if (!listsSeen.count(l)) faults.push_back("list " + std::to_string(l) + ": no window shows it");
  return faults;
}

}  // namespace tx
