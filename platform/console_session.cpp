// Handing the terminal to a child program and back, and at exit.
#include <cstdlib>

#include "platform/console.h"
#include "platform/console_internal.h"

namespace plat::console {

void Restore() {
  detail::KeyboardRelease();
  detail::ScreenRelease();
}

void Resume() {
  detail::ScreenRetake();
  detail::KeyboardRetake();
}

}  // namespace plat::console
