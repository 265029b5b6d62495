// A parser over a configuration of the test's own, with the run's counters
// reset and the text output captured.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "common/crc16.h"
#include "common/textout.h"
#include "compile/parser.h"
#include "config/configuration.h"
#include "runcontrol/runstate.h"
#include "tests/support/recording_sink.h"

namespace txtest {

class ParserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tx::ResetRunState();
    cfg.MaxBaud = 9600;
    // The identity of the Version7 alphabet, as nlsetup always writes it.
    for (const char* p = tx::kV7Alphabet; *p != 0; ++p) {
      auto c = static_cast<unsigned char>(*p);
      cfg.V7XlatTable[c] = c;
      if (c >= 'A' && c <= 'Z') cfg.V7XlatTable[c - 'A' + 'a'] = c;
    }
  }
  // A new compilation and a new list; the configuration is read from here on.
  void Start(uint16_t target, uint16_t listKind = tx::kListNodelist, uint16_t zone = 2,
             std::string_view separator = ", ", uint8_t defaultExclusion = 0) {
    parser = std::make_unique<tx::NodelistParser>(cfg);
    parser->BeginCompilation(target, separator, defaultExclusion);
    parser->StartList(listKind, zone, "TESTLIST");
  }
  bool Parse(const std::string& line) { return parser->ParseLine(line.c_str()); }
  const tx::NodeRecord& Rec() const { return parser->Record(); }
  uint8_t Status() const { return parser->State().Status; }
  std::string Address() const {
    const tx::NodeRecord& r = parser->Record();
    return std::to_string(r.Zone) + ":" + std::to_string(r.Net) + "/" + std::to_string(r.Node) + "." +
           std::to_string(r.Point);
  }
  // The non-empty flag slots joined by ",".
  std::string FlagList() const {
    std::string list;
    for (const auto& flag : parser->Record().Flags) {
      if (flag.Empty()) continue;
      if (!list.empty()) list += ",";
      list += flag.View();
    }
    return list;
  }

  tx::Configuration cfg;
  std::unique_ptr<tx::NodelistParser> parser;
  RecordingSink output;
};

}  // namespace txtest
