// nlsetup on a terminal: a tmux session is the terminal, its keys the user.
#pragma once

#include <string>
#include <vector>

#include "config/configuration.h"
#include "tests/setup/nlsetup_fixture.h"

namespace txtest {

class NlsetupOnTerminalTest : public NlsetupTree {
 protected:
  void SetUp() override;
  void TearDown() override;

  RunResult Tmux(const std::vector<std::string>& args) const;
  // Starts nlsetup with the arguments in a terminal of that size; its exit
  // code goes to the file RC. `environment` adds NAME=value words.
  void Start(const std::string& args = "", int cols = 100, int rows = 30, const std::string& environment = "") const;
  std::string Screen() const;
  // Waits (boundedly) until the screen shows the text, or no longer does.
  bool Shows(const std::string& text) const;
  bool Gone(const std::string& text) const;
  // The keys, one tmux key name each ("Enter", "Down", "M-x", "F7").
  void Keys(const std::vector<std::string>& keys) const;
  // Text typed as it stands.
  void Type(const std::string& text) const;
  void Resize(int cols, int rows) const;
  // The exit code once the program has ended, -1 if it does not end.
  int ExitCode() const;

  // The help files of the build beside the program.
  void CopyHelpFiles() const;
  // TARNIX.BIN made from this text configuration by nlsetup -CONFIG.
  void MakeBin(const std::string& textConfiguration);
  // TARNIX.BIN read back as nlsetup reads it.
  tx::SetupConfiguration ReadBin() const;

  std::string tmux_, socket_;
};

}  // namespace txtest
