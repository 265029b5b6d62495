// A scratch fido tree with tarnix linked into its program directory.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/bin_writer.h"
#include "tests/support/scratch.h"

namespace txtest {

class TarnixTree : public ::testing::Test {
 protected:
  TarnixTree();

  // Links a program of the build into the tree's program directory C:\TX.
  void LinkProgram(const std::string& name) const;

  // A configuration whose every directory exists in the tree.
  TestBin StandardBin() const;
  void Install(const TestBin& bin) const { WriteBin(dir_.HostPath("TX"), bin); }

  // Runs C:\TX\TARNIX with the arguments. The environment maps C: to the
  // tree and D: to the host root (so /bin/sh is D:\BIN\SH).
  RunResult Tarnix(const std::vector<std::string>& args, std::vector<std::string> env = {}) const;
  StartedProgram StartTarnix(const std::vector<std::string>& args, std::vector<std::string> env = {}) const;
  // The environment of a run: C: the tree, D: the host root, COMSPEC, no
  // TEMP, TMP or TARNIX_HOME.
  std::vector<std::string> Environment(std::vector<std::string> extra = {}) const;

  std::string Log() const { return dir_.Exists("FIDO/TARNIX.LOG") ? dir_.ReadFile("FIDO/TARNIX.LOG") : ""; }
  // Lines of a text without their line ends.
  static std::vector<std::string> Lines(const std::string& text);

  ScratchDir dir_{false};
};

}  // namespace txtest
