// Where the items of a window stand on the screen, and the check of the
// whole table against the smallest screen the editor runs on.
#pragma once

#include <string>
#include <vector>

#include "setup/items/item_table.h"

namespace tx {

inline constexpr int kSmallestScreenCols = 80;
inline constexpr int kSmallestScreenRows = 24;

// A rectangle on the screen, from 0, both ends included.
struct Cell {
  int Row = 0, Col = 0;
};
struct Area {
  int Top = 0, Left = 0, Bottom = 0, Right = 0;
  int Width() const { return Right - Left + 1; }
  int Height() const { return Bottom - Top + 1; }
};

// The frame of a window record.
Area FrameOf(const Item& window);
// Where each item of a window starts, and how far it reaches (a list
// reaches down to the frame's last inner row).
struct ItemPlace {
  Area Whole;        // label and value
  int ValueCol = 0;  // the value starts here (after the label)
  int ValueWidth = 0;
};
std::vector<ItemPlace> LayoutOf(const ItemTable& table, uint32_t window);

// Whether a frame fits on a screen of that size. The menu bar takes the
// first row; other windows stay clear of the status line.
bool FrameFits(const Item& window, int cols, int rows);

// Whether an item can have the cursor.
bool IsSelectable(char type);

// The width a choice field needs for the longest item of its list.
int ChoiceWidth(int listText);
// How many check boxes a sub-dialog has (one summary mark each).
int CheckBoxCount(const ItemTable& table, uint32_t window);

// Every fault of the table: frames that do not fit 80 x 24, items outside
// their frame or over each other, text numbers without a text, targets that
// name no window, field, list or action, fields of another record than their
// window edits. Empty for a sound table.
std::vector<std::string> CheckItemTable(const ItemTable& table);

}  // namespace tx
