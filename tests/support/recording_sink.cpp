/*
 * Rebuilds the lines from the recorded text at each call, so writes split mid-line join up before
 * a whole line is compared.
 */
#include "tests/support/recording_sink.h"

#include <sstream>

namespace txtest {

std::vector<std::string> RecordingSink::Lines() const {
  std::vector<std::string> lines;
  std::istringstream in(text_);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

bool RecordingSink::Has(std::string_view line) const {
  for (const auto& l : Lines())
    if (l == line) return true;
  return false;
}

}  // namespace txtest
