// A parser over a configuration and counters of the test's own, with the text
// output captured.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "common/crc16.h"
#include "common/run_report.h"
#include "common/textout.h"
#include "compile/v7/v7_record.h"
#include "config/configuration.h"
#include "nodelist/parser.h"
#include "tests/support/recording_sink.h"

namespace txtest {

class ParserTest : public ::testing::Test {
 protected:
  void SetUp() override {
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
    counters.Clear();
    parser = std::make_unique<tx::NodelistParser>(cfg, counters);
    v7Step = std::make_unique<tx::V7DataRecordStep>(cfg);
    parser->BeginCompilation(target, separator, defaultExclusion);
    if ((target & tx::kTargetV7) != 0) parser->SetEntryStep(v7Step.get());
    parser->StartList(listKind, zone);
  }
  bool Parse(const std::string& line) { return parser->ParseLine(line.c_str()); }
  // The Version7 data record of the last entry.
  std::span<const uint8_t> DataRecord() const { return v7Step->DataRecord(); }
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
  tx::CompileCounters counters;
  // Where malformed lines are reported; its lines reach `output`.
  tx::CountingReport report;
  std::unique_ptr<tx::NodelistParser> parser;
  std::unique_ptr<tx::V7DataRecordStep> v7Step;
  RecordingSink output;
};

}  // namespace txtest
