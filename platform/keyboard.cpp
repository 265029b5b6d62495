// The keyboard poll.
//
// Standard input, when it is the terminal of the foreground job, is put into
// raw mode on the first poll: no echo, no line editing, no signals, so that a
// typed Ctrl-C arrives as the key 3. Reads never block (VMIN and VTIME 0, so
// the shared terminal is not made non-blocking for standard output as well).
// Escape sequences of the cursor and function keys come as 0 and the PC scan
// code (see key_decode.h).
#include <termios.h>
#include <unistd.h>

#include <string_view>

#include "platform/console.h"
#include "platform/console_internal.h"
#include "platform/key_decode.h"

namespace plat {

namespace {

constexpr int kQueued = 32;

// Kept trivially destructible: the exit-time restore may run after the
// destructors of ordinary statics.
struct Keyboard {
  bool raw = false;
  bool reenter = false;  // raw before a child program took the terminal
  bool saved = false;
  termios original{};
  int pending[kQueued];
  int head = 0, count = 0;
};

Keyboard keyboard;

void Push(int key) {
  if (keyboard.count == kQueued) return;
  keyboard.pending[(keyboard.head + keyboard.count) % kQueued] = key;
  ++keyboard.count;
}

int Pop() {
  int key = keyboard.pending[keyboard.head];
  keyboard.head = (keyboard.head + 1) % kQueued;
  --keyboard.count;
  return key;
}

bool IsForegroundTerminal() { return isatty(STDIN_FILENO) && tcgetpgrp(STDIN_FILENO) == getpgrp(); }

bool EnterRaw() {
  // A background job would be stopped for touching the terminal's mode.
  if (!IsForegroundTerminal()) return false;
  if (!keyboard.saved) {
    if (tcgetattr(STDIN_FILENO, &keyboard.original) != 0) return false;
    keyboard.saved = true;
  }
  termios raw = keyboard.original;
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
  raw.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR | BRKINT);
  raw.c_cc[VMIN] = 0;
  raw.c_cc[VTIME] = 0;
  detail::EnsureRestoreAtExit();
  if (tcsetattr(STDIN_FILENO, TCSANOW, &raw) != 0) return false;
  keyboard.raw = true;
  return true;
}

}  // namespace

namespace detail {

void KeyboardRelease() {
  if (!keyboard.raw) return;
  tcsetattr(STDIN_FILENO, TCSANOW, &keyboard.original);
  keyboard.raw = false;
  keyboard.reenter = true;
}

void KeyboardRetake() {
  if (keyboard.reenter && !keyboard.raw) EnterRaw();
  keyboard.reenter = false;
}

}  // namespace detail

namespace console {

int PollKey() {
  if (keyboard.count > 0) return Pop();
  if (!keyboard.raw && !EnterRaw()) return -1;
  unsigned char bytes[16];
  ssize_t n = read(STDIN_FILENO, bytes, sizeof bytes);
  if (n <= 0) return -1;
  int keys[kQueued];
  size_t count = detail::DecodeKeys(std::string_view(reinterpret_cast<const char*>(bytes), static_cast<size_t>(n)),
                                    keys, kQueued);
  for (size_t i = 0; i < count; ++i) Push(keys[i]);
  return keyboard.count > 0 ? Pop() : -1;
}

}  // namespace console

}  // namespace plat
