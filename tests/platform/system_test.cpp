/*
 * Checks packed times, environment lookup, the program's own path and a few system figures. Packed
 * times are 32-bit values with the date in the upper half and the time in the lower, and the tests
 * convert them to and from DateTime and time_t. The environment and program tests place host paths
 * in variables and expect DOS paths back, so their results depend on the drive table and on the
 * ScratchDir behind C:.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <time.h>

#include <filesystem>
#include <string>

#include "platform/paths.h"
#include "platform/system.h"
#include "tests/platform/test_env.h"
#include "tests/support/scratch.h"

namespace {

using txtest::ScopedEnv;
using txtest::ScratchDir;

// DayOfWeek and Hundredths are not set, as the packed form has no room for them.
plat::DateTime Make(int year, int month, int day, int hour, int minute, int second) {
  plat::DateTime t;
  t.Year = year;
  t.Month = month;
  t.Day = day;
  t.Hour = hour;
  t.Minute = minute;
  t.Second = second;
  return t;
}

TEST(PackedTime, LayoutOfTheFields) {
  // 2 May 2014 13:07:42: date (34 << 9 | 5 << 5 | 2), time (13 << 11 | 7 << 5 | 21).
  EXPECT_EQ(plat::PackDateTime(Make(2014, 5, 2, 13, 7, 42)), (34u << 9 | 5u << 5 | 2u) << 16 | (13u << 11 | 7u << 5 | 21u));
  // Years count from 1980, so 2014 is stored as 34. Seconds are stored halved: 42 becomes 21 and
  // comes back whole, while an odd second would lose one.
  plat::DateTime back = plat::UnpackDateTime((34u << 9 | 5u << 5 | 2u) << 16 | (13u << 11 | 7u << 5 | 21u));
  EXPECT_EQ(back.Year, 2014);
  EXPECT_EQ(back.Month, 5);
  EXPECT_EQ(back.Day, 2);
  EXPECT_EQ(back.Hour, 13);
  EXPECT_EQ(back.Minute, 7);
  EXPECT_EQ(back.Second, 42);
}

TEST(PackedTime, YearsOutsideTheRangeAreHeldAtItsEnds) {
  // The whole moment is moved, not just the year: noon on 1 June 1970 becomes midnight on 1
  // January 1980. At the other end seven bits of year reach 1980 + 127 = 2107, and the date
  // becomes its last day.
  EXPECT_EQ(plat::PackDateTime(Make(1970, 6, 1, 12, 0, 0)), plat::PackDateTime(Make(1980, 1, 1, 0, 0, 0)));
  plat::DateTime last = plat::UnpackDateTime(plat::PackDateTime(Make(2200, 1, 1, 0, 0, 0)));
  EXPECT_EQ(last.Year, 2107);
  EXPECT_EQ(last.Month, 12);
  EXPECT_EQ(last.Day, 31);
  EXPECT_EQ(plat::PackTimeT(0), plat::PackDateTime(Make(1980, 1, 1, 0, 0, 0)));
}

TEST(PackedTime, TimeTRoundTripsInLocalTime) {
  tm local{};
  local.tm_year = 2014 - 1900;
  local.tm_mon = 4;
  local.tm_mday = 2;
  local.tm_hour = 9;
  local.tm_min = 5;
  local.tm_sec = 3;
  // Lets mktime find out whether summer time applies. A fixed 0 would shift the result by an hour
  // in zones that have it in May, which is month 4 here.
  local.tm_isdst = -1;
  time_t t = mktime(&local);
  uint32_t packed = plat::PackTimeT(t);
  // Second 3 is halved to 1 and read back as 2, hence the t - 1 below.
  EXPECT_EQ(packed, plat::PackDateTime(Make(2014, 5, 2, 9, 5, 2)));
  EXPECT_EQ(plat::UnpackToTimeT(packed), t - 1);
}

TEST(PackedTime, NowIsAPlausibleDate) {
  plat::DateTime now = plat::Now();
  EXPECT_GE(now.Year, 2020);
  EXPECT_GE(now.Month, 1);
  EXPECT_LE(now.Month, 12);
  EXPECT_GE(now.DayOfWeek, 0);
  EXPECT_LE(now.DayOfWeek, 6);
  EXPECT_LT(now.Hundredths, 100);
}

TEST(Environment, PathVariablesComeInDosForm) {
  ScratchDir scratch;
  scratch.MakeDirs("tmp");
  ScopedEnv temp("TEMP", scratch.HostPath("tmp"));
  ScopedEnv tmp("TMP", "D:\\TEMP");
  ScopedEnv ra("RA", "/usr/share");
  ScopedEnv golded("GOLDED", std::nullopt);
  EXPECT_EQ(plat::GetEnvPath("TEMP"), "C:\\TMP");
  EXPECT_EQ(plat::GetEnvPath("TMP"), "D:\\TEMP") << "already in DOS form";
  EXPECT_EQ(plat::GetEnvPath("RA"), "") << "no drive covers it";
  EXPECT_EQ(plat::GetEnvPath("GOLDED"), "");
  // GetEnvPath gives an empty string both for an unset variable and for a path on no drive; HasEnv
  // tells whether the variable is there.
  EXPECT_TRUE(plat::HasEnv("TMP"));
  EXPECT_FALSE(plat::HasEnv("GOLDED"));
  EXPECT_EQ(plat::GetEnv("TMP"), "D:\\TEMP");
}

TEST(Environment, PathListKeepsOnlyCoveredAbsoluteEntries) {
  ScratchDir scratch;
  // Of the five entries the empty one, the relative one and /usr/bin have no DOS form and are
  // dropped. The last keeps its final separator.
  ScopedEnv path("PATH", scratch.HostPath("bin") + "::relative:/usr/bin:" + scratch.HostPath("usr/local/bin/"));
  EXPECT_EQ(plat::GetEnvPathList(), "C:\\BIN;C:\\USR\\LOCAL\\BIN\\");
}

TEST(ProgramPath, FoundAlongPathWithoutResolvingLinks) {
  ScratchDir scratch;
  scratch.WriteFile("opt/tarnix/tarnix", "#!/bin/sh\n");
  std::filesystem::permissions(scratch.HostPath("opt/tarnix/tarnix"), std::filesystem::perms::owner_all);
  scratch.MakeDirs("fido");
  std::filesystem::create_symlink(scratch.HostPath("opt/tarnix/tarnix"), scratch.HostPath("fido/tarnix"));
  // The first directory does not hold the program, so the search has to go on to fido. The answer
  // names the link there and not its target under opt.
  ScopedEnv path("PATH", scratch.HostPath("empty") + ":" + scratch.HostPath("fido"));
  EXPECT_EQ(plat::ProgramPath("tarnix"), "C:\\FIDO\\TARNIX");
  // A name with a slash is taken as a path, and its "." component disappears.
  EXPECT_EQ(plat::ProgramPath(scratch.HostPath("fido/./tarnix").c_str()), "C:\\FIDO\\TARNIX");
}

TEST(ProgramPath, RelativeToTheWorkingDirectory) {
  txtest::WorkingDirGuard guard;
  ScratchDir scratch;
  scratch.WriteFile("fido/tarnix", "");
  std::filesystem::permissions(scratch.HostPath("fido/tarnix"), std::filesystem::perms::owner_all);
  ASSERT_EQ(chdir(scratch.HostPath("fido").c_str()), 0);
  // The host reports the working directory with links resolved, so the expected path is built from
  // the resolved form.
  char* real = realpath(scratch.HostPath("fido").c_str(), nullptr);
  ASSERT_NE(real, nullptr);
  std::string expected = plat::HostToDos(std::string(real) + "/tarnix");
  free(real);
  // HostToDos keeps case while ProgramPath gives capitals. The cast is there because toupper is
  // undefined for negative char values.
  for (char& c : expected) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
  EXPECT_EQ(plat::ProgramPath("./tarnix"), expected);
  // Pins the computed value to a literal, so two empty strings cannot pass as equal.
  EXPECT_EQ(expected, "C:\\FIDO\\TARNIX");
}

TEST(SystemVersion, KernelReleaseNumbers) {
  plat::SystemVersion v = plat::GetSystemVersion();
  EXPECT_GT(v.Major, 0);
  EXPECT_EQ(v.Text, "Linux " + std::to_string(v.Major) + "." + std::to_string(v.Minor));
}

TEST(FreeMemory, ReportsSomething) { EXPECT_GT(plat::FreeMemory(), 0u); }

}  // namespace
