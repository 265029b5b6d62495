// The generator's CRC, calendar and header line, each against an independent
// form: a bitwise CRC, the project's CRC and Julian days, the real list.
#include <gtest/gtest.h>

#include <random>

#include "common/crc16.h"
#include "common/dates.h"
#include "tests/nlgen/nlgen_fixture.h"

namespace txtest {
namespace {

TEST(NlgenCrc, MatchesTheBitwiseCrcAtEveryLengthAlignmentAndSplit) {
  // The check value of CRC-16/XMODEM ties the test to the standard; the comparisons below show
  // only that the implementations agree with each other.
  EXPECT_EQ(nlgen::Crc16(0, "123456789", 9), 0x31C3);
  // The fixed seed gives the same 64 bytes on each run, so a failure can be repeated.
  std::mt19937 random(11);
  std::string data(64, '\0');
  for (char& c : data) c = static_cast<char>(random());
  // Offsets 0 to 7 start the piece at each alignment within eight bytes, and the length runs from
  // 0, the empty piece, to the end of the data.
  for (size_t offset = 0; offset < 8; ++offset)
    for (size_t length = 0; offset + length <= data.size(); ++length) {
      std::string_view piece(data.data() + offset, length);
      uint16_t expected = BitwiseCrc(piece);
      ASSERT_EQ(nlgen::Crc16(0, piece.data(), piece.size()), expected) << offset << "+" << length;
      ASSERT_EQ(tx::Crc16Update(0, piece.data(), piece.size()), expected);
      for (size_t split = 0; split <= length; split += 3)  // continued from a register that is not 0
        ASSERT_EQ(nlgen::Crc16(nlgen::Crc16(0, piece.data(), split), piece.data() + split, length - split), expected);
    }
}

// The day of the year counts from 1 and the weekday has Friday as 5: May 2, 2014 is 31 + 28 + 31 +
// 30 + 2 = 122, a Friday.
struct DateCase {
  nlgen::Date Day;
  int DayOfYear, Weekday;
};

TEST(NlgenDates, DayNumbersWeekdaysAndJulianDays) {
  // The century years differ: 2000 has a February 29, day 60, while in 2100 that number falls on
  // March 1, because 2100 is no leap year.
  const DateCase cases[] = {{{2014, 5, 2}, 122, 5},  {{2024, 1, 5}, 5, 5},    {{2024, 12, 31}, 366, 2},
                            {{2000, 2, 29}, 60, 2},  {{1996, 1, 5}, 5, 5},    {{2100, 3, 1}, 60, 1},
                            {{2026, 12, 18}, 352, 5}, {{2027, 1, 1}, 1, 5}};
  for (const auto& c : cases) {
    std::string text = nlgen::DateText(c.Day);
    EXPECT_EQ(nlgen::DayOfYear(c.Day), c.DayOfYear) << text;
    EXPECT_EQ(nlgen::Weekday(c.Day), c.Weekday) << text;
    EXPECT_EQ(nlgen::JulianDay(c.Day), tx::DateToJulian(c.Day.Year, c.Day.Month, c.Day.Day)) << text;
    nlgen::Date back;
    ASSERT_TRUE(nlgen::ParseDate(text, back)) << text;
    EXPECT_EQ(back, c.Day);
  }
  EXPECT_EQ(nlgen::AddDays({2026, 12, 25}, 7), (nlgen::Date{2027, 1, 1}));
  // The same step from February 26 lands on March 4 in a leap year and on March 5 in a common one.
  EXPECT_EQ(nlgen::AddDays({2024, 2, 26}, 7), (nlgen::Date{2024, 3, 4}));
  EXPECT_EQ(nlgen::AddDays({2023, 2, 26}, 7), (nlgen::Date{2023, 3, 5}));
  nlgen::Date unused;
  // Refused are days and months outside the calendar, a month of one digit, letters in place of
  // digits, and an empty text.
  for (const char* bad : {"2023-02-29", "2024-13-01", "2024-1-05", "abcd-ef-gh", "2024-01-00", ""})
    EXPECT_FALSE(nlgen::ParseDate(bad, unused)) << bad;
}

TEST(NlgenHeader, TheRealListsHeaderIsWrittenAsItStandsAndReadsBack) {
  std::string real = ReadTestData("real/NODELIST.122");
  std::string first = real.substr(0, real.find("\r\n"));
  EXPECT_EQ(nlgen::HeaderText("FidoNet", "Nodelist", {2014, 5, 2}, 22374), first);
  nlgen::HeaderInfo h = nlgen::HeaderOf(real);
  EXPECT_TRUE(h.IsHeader);
  EXPECT_TRUE(h.HasDate);
  EXPECT_EQ(h.DateStated, (nlgen::Date{2014, 5, 2}));
  EXPECT_EQ(h.DayNumber, 122);
  EXPECT_EQ(h.StatedCrc, 22374);
  EXPECT_EQ(h.RunningCrc, 22374);
  // The CRC covers what follows the header's line end, less the last byte of the file: the 3 taken
  // off are CR, LF and the final end-of-file character.
  EXPECT_EQ(h.RunningCrc, BitwiseCrc(std::string_view(real).substr(first.size() + 2, real.size() - first.size() - 3)));
  EXPECT_EQ(h.HeaderCrc, BitwiseCrc(first));
}

TEST(NlgenHeader, WhatAFirstLineDoesNotState) {
  struct Case {
    const char* Text;
    bool IsHeader, HasCrc, HasDate, HasDayNumber;
  };
  // Each part of the header is recognised by itself. A CRC of four digits is not taken as one but
  // leaves date and day number standing; a date in another order and day number 400 are dropped
  // while the CRC is kept. Letter case does not matter.
  const Case cases[] = {
      {";A FidoNet Nodelist for Friday, May 2, 2014 -- Day number 122 : 22374", true, true, true, true},
      {";a fidonet nodelist for friday, may 2, 2014 -- day number 122 : 22374", true, true, true, true},
      {";A FidoNet Nodelist for Friday, May 2, 2014 -- Day number 122 : 2237", true, false, true, true},
      {";A FidoNet Nodelist for Friday, 2 May 2014 -- Day number 400 : 22374", true, true, false, false},
      {"Zone,2,Europe,Mortsel,Ward_Dossche,32-3-4480880,9600", false, false, false, false},
      {"", false, false, false, false},
  };
  for (const auto& c : cases) {
    // The body is the same for all cases and its CRC is not compared, so only what the first line
    // states decides the flags.
    nlgen::HeaderInfo h = nlgen::HeaderOf(std::string(c.Text) + "\r\n,1,Node,Place,Op,-Unpublished-,300\r\n\x1A");
    EXPECT_EQ(h.IsHeader, c.IsHeader) << c.Text;
    EXPECT_EQ(h.HasCrc, c.HasCrc) << c.Text;
    EXPECT_EQ(h.HasDate, c.HasDate) << c.Text;
    EXPECT_EQ(h.HasDayNumber, c.HasDayNumber) << c.Text;
  }
}

}  // namespace
}  // namespace txtest
