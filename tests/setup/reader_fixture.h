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
#include "tests/support/scratch.h"

namespace txtest {

// Collects everything written through the text output while it lives.
class CapturedText : public tx::TextSink {
 public:
  CapturedText() : saved_(tx::SetOutput(this)) {}
  ~CapturedText() override { tx::SetOutput(saved_); }
  void Write(std::string_view text) override { text_ += text; }
  const std::string& Text() const { return text_; }
  std::vector<std::string> Lines() const;
  void Clear() { text_.clear(); }

 private:
  tx::TextSink* saved_;
  std::string text_;
};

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
  CapturedText out;
  RecordingPrompts prompts;
  tx::ReaderOptions options{3, 10};
};

}  // namespace txtest
