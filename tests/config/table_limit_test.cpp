// The 65534-byte limit of every compiled table: over it the save ends the
// program with exit code 0 after two lines.
#include <gtest/gtest.h>

#include <functional>

#include "common/exitproc.h"
#include "config/compiled_tables.h"
#include "tests/config/config_fixtures.h"
#include "tests/support/recording_sink.h"

namespace {

struct LimitCase {
  const char* Name;
  std::function<void()> Encode;
  const char* FirstLine;  // nullptr: fits
};

tx::DialTableData DialEntries(size_t count, size_t textLength) {
  tx::DialTableData t;
  t.Entries.resize(count);
  for (auto& e : t.Entries) {
    e.Pattern = std::string(textLength, '1');
    e.Replacement = std::string(textLength, '2');
  }
  return t;
}

std::vector<tx::ModemEntry> ModemEntries(size_t count) { return std::vector<tx::ModemEntry>(count, {1, 0, 0, 0}); }

std::vector<tx::NodeEntry> NodeEntries(size_t count) { return std::vector<tx::NodeEntry>(count); }

// Index 52 bytes, entries of 86 bytes (24 + 31 + 31), end 24: 761 fit.
// Entries of 24 bytes: 2728 fill the buffer to 65524, leaving no room for the end.
// Modem records of 10: 6552 fit with their end; 6553 fit but their end does not.
// Node records of 25 (24 + the zero after the address): 2621 leave no room for the end.
const LimitCase kCases[] = {
    {"dial_fits", [] { tx::EncodeDialTable(DialEntries(761, 31)); }, nullptr},
    {"dial_record_too_many", [] { tx::EncodeDialTable(DialEntries(762, 31)); },
     "To many translations/cost/fee supplied"},
    {"dial_end_overflows", [] { tx::EncodeDialTable(DialEntries(2728, 0)); }, "Table overflow"},
    {"modem_fits", [] { tx::EncodeModemTable(ModemEntries(6552)); }, nullptr},
    {"modem_end_overflows", [] { tx::EncodeModemTable(ModemEntries(6553)); }, "Table overflow"},
    {"modem_record_too_many", [] { tx::EncodeModemTable(ModemEntries(6554)); }, "To many flags supplied"},
    {"node_fits", [] { tx::EncodeNodeTable(NodeEntries(2620)); }, nullptr},
    {"node_end_overflows", [] { tx::EncodeNodeTable(NodeEntries(2621)); }, "Table overflow"},
    {"node_record_too_many", [] { tx::EncodeNodeTable(NodeEntries(2622)); },
     "To many include/exclude/phone/password supplied"},
};

class TableLimit : public ::testing::TestWithParam<LimitCase> {};

TEST_P(TableLimit, EndsTheProgramWithTwoLinesWhenOver) {
  txtest::RecordingSink output;
  const LimitCase& c = GetParam();
  if (!c.FirstLine) {
    EXPECT_NO_THROW(c.Encode());
    EXPECT_EQ(output.Text(), "");
    return;
  }
  try {
    c.Encode();
    ADD_FAILURE() << "the table was accepted";
  } catch (const tx::ProgramExit& exit) {
    EXPECT_EQ(exit.code, 0);
  }
  EXPECT_EQ(output.Lines(), (std::vector<std::string>{c.FirstLine, "or the config size is bigger than 64000 bytes"}));
}

INSTANTIATE_TEST_SUITE_P(Cases, TableLimit, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
