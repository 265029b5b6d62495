#include "common/fileops.h"
#include "setup/command_line.h"

namespace tx {

void ReadOptions(int argc, const char* const* argv, SetupState& state) {
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i] ? argv[i] : "";
    if (arg.empty() || (arg[0] != '-' && arg[0] != '/')) continue;
    arg.remove_prefix(1);
    if (EqualNoCase(arg, "NUMBER")) state.ShowTextNumbers = true;
    if (EqualNoCase(arg, "CONFIG")) state.CompileOnly = true;
  }
}

}  // namespace tx
