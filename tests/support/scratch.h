// Scratch trees and program runs for the tests.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace txtest {

// A temporary host directory, removed at the end of the test. With
// mapDriveC, drive C: is mapped to it (TARNIX_DRIVE_C) and the platform's
// drive table reloaded, so "C:\X" is <dir>/X.
class ScratchDir {
 public:
  explicit ScratchDir(bool mapDriveC = true);
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::string& Host() const { return root_; }
  // Host path of a relative path ("fido/nodelist").
  std::string HostPath(std::string_view relative) const;
  void MakeDirs(std::string_view relative) const;
  void WriteFile(std::string_view relative, std::string_view content) const;
  std::string ReadFile(std::string_view relative) const;
  bool Exists(std::string_view relative) const;
  // The names in a directory of the tree, sorted ("" the tree itself).
  std::vector<std::string> Entries(std::string_view relative = "") const;

 private:
  std::string root_;
  std::string savedDriveC_;
  bool hadDriveC_ = false;
  bool mapped_ = false;
};

// An environment variable set (or, with no value, removed) for the life of
// the object, and put back as it was afterwards.
class ScopedVariable {
 public:
  ScopedVariable(std::string name, std::optional<std::string> value);
  ~ScopedVariable();
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  std::string name_;
  std::optional<std::string> saved_;
};

std::string ReadHostFile(const std::string& path);
void WriteHostFile(const std::string& path, std::string_view content);

// The project's test data, tests/data (TX_TEST_DATA_DIR, else in the source
// tree).
std::string TestDataDir();
// A file of the test data by its path below tests/data ("real/NODELIST.122");
// throws with the path it looked for when the file is not there, which fails
// the test: a missing fixture is a fault of the checkout, never a reason to
// skip.
std::string ReadTestData(const std::string& relative);
// The build's bin directory (TX_BIN_DIR).
std::string BinDir();
std::string SourceDir();

struct RunResult {
  int ExitCode = -1;  // 128 + n for a signal
  std::string Output; // standard output and standard error together
};

// Runs a program with arguments; `env` entries "NAME=value" are set on top of
// the current environment ("NAME=" alone removes NAME). Standard input is the
// given text (or /dev/null when empty). Times out after `timeoutSeconds`.
RunResult RunProgram(const std::vector<std::string>& argv, const std::vector<std::string>& env = {},
                     std::string_view input = {}, const std::string& workDir = {},
                     int timeoutSeconds = 120);

// The same in two steps, for tests that act on the program while it runs.
struct StartedProgram {
  int Pid = -1;
  int Output = -1;  // read end of its standard output and error
};
StartedProgram StartProgram(const std::vector<std::string>& argv, const std::vector<std::string>& env = {},
                            std::string_view input = {}, const std::string& workDir = {});
void SignalProgram(const StartedProgram& program, int signal);
RunResult FinishProgram(StartedProgram& program, int timeoutSeconds = 120);

}  // namespace txtest
