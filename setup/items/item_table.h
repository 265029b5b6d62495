// The editor's item table: every menu, window and field as one array of
// 15-byte records. A window is a window record followed by its items; the
// editor draws and runs a window from these records alone, and every word it
// shows comes from the language file by the records' text numbers.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace tx {

// The type character of a record.
enum ItemType : char {
  kItemMenuBar = 'H',      // window record of the top level
  kItemWindow = 'S',       // window record; as an item of a menu: the shell
  kItemOpen = 'L',         // opens the window whose record index is the target
  kItemAction = 'A',       // runs the action that is the target
  kItemLeave = 'X',        // leaves the editor
  kItemAnswer = 'R',       // ends the dialog with its own text number
  kItemText = 'E',         // text field: parameter field size << 16 | display width
  kItemFileName = 'F',     // file-name field, as E
  kItemDirectory = 'P',    // directory field, as E
  kItemNumber = 'N',       // number field: parameter maximum << 16 | minimum
  kItemChoice = 'C',       // choice from the "^"-list of text number parameter
  kItemCheck = 'B',        // check box of the parameter's bits in the target
  kItemArchiverRow = '0',  // one archiver of a platform (target: the platform)
  kItemList = '1',         // list field (parameter: its callback)
  kItemMarkedList = '2',   // list field whose entries can be marked
  kItemSubDialog = '3',    // opens the window (parameter) on the 16-bit target
};

struct Item {
  uint16_t Text = 0;  // label; for a window record its title and help topic
  char Type = 0;
  // Window record: left column, top row, right column, bottom row of the
  // frame (screen coordinates from 1). Item: column from the window's left
  // frame column, row from its top frame row (0: the row after the item
  // before), label width.
  std::array<uint8_t, 4> Geometry{};
  uint32_t Target = 0;     // window record: number of items that follow
  uint32_t Parameter = 0;  // window record: its key handler

  int Left() const { return Geometry[0]; }
  int Top() const { return Geometry[1]; }
  int Right() const { return Geometry[2]; }
  int Bottom() const { return Geometry[3]; }
  int Column() const { return Geometry[0]; }
  int Row() const { return Geometry[1]; }
  int LabelWidth() const { return Geometry[2]; }
  uint32_t FieldSize() const { return Parameter >> 16; }
  uint32_t DisplayWidth() const { return Parameter & 0xFFFF; }
  uint16_t Maximum() const { return static_cast<uint16_t>(Parameter >> 16); }
  uint16_t Minimum() const { return static_cast<uint16_t>(Parameter & 0xFFFF); }
};

// The windows of the table, in table order.
enum class WindowId : uint8_t {
  MenuBar,
  ProgramMenu,
  SettingsMenu,
  TablesMenu,
  TextMenu,
  Directories,
  Log,
  Swap,
  ArchiverMenu,
  DosArchivers,
  OwnArchivers,
  DosArchiver,
  OwnArchiver,
  Switches,
  Dial,
  DialDefaults,
  DialEntry,
  Cost,
  CostDefaults,
  CostEntry,
  Definitions,
  Definition,
  UpdateFlags,
  Options,
  DescFlags,
  RaAttr,
  Flags,
  FlagEntry,
  Translations,
  TranslationEntry,
  Executes,
  ExecEntry,
  Overrides,
  OverrideEntry,
  InclExcl,
  InclExclEntry,
  Magic,
  MagicEntry,
  Count
};
inline constexpr size_t kWindowCount = static_cast<size_t>(WindowId::Count);

// Targets of A items.
enum class ActionId : uint32_t { Information, Export, Import, Count };

// Targets of list items (types 1 and 2 with the entry-list callback).
enum class ListId : uint32_t {
  Definitions,
  Flags,
  Translations,
  Executes,
  Overrides,
  InclExcl,
  Magic,
  Dials,
  Costs,
  Count
};

// Callbacks of list items: an entry list (target: ListId), or the choice of
// an archiver number for a definition (target: the 16-bit field).
enum class ListCallback : uint32_t { Entries, ArchiverChoice, Count };

// Targets of archiver rows: whose records the row edits.
enum class ArchiverPlatform : uint32_t { Dos, Own, Count };

// Key handlers of window records.
enum class WindowHandler : uint32_t { None, DefinitionCopy, Count };

class ItemTable {
 public:
  explicit ItemTable(std::vector<Item> items, std::array<uint32_t, kWindowCount> windows)
      : items_(std::move(items)), windows_(windows) {}

  const Item& operator[](size_t index) const { return items_.at(index); }
  size_t Size() const { return items_.size(); }
  std::span<const Item> Items() const { return items_; }
  // The record index of a window, and the records of its items.
  uint32_t Window(WindowId id) const { return windows_[static_cast<size_t>(id)]; }
  std::span<const Item> ItemsOf(uint32_t window) const {
    return std::span<const Item>(items_).subspan(window + 1, items_.at(window).Target);
  }
  // Which window a record index is, if it is one.
  bool FindWindow(uint32_t index, WindowId& id) const;

 private:
  std::vector<Item> items_;
  std::array<uint32_t, kWindowCount> windows_;
};

// The editor's table, built once.
const ItemTable& EditorItems();

}  // namespace tx
