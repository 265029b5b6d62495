// The Frontdoor phone table from the dial table: its rows and PHONE.FDA.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/buffered_file.h"
#include "compile/fd/fd_phones.h"
#include "config/configuration.h"
#include "tests/support/fdx_reader.h"
#include "tests/support/scratch.h"

namespace txtest {
namespace {

constexpr int32_t kAll = tx::kDialDial | tx::kDialCost | tx::kDialFee;

// A table in the order the setup program sorts it: by first character,
// longer patterns first; the international default last.
tx::DialTableData Table() {
  tx::DialTableData t;
  t.Entries = {
      {kAll, "31-30-", "", 12, 1},                     // a local dial entry
      {tx::kDialCost | tx::kDialFee, "31-20-", "", 25, 0},  // cost only: dials as listed
      {kAll | tx::kDialDomestic, "31-", "0", 30, 2},   // the domestic default: mark 8
      {kAll, "1-", "001-1-", 90, 4},
      {tx::kDialDial, "44-", "0044-", 0, 0},           // dial only: no cost
      {kAll, "123456789012345678901234", "X", 5, 0},   // a prefix longer than a key
      {kAll | tx::kDialInternational, "", "00", 100, 5},  // mark 0x10
  };
  t.Index.fill(6);
  t.Index[1] = 2;
  t.Index[3 + 3] = 0;
  t.Index[3 + 1] = 3;
  t.Index[3 + 4] = 4;
  return t;
}

TEST(FdPhoneRows, FromTheDialTableWithItsMarks) {
  const std::vector<tx::FdPhoneRow> expected = {
      {"DOM", "0", 30},
      {"INTL", "00", 100},
      {"31-30-", "", 12},
      {"31-20-", "=", 25},
      {"31-", "0", 0x8000},  // mark 8: no cost under its own prefix
      {"1-", "001-1-", 90},
      {"44-", "0044-", 0x8000},
      {"12345678901234567890", "X", 5},
      // mark 0x10: no row of its own
  };
  EXPECT_EQ(tx::FdPhoneRows(Table()), expected);
}

TEST(FdPhoneRows, ATableWithoutDefaultsDialsAsListedAtNoCost) {
  tx::DialTableData empty;
  empty.Index.fill(-1);
  const std::vector<tx::FdPhoneRow> expected = {{"DOM", "=", 0}, {"INTL", "=", 0}};
  EXPECT_EQ(tx::FdPhoneRows(empty), expected);
}

TEST(FdPhoneFda, HoldsAHeaderAndOneRecordPerRowInOrder) {
  ScratchDir dir;
  dir.MakeDirs("NL");
  tx::BufferedFile stream;
  ASSERT_EQ(stream.Open("C:\\NL\\PHONES.SRT", tx::kModeWriteNew, 4096), 0);
  EXPECT_EQ(tx::WriteFdPhones(Table(), "C:\\NL\\PHONE.FDA", stream), 8u);
  stream.Close(true);
  const std::string fda = dir.ReadFile("NL/PHONE.FDA");
  ASSERT_EQ(fda.size(), 9u * 49);
  EXPECT_EQ(Le32(fda, 0), 0xFFFFFFFFu);
  EXPECT_EQ(fda.substr(4, 8), std::string(8, '\0'));
  EXPECT_EQ(Le32(fda, 12), 49u);
  const std::vector<tx::FdPhoneRow> rows = tx::FdPhoneRows(Table());
  const std::string records = dir.ReadFile("NL/PHONES.SRT");
  ASSERT_EQ(records.size(), rows.size() * 48);
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(rows[i].Key);
    const size_t at = (i + 1) * 49;
    EXPECT_EQ(Le32(fda, at), 0u);
    EXPECT_EQ(fda.substr(at + 5, static_cast<uint8_t>(fda[at + 4])), rows[i].Dial);
    EXPECT_EQ(Le16(fda, at + 45), rows[i].Cost);
    EXPECT_EQ(Le16(fda, at + 47), 0);
    // The phone record names the PHONE.FDA record by its number.
    EXPECT_EQ(Le32(records, i * 48), i + 1);
    EXPECT_EQ(records.substr(i * 48 + 9, static_cast<uint8_t>(records[i * 48 + 8])), rows[i].Key);
  }
}

}  // namespace
}  // namespace txtest
