/*
 * Sets up and undoes the process-wide state that command tests disturb: the exit procedures and
 * the current directory. The constructor clears the first and notes the second; the destructor
 * clears again and goes back. Scripts put into the scratch tree append to one CALLS.TXT, which
 * Calls reads back, so a test sees what ran and in which order.
 */
#include "tests/support/commands/command_fixture.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "common/exitproc.h"
#include "platform/paths.h"

namespace txtest {

CommandTest::CommandTest() {
  char buffer[PATH_MAX];
  if (getcwd(buffer, sizeof buffer)) savedCwd_ = buffer;
  tx::ResetExitProcedures();
  run_.ComSpec = "S:\\BIN\\SH";
}

// This body runs before the members are destroyed, so the process has left the scratch tree by the
// time scratch_ deletes it.
CommandTest::~CommandTest() {
  tx::ResetExitProcedures();
  if (!savedCwd_.empty()) (void)!chdir(savedCwd_.c_str());
}

void CommandTest::WriteScript(std::string_view relative, std::string_view body) const {
  scratch_.WriteFile(relative, "#!/bin/sh\n" + std::string(body) + "\n");
  chmod(scratch_.HostPath(relative).c_str(), 0755);
}

void CommandTest::WriteRecorder(std::string_view relative, int exitCode) const {
  std::string name = std::filesystem::path(std::string(relative)).filename().string();
  WriteScript(relative, "{ echo '" + name + "'; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } >> '" +
                            scratch_.HostPath("CALLS.TXT") + "'\nexit " + std::to_string(exitCode));
}

std::vector<std::string> CommandTest::Calls() const {
  std::vector<std::string> lines;
  if (!scratch_.Exists("CALLS.TXT")) return lines;
  std::istringstream in(scratch_.ReadFile("CALLS.TXT"));
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string CommandTest::CurrentDir() {
  std::string dir;
  plat::GetCurrentDir(0, dir);
  return dir;
}

int RunExitChain() { return tx::RunExitProcedures(0); }

}  // namespace txtest
