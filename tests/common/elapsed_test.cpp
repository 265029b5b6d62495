/*
 * Pins how a count of seconds is worded and how the age between two packed DOS date-time stamps is
 * worked out. The wording rows run through one parameterised check. The age checks build both
 * stamps with Packed and compare the difference in seconds, which comes out as at least 1 even for
 * equal or reversed stamps.
 */
#include <gtest/gtest.h>

#include "common/dates.h"

namespace {

// Date in the high half and time in the low, so a later stamp is also a larger integer. Seconds
// are halved to fit five bits: 3 is stored as 1 and reads back as 2. The year must be 1980 or
// later.
uint32_t Packed(int year, int month, int day, int hour, int minute, int second) {
  uint32_t date = static_cast<uint32_t>((year - 1980) << 9 | month << 5 | day);
  uint32_t time = static_cast<uint32_t>(hour << 11 | minute << 5 | second / 2);
  return date << 16 | time;
}

struct ElapsedCase {
  int32_t seconds;
  const char* text;
};

class ElapsedTexts : public ::testing::TestWithParam<ElapsedCase> {};

TEST_P(ElapsedTexts, Format) { EXPECT_EQ(tx::ElapsedText(GetParam().seconds), GetParam().text); }

// The largest unit present picks the word and its count picks the plural: 75 is 1 minute 15, so
// "01:15 minute", while 7260 is 2 hours 1 minute, so "02:01 hours".
INSTANTIATE_TEST_SUITE_P(
    Values, ElapsedTexts,
    ::testing::Values(ElapsedCase{1, "01 second"}, ElapsedCase{5, "05 seconds"}, ElapsedCase{59, "59 seconds"},
                      ElapsedCase{60, "01:00 minute"}, ElapsedCase{75, "01:15 minute"},
                      ElapsedCase{130, "02:10 minutes"}, ElapsedCase{3599, "59:59 minutes"},
                      ElapsedCase{3600, "01:00 hour"}, ElapsedCase{7260, "02:01 hours"},
                      // The hour field wraps at 60 as the minutes do.
                      ElapsedCase{61 * 3600, "01:00 hour"}, ElapsedCase{0, "00 second"}));

TEST(Age, SameDay) {
  EXPECT_EQ(tx::AgeAt(Packed(2014, 5, 2, 10, 0, 0), Packed(2014, 5, 2, 10, 1, 4)), 64);
  EXPECT_EQ(tx::AgeAt(Packed(2014, 5, 2, 10, 0, 0), Packed(2014, 5, 2, 11, 0, 0)), 3600);
}

TEST(Age, ZeroCountsAsOne) {
  uint32_t t = Packed(2014, 5, 2, 10, 0, 0);
  EXPECT_EQ(tx::AgeAt(t, t), 1);
}

TEST(Age, TwoSecondGrain) {
  // 10:00:01 is stored as 10:00:00.
  EXPECT_EQ(tx::AgeAt(Packed(2014, 5, 2, 10, 0, 1), Packed(2014, 5, 2, 10, 0, 3)), 2);
}

TEST(Age, AcrossMidnightAndMonths) {
  EXPECT_EQ(tx::AgeAt(Packed(2014, 5, 2, 23, 59, 58), Packed(2014, 5, 3, 0, 0, 2)), 4);
  EXPECT_EQ(tx::AgeAt(Packed(2014, 4, 30, 12, 0, 0), Packed(2014, 5, 1, 12, 0, 0)), 86400);
  // 1996 is a leap year, so 29 February lies between and the gap is two days.
  EXPECT_EQ(tx::AgeAt(Packed(1996, 2, 28, 0, 0, 0), Packed(1996, 3, 1, 0, 0, 0)), 2 * 86400);
  EXPECT_EQ(tx::AgeAt(Packed(2013, 12, 31, 22, 0, 0), Packed(2014, 1, 1, 2, 0, 0)), 4 * 3600);
}

TEST(Age, AStampFromTheFutureIsNotNegative) {
  // The clock set back an hour (the end of summer time).
  EXPECT_EQ(tx::AgeAt(Packed(2014, 10, 26, 2, 30, 0), Packed(2014, 10, 26, 2, 0, 0)), 1);
}

}  // namespace
