// The directory slots of the update phase: where a file lies.
#pragma once

#include <array>
#include <string>

#include "update/files/nodelist_file.h"

namespace tx {

struct SlotTable {
  // Each ends in a backslash or is empty.
  std::array<std::string, kSlotCount> Path;

  std::string PathOf(const NodelistFile& file) const { return Path[file.Slot] + file.FileName; }
};

// The word of a slot in log lines: "inbound", "lstpath", "bbspath",
// "inbound2", "badpath", "oldpath"; the work slot has none.
const char* SlotWord(int slot);

}  // namespace tx
