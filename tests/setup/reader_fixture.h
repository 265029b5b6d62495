// A scratch drive C: with a text configuration on it, read into a fresh
// configuration, with the reader's screen text captured.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "common/textout.h"
#include "config/configfile.h"
#include "setup/reader/text_reader.h"
#include "tests/support/recording_sink.h"
#include "tests/support/scratch.h"

namespace txtest {

struct DefinitionReport {
  tx::DefinitionProblem problem;
  std::string defName, listName;
};

class RecordingPrompts : public tx::ReaderPrompts {
 public:
  void InvalidDefinition(tx::DefinitionProblem problem, const tx::NodelistDef& def) override {
    reports.push_back({problem, def.DefName, def.ListName});
  }
  std::vector<DefinitionReport> reports;
};

class ReaderTest : public ::testing::Test {
 protected:
  ReaderTest() { tx::SetNewConfigurationDefaults(setup); }

  // Writes the text as the file (relative to C:\) and reads it.
  int Read(std::string_view text, std::string_view file = "TARNIX.CFG");
  // The messages of the run without the "Reading configuration file" lines.
  std::vector<std::string> Messages() const;

  ScratchDir dir;
  tx::SetupConfiguration setup;
  RecordingSink out;
  RecordingPrompts prompts;
  tx::ReaderOptions options{3, 10};
};

}  // namespace txtest
