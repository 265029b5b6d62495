// A fido tree for the update phase in this process: the configuration with
// the host's archivers (the ARCHIVER block of demo/TARNIX.CFG), one nodelist
// definition, a run state whose coming Friday is 16 May 2014, the real
// nodelist of day 122 and the two weeks after it made by the generator.
#pragma once

#include <string>
#include <vector>

#include "tests/support/commands/command_fixture.h"
#include "update/update_context.h"

namespace txtest {

class UpdateTest : public CommandTest {
 protected:
  UpdateTest();

  tx::NodelistDef& Def() { return cfg_.NodelistTable[0]; }
  // Sets the coming Friday (and today) of the run.
  void SetToday(int year, int month, int day);

  void Put(const std::string& relative, const std::string& content) const { scratch_.WriteFile(relative, content); }
  std::string Read(const std::string& relative) const { return scratch_.ReadFile(relative); }
  bool Exists(const std::string& relative) const { return scratch_.Exists(relative); }
  std::vector<std::string> Names(const std::string& relative) const;
  // Runs a host program in a directory of the tree; the test fails unless it ends with 0.
  void HostRun(const std::vector<std::string>& argv, const std::string& relativeDir) const;
  // Packs files of GEN into an archive at a relative path.
  void Zip(const std::string& archive, const std::vector<std::string>& files) const;
  void Arj(const std::string& archive, const std::vector<std::string>& files) const;

  // GEN/NODELIST.122 (the real list) and the generated .129/.136 with their nodediffs.
  std::string Gen(const std::string& name) const { return Read("GEN/" + name); }

  // The whole phase.
  int Update();
  bool Logged(const std::string& text) const { return log_.Text().find(text) != std::string::npos; }
  std::string LogText() const { return log_.Text(); }
};

// The Julian day of a date.
int32_t Key(int year, int month, int day);

}  // namespace txtest
