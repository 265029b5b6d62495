// A scratch tree with drive C: on it, drive S: on the host root (so the shell
// is S:\BIN\SH), a run context over a configuration and run state of the
// test's own, and the log lines recorded.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/configuration.h"
#include "runcontrol/run_context.h"
#include "runcontrol/runstate.h"
#include "runcontrol/status_screen.h"
#include "tests/support/recording_sink.h"
#include "tests/support/scratch.h"

namespace txtest {

class CommandTest : public ::testing::Test {
 protected:
  CommandTest();
  ~CommandTest() override;

  // An executable shell script at a relative path of the tree.
  void WriteScript(std::string_view relative, std::string_view body) const;
  // A script that appends its name and arguments, one per line, to CALLS.TXT
  // and ends with the given exit code.
  void WriteRecorder(std::string_view relative, int exitCode = 0) const;
  // Lines of CALLS.TXT (empty when nothing ran).
  std::vector<std::string> Calls() const;
  std::string Host(std::string_view relative) const { return scratch_.HostPath(relative); }
  // The DOS path of the platform's current directory.
  static std::string CurrentDir();

  ScopedVariable rootDrive_{"TARNIX_DRIVE_S", "/"};
  ScratchDir scratch_;
  RecordingSink log_;
  tx::Configuration cfg_;
  tx::RunState run_;
  tx::StatusScreen screen_{run_};
  tx::RunContext ctx_{cfg_, run_, log_, screen_};

 private:
  std::string savedCwd_;
};

// Runs every exit procedure installed so far (the mailer's resume among them).
int RunExitChain();

}  // namespace txtest
