/*
 * Puts a text on the scratch drive, has it read into the fixture's configuration, and picks the
 * messages out of the captured output.
 */
#include "tests/setup/reader_fixture.h"

#include <algorithm>

namespace txtest {

int ReaderTest::Read(std::string_view text, std::string_view file) {
  std::string relative(file);
  dir.WriteFile(relative, text);
  // The scratch directory takes '/', the reader a DOS path: CFG/MAIN.CFG is read as
  // C:\CFG\MAIN.CFG.
  std::replace(relative.begin(), relative.end(), '/', '\\');
  return tx::ReadTextConfiguration("C:\\" + relative, setup, prompts, options);
}

std::vector<std::string> ReaderTest::Messages() const {
  std::vector<std::string> messages;
  for (const std::string& line : out.Lines())
    if (line.rfind("Reading configuration file ", 0) != 0) messages.push_back(line);
  return messages;
}

}  // namespace txtest
