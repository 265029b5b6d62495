// Whether standard input is a terminal.
#include <unistd.h>

#include "platform/console.h"

namespace plat::console {

bool InputIsTerminal() { return isatty(STDIN_FILENO) == 1; }

}  // namespace plat::console
