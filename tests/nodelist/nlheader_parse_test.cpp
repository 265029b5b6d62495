/*
 * Checks ParseHeaderBlock, which takes the first block of a list and returns the date, day number
 * and stated CRC from its first line, along with a CRC of that line and one of the body bytes in
 * the block. A table of header lines covers the text rules, and each field is tested together with
 * its flag, since a field that is not found must stay zero. The single tests cover the frame
 * around the text: the marker, the length limit, the line end and where the body starts.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/crc16.h"
#include "common/dates.h"
#include "nodelist/nlheader.h"

namespace {

using tx::NodelistHeader;

// The length is passed along with the data, so a block needs no terminating zero.
NodelistHeader Parse(const std::string& block) {
  return tx::ParseHeaderBlock(reinterpret_cast<const uint8_t*>(block.data()), block.size());
}

uint16_t Crc(const std::string& text) { return tx::Crc16Update(0, text.data(), text.size()); }

// statedCrc is an int so that -1 can stand for none beside the full range 0 to 65535.
struct HeaderCase {
  const char* name;
  std::string line;
  int year, month, day;  // year 0: no date
  int dayNumber;         // -1: none
  int statedCrc;         // -1: none
};

class HeaderLines : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(HeaderLines, Parse) {
  const HeaderCase& c = GetParam();
  // The body starts with ";A" as well, so a parser that took more than the first line as header
  // would get a different running CRC.
  const std::string body = ";A\r\n1,1,Node,Place,Sysop,-Unpublished-,300\r\n";
  NodelistHeader h = Parse(c.line + "\r\n" + body);
  // The header CRC leaves out the CR LF, and the running CRC starts after it, so the line end is
  // in neither sum.
  EXPECT_EQ(h.HeaderCrc, Crc(c.line));
  EXPECT_EQ(h.RunningCrc, Crc(body));
  if (c.year) {
    EXPECT_TRUE(h.HeaderFlags & tx::kHeaderHasDate);
    EXPECT_EQ(h.DateKey, tx::DateToJulian(c.year, c.month, c.day));
  } else {
    EXPECT_FALSE(h.HeaderFlags & tx::kHeaderHasDate);
    EXPECT_EQ(h.DateKey, 0);
  }
  if (c.dayNumber >= 0) {
    EXPECT_TRUE(h.HeaderFlags & tx::kHeaderHasDayNumber);
    EXPECT_EQ(h.DayNumber, c.dayNumber);
  } else {
    EXPECT_FALSE(h.HeaderFlags & tx::kHeaderHasDayNumber);
    EXPECT_EQ(h.DayNumber, 0);
  }
  if (c.statedCrc >= 0) {
    EXPECT_TRUE(h.HeaderFlags & tx::kHeaderHasCrc);
    EXPECT_EQ(h.StatedCrc, c.statedCrc);
    // CrcActive follows the stated CRC alone; a missing date or day number does not turn it off.
    EXPECT_EQ(h.CrcActive, 1);
  } else {
    EXPECT_FALSE(h.HeaderFlags & tx::kHeaderHasCrc);
    EXPECT_EQ(h.StatedCrc, 0);
    EXPECT_EQ(h.CrcActive, 0);
  }
}

// Each part is judged on its own: day number 400 is dropped while date and CRC stand. A CRC needs
// five digits and at most 65535, and the text must have at least nine characters: ";A 12345" has
// eight, and a second space makes it nine. Weekdays are tried in list order, so in "Monday Sunday,
// May 4" Sunday wins though it stands later. In "Sunday x Monday, May 5" Sunday is found first, no
// month follows, and Monday is not tried.
INSTANTIATE_TEST_SUITE_P(
    Lines, HeaderLines,
    ::testing::Values(
        HeaderCase{"Weekly", ";A FidoNet Nodelist for Friday, January 5, 1996 -- Day number 005 : 12345", 1996, 1, 5, 5, 12345},
        HeaderCase{"RealForm", ";A FidoNet Nodelist for Friday, May 2, 2014 -- Day number 122 : 22374", 2014, 5, 2, 122, 22374},
        HeaderCase{"LowerCase", ";a fidonet nodelist for friday, may 2, 2014 -- day number 122 : 22374", 2014, 5, 2, 122, 22374},
        HeaderCase{"PointList", ";S Pointlist for Friday, May 2, 2014 -- Day number 122 : 00017", 2014, 5, 2, 122, 17},
        HeaderCase{"DayNumberOneWord", ";A Nodelist for Friday, January 5, 1996 -- Daynumber 5 : 12345", 1996, 1, 5, 5, 12345},
        HeaderCase{"DayNumberTooLarge", ";A Nodelist for Friday, January 5, 1996 -- Day number 400 : 12345", 1996, 1, 5, -1, 12345},
        HeaderCase{"DayNumber366", ";A Nodelist for Tuesday, December 31, 1996 -- Day number 366 : 12345", 1996, 12, 31, 366, 12345},
        // The first keyword found is the only one tried.
        HeaderCase{"MalformedFirstKeyword", ";A Day number x5 Daynumber 7 : 12345", 0, 0, 0, -1, 12345},
        HeaderCase{"NumberNeedsASpaceAfter", ";A Friday, May 2, 2014 Day number 122x : 22374", 2014, 5, 2, -1, 22374},
        HeaderCase{"NoColonBeforeCrc", ";A Friday, May 2, 2014 -- Day number 122 22374", 2014, 5, 2, 122, 22374},
        HeaderCase{"FourDigitCrc", ";A Friday, May 2, 2014 -- Day number 122 : 2374", 2014, 5, 2, 122, -1},
        HeaderCase{"CrcBeyond16Bits", ";A Friday, May 2, 2014 -- Day number 122 : 65536", 2014, 5, 2, 122, -1},
        HeaderCase{"CrcLargest", ";A Friday, May 2, 2014 -- Day number 122 : 65535", 2014, 5, 2, 122, 65535},
        HeaderCase{"TextOfEightIsTooShortForACrc", ";A 12345", 0, 0, 0, -1, -1},
        HeaderCase{"TextOfNineHoldsACrc", ";A  12345", 0, 0, 0, -1, 12345},
        HeaderCase{"ParenthesesAreSpaces", ";A Friday, May 2, 2014 (Day number 122) : 22374", 2014, 5, 2, 122, 22374},
        HeaderCase{"DayWithoutComma", ";A Nodelist for Friday, May 2 2014 -- Day number 122 : 22374", 2014, 5, 2, 122, 22374},
        HeaderCase{"NoCommaAfterWeekday", ";A Nodelist for Friday May 2, 2014", 2014, 5, 2, -1, -1},
        HeaderCase{"TwoDigitYearUnchanged", ";A Nodelist for Friday, January 5, 96 -- Day number 005 : 12345", 96, 1, 5, 5, 12345},
        // A weekday not directly followed by a month gives no date.
        HeaderCase{"DayBeforeMonth", ";A Nodelist for Friday 5 January 1996 -- Day number 005 : 12345", 0, 0, 0, 5, 12345},
        // The first weekday of the list order is taken, wherever it stands.
        HeaderCase{"WeekdayListOrder", ";A Monday Sunday, May 4, 2014", 2014, 5, 4, -1, -1},
        HeaderCase{"FirstWeekdayFails", ";A Sunday x Monday, May 5, 2014", 0, 0, 0, -1, -1},
        HeaderCase{"YearNeedsASpace", ";A Friday, May 2, 2014", 2014, 5, 2, -1, -1},
        HeaderCase{"YearGlued", ";A Friday, May 2, 2014--", 0, 0, 0, -1, -1},
        HeaderCase{"Dutch", ";A Nodelijst voor vrijdag 5 januari 1996 -- Dagnummer 005 : 12345", 1996, 1, 5, 5, 12345},
        HeaderCase{"DutchWithComma", ";A Nodelijst voor zaterdag, 3 mei 2014 -- Dagnummer 123 : 00001", 2014, 5, 3, 123, 1},
        HeaderCase{"DutchMonthMustFollow", ";A Nodelijst voor vrijdag 5 jan 1996", 0, 0, 0, -1, -1},
        HeaderCase{"NoDateNoDayNoCrc", ";A FidoNet Nodelist", 0, 0, 0, -1, -1}),
    [](const auto& info) { return std::string(info.param.name); });

// Without the leading ";" even the body is not summed, so the zeros cover both CRCs as well as the
// parsed fields.
TEST(HeaderBlock, AFirstLineWithoutTheMarkerLeavesEverythingZero) {
  NodelistHeader h = Parse("FidoNet Nodelist for Friday, May 2, 2014 -- Day number 122 : 22374\r\nbody\r\n");
  EXPECT_EQ(h.HeaderFlags, 0);
  EXPECT_EQ(h.HeaderCrc, 0);
  EXPECT_EQ(h.RunningCrc, 0);
  EXPECT_EQ(h.StatedCrc, 0);
  EXPECT_EQ(h.DateKey, 0);
}

TEST(HeaderBlock, AHeaderOfAHundredCharactersIsNotParsed) {
  std::string line = ";A Friday, May 2, 2014 -- Day number 122 : 22374";
  // The line has 48 characters, so 52 'x' go in after ";A " to make 100. The padding stands in
  // front of the date, which leaves the day number and CRC at the end where they are looked for.
  std::string longLine = line.substr(0, 3) + std::string(100 - line.size(), 'x') + line.substr(3);
  ASSERT_EQ(longLine.size(), 100u);
  NodelistHeader h = Parse(longLine + "\r\nbody\r\n");
  EXPECT_EQ(h.HeaderFlags, 0);
  EXPECT_EQ(h.RunningCrc, 0);
  // One character less and it is a header.
  longLine.erase(3, 1);
  // At 99 characters all three parts are found, even though "Friday" now follows the padding
  // without a space.
  h = Parse(longLine + "\r\nbody\r\n");
  EXPECT_EQ(h.HeaderFlags, tx::kHeaderHasDate | tx::kHeaderHasDayNumber | tx::kHeaderHasCrc);
}

// The text is a full header, but a block that ends before the line does gives no result. An empty
// block is handled the same way.
TEST(HeaderBlock, WithoutCrTheBlockHasNoHeader) {
  NodelistHeader h = Parse(";A Friday, May 2, 2014 -- Day number 122 : 22374");
  EXPECT_EQ(h.HeaderFlags, 0);
  EXPECT_EQ(Parse("").HeaderFlags, 0);
}

TEST(HeaderBlock, BodyCrcSkipsTwoBytesAfterTheCr) {
  // A lone CR: the first body byte is skipped with it, as the line end is
  // taken to be CR LF.
  NodelistHeader h = Parse(";A x : 12345\rXbody");
  EXPECT_EQ(h.RunningCrc, Crc("body"));
  // Here the CR is the last byte, so skipping two would pass the end of the block. The body counts
  // as empty and the header is still parsed.
  h = Parse(";A x : 12345\r");
  EXPECT_EQ(h.RunningCrc, 0);
  EXPECT_EQ(h.StatedCrc, 12345);
}

// After an LF only that one byte is skipped, unlike after a lone CR, so the sum includes the "b"
// of the body.
TEST(HeaderBlock, AnLfAloneEndsTheHeaderLine) {
  NodelistHeader h = Parse(";A x : 12345\nbody\n");
  EXPECT_EQ(h.StatedCrc, 12345);
  EXPECT_EQ(h.CrcActive, 1);
  EXPECT_EQ(h.RunningCrc, Crc("body\n"));
  EXPECT_EQ(h.HeaderCrc, Crc(";A x : 12345"));
}

// Matching ignores case and treats parentheses as spaces, but neither change may reach the bytes
// that are summed.
TEST(HeaderBlock, HeaderCrcIsOfTheTextAsStored) {
  const std::string line = ";A Nodelist (mixed Case) : 12345";
  NodelistHeader h = Parse(line + "\r\n");
  EXPECT_EQ(h.HeaderCrc, Crc(line));
}

}  // namespace
