/*
 * Builds the lists the generator tests work on and takes them apart again. Nodelist writes a list
 * into the scratch directory; a test reads it back and hands the text to ParseWithProjectParser,
 * which splits it with CrLfLines and feeds it line by line to one parser. The result pairs the
 * parser's counters with addresses and complaints collected here. BitwiseCrc stands apart as a
 * reference without tables.
 */
#include "tests/nlgen/nlgen_fixture.h"

#include "config/configuration.h"
#include "nodelist/parser.h"
#include "tests/support/recording_sink.h"

namespace txtest {

uint16_t BitwiseCrc(std::string_view data) {
  uint16_t crc = 0;
  for (unsigned char byte : data) {
    crc = static_cast<uint16_t>(crc ^ byte << 8);
    // The top bit is tested before the shift pushes it out of the 16-bit register.
    for (int bit = 0; bit < 8; ++bit) crc = static_cast<uint16_t>(crc & 0x8000 ? crc << 1 ^ 0x1021 : crc << 1);
  }
  return crc;
}

std::vector<std::string> CrLfLines(std::string_view text) {
  while (!text.empty() && text.back() == '\x1A') text.remove_suffix(1);
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find("\r\n", start);
    // A last line without a line end is still returned; start then passes the size and ends the
    // loop.
    if (end == std::string_view::npos) end = text.size();
    lines.emplace_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

ParsedList ParseWithProjectParser(const std::string& text, uint16_t listKind, uint16_t defaultZone) {
  RecordingSink quiet;
  tx::Configuration cfg;
  tx::CompileCounters counters;
  cfg.MaxBaud = 9600;
  for (const char* p = tx::kV7Alphabet; *p != 0; ++p) {
    auto c = static_cast<unsigned char>(*p);
    // Each character of the alphabet stands for itself, and small letters share the value of their
    // capitals.
    cfg.V7XlatTable[c] = c;
    if (c >= 'A' && c <= 'Z') cfg.V7XlatTable[c - 'A' + 'a'] = c;
  }
  tx::NodelistParser parser(cfg, counters);
  parser.BeginCompilation(tx::kTargetV7, ", ", 0);
  parser.StartList(listKind, defaultZone);
  ParsedList result;
  int number = 0;
  for (const std::string& line : CrLfLines(text)) {
    ++number;
    parser.ParseLine(line.c_str());
    const uint8_t status = parser.State().Status;
    if (status != tx::kParseFine) {
      result.Malformed.push_back("line " + std::to_string(number) + ": " + line + " (status " + std::to_string(status) + ")");
      continue;
    }
    size_t first = line.find_first_not_of(" \t_");
    if (first == std::string::npos || line[first] == ';') continue;
    const tx::NodeRecord& r = parser.Record();
    if (r.Kind == tx::kEntryIgnored || r.Kind == tx::kEntryBoss) continue;
    ++result.Entries;
    if (!result.Addresses.emplace(r.Zone, r.Net, r.Node, r.Point).second) ++result.DuplicateAddresses;
  }
  for (int k = 0; k < 14; ++k) result.Kinds[k] = counters.Kind[k];
  return result;
}

std::string NlgenTest::Nodelist(uint64_t n, uint64_t seed, int zones, nlgen::Date date) {
  nlgen::NodelistOptions o;
  o.Entries = n;
  o.Seed = seed;
  o.Zones = zones;
  o.ListDate = date;
  char name[16];
  // The day is padded to three digits, so day 5 gives NODELIST.005, which fits the buffer with its
  // closing null.
  std::snprintf(name, sizeof name, "NODELIST.%03d", nlgen::DayOfYear(date));
  nlgen::WriteNodelist(o, Path(name));
  return name;
}

}  // namespace txtest
