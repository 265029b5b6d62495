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
  kKeyResize,       // the terminal changed its size (handled inside ReadKey)
  kKeyQuit,         // Esc on a screen too small to use: leave
  kKeyF1 = 0x1100,  // kKeyF1 + n - 1 is Fn
  kKeyAlt = 0x1200, // kKeyAlt + a lower-case letter or digit is Alt with it
};

inline bool IsCharacterKey(int key) { return key >= 32 && key < 256 && key != 127; }
inline constexpr int FunctionKey(int n) { return kKeyF1 + n - 1; }
inline constexpr int AltKey(char letter) { return kKeyAlt + letter; }

}  // namespace tx::ui
