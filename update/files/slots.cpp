/*
 * Maps a slot number to its log word, empty for a number outside the table.
 */
#include "update/files/slots.h"

namespace tx {

const char* SlotWord(int slot) {
  static const char* const kWords[] = {"inbound", "lstpath", "bbspath", "inbound2", "badpath", "oldpath", ""};
  return slot >= 0 && slot < kSlotCount ? kWords[slot] : "";
}

}  // namespace tx
