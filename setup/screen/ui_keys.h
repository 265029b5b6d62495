// The keys nlsetup's dialogs read, independent of the screen library.
#pragma once

namespace tx::ui {

enum Key : int {
  kKeyNone = -1,
  kKeyBackspace = 8,
  kKeyTab = 9,
  kKeyEnter = 13,
  kKeyEsc = 27,
  kKeySpace = 32,
  // Keys without a character.
  kKeyUp = 0x1000,
  kKeyDown,
  kKeyLeft,
  kKeyRight,
  kKeyHome,
  kKeyEnd,
  kKeyPageUp,
  kKeyPageDown,
  kKeyInsert,
  kKeyDelete,
  kKeyShiftTab,
  kKeyF1 = 0x1100,  // kKeyF1 + n - 1 is Fn
};

inline bool IsCharacterKey(int key) { return key >= 32 && key < 256 && key != 127; }

}  // namespace tx::ui
