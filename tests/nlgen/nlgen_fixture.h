// Generated lists on a scratch directory, and what the project's own header
// code and line parser make of them.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "bench/nlgen/nlgen.h"
#include "tests/support/scratch.h"

namespace txtest {

// CRC-16/XMODEM bit by bit: independent of both table-driven forms.
uint16_t BitwiseCrc(std::string_view data);

// The lines of a CR LF file without their line ends; the file's trailing
// end-of-file characters are not a line.
std::vector<std::string> CrLfLines(std::string_view text);

// How the project's nodelist parser (Version7 rules) takes a list.
using Address = std::tuple<uint16_t, uint16_t, uint16_t, uint16_t>;  // zone, net, node, point
struct ParsedList {
  std::array<uint64_t, 14> Kinds{};    // the parser's counters by entry kind
  std::vector<std::string> Malformed;  // "line n: text (status s)"
  uint64_t Entries = 0;                // lines that gave an entry
  uint64_t DuplicateAddresses = 0;
  std::set<Address> Addresses;
};
ParsedList ParseWithProjectParser(const std::string& text, uint16_t listKind, uint16_t defaultZone = 1);

class NlgenTest : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) const { return dir_.HostPath(name); }
  std::string Read(const std::string& name) const { return dir_.ReadFile(name); }

  // A nodelist of n entries, written as NODELIST.ddd; returns its name.
  std::string Nodelist(uint64_t n, uint64_t seed = 5, int zones = 4, nlgen::Date date = {2014, 5, 2});

  ScratchDir dir_{false};
};

}  // namespace txtest
