// A scratch tree with lists and a configuration set up in memory, for the
// compile phase run in-process.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/configuration.h"
#include "mailer/freeze.h"
#include "runcontrol/run_context.h"
#include "runcontrol/runstate.h"
#include "runcontrol/status_screen.h"
#include "tests/support/recording_sink.h"
#include "tests/support/scratch.h"

namespace txtest {

class CompileTree : public ::testing::Test {
 protected:
  CompileTree();
  ~CompileTree() override;

  // Adds a definition of a list in C:\NL\ taking part in the given targets.
  tx::NodelistDef& AddList(const std::string& name, uint16_t kind = tx::kListNodelist, uint16_t targets = 0x01,
                           uint16_t zone = 0);
  void WriteList(const std::string& fileName, const std::string& text) const { dir_.WriteFile("NL/" + fileName, text); }
  // Runs the compile phase as a run of tarnix would (the options of the
  // definitions, DoCompile set) and returns what was logged.
  std::vector<std::string> Compile(bool force = false);

  static std::string WithCrc(const std::string& header, const std::string& body);

  ScratchDir dir_;
  RecordingSink log_;
  tx::Configuration cfg_;
  tx::RunState run_;
  tx::StatusScreen screen_{run_};
  tx::RunContext ctx_{cfg_, run_, log_, screen_};
  tx::Mailer mailer_{ctx_};
};

// One NODEX.DAT record taken apart.
struct DecodedV7Record {
  uint16_t Zone = 0, Net = 0, Node = 0, HubOrPoint = 0, Cost = 0, Fee = 0, NodeFlags = 0;
  uint8_t ModemType = 0, Baud = 0;
  std::string Phone, Password, System, Sysop, Location;
};
DecodedV7Record DecodeV7Record(const std::string& nodexDat, uint32_t offset);

// The text as packing keeps it: upper case, characters outside the alphabet as spaces.
std::string AsPacked(const std::string& text);

}  // namespace txtest
