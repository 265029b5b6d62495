/*
 * Passes a report line to the log in one write, newline added.
 */
#include "runcontrol/run_context.h"

namespace tx {

void RunContext::Line(std::string_view text) {
  std::string line;
  line.reserve(text.size() + 1);
  line.append(text);
  line.push_back('\n');
  Log.Write(line);
}

}  // namespace tx
