// How the screen, the keyboard and the terminal hand-over meet (internal to
// the platform layer).
#pragma once

namespace plat::detail {

// Screen side of console::Restore and console::Resume.
void ScreenRelease();
void ScreenRetake();

// Keyboard side: the terminal's own mode back, and raw mode again.
void KeyboardRelease();
void KeyboardRetake();

// Makes sure the terminal is put back when the program exits, however it
// exits through exit().
void EnsureRestoreAtExit();

}  // namespace plat::detail
