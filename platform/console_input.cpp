// Whether standard input and output are terminals, without taking the screen.
#include <unistd.h>

#include "platform/console.h"

namespace plat::console {

bool InputIsTerminal() { return isatty(STDIN_FILENO) == 1; }
bool OutputIsTerminal() { return isatty(STDOUT_FILENO) == 1; }

}  // namespace plat::console
