// The examples of contrib/: the configuration for a Linux host is read
// without a rejected line, the systemd units pass systemd-analyze, and the
// crontab lines are well formed.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>

#include "tests/support/scratch.h"

namespace txtest {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

std::string Contrib(const std::string& name) { return SourceDir() + "/contrib/" + name; }

TEST(Examples, TheLinuxConfigurationIsReadWithoutARejectedLine) {
  ScratchDir home(false);
  home.WriteFile("TARNIX.CFG", ReadHostFile(Contrib("TARNIX.CFG")));
  // The example's host paths lie on the default drive C:, the host root.
  RunResult r = RunProgram({BinDir() + "/nlsetup", "-CONFIG"},
                           {"TARNIX_HOME=" + home.Host(), "TARNIX_DRIVE_C=", "COMSPEC=/bin/sh"}, {}, home.Host(), 60);
  EXPECT_EQ(r.ExitCode, 0) << r.Output;
  EXPECT_THAT(r.Output, HasSubstr("Reading configuration file "));
  EXPECT_THAT(r.Output, Not(HasSubstr("TARNIX.CFG line "))) << r.Output;
  std::string bin = home.ReadFile("TARNIX.BIN");
  ASSERT_GT(bin.size(), 7746u + 80u);
  EXPECT_EQ(std::string(bin.c_str() + 7746), "C:\\SRV\\FIDO\\NODELIST\\") << "LstPath";
}

TEST(Examples, TheSystemdUnitsPassSystemdAnalyze) {
  if (RunProgram({"/bin/sh", "-c", "command -v systemd-analyze"}).ExitCode != 0)
    GTEST_SKIP() << "systemd-analyze is not installed (Debian package systemd): the units are not checked";
  // verify wants the program the service starts; the build's stands in for
  // the installed one.
  ScratchDir units(false);
  std::string service = ReadHostFile(Contrib("tarnix.service"));
  const std::string exec = "ExecStart=/usr/bin/tarnix";
  ASSERT_NE(service.find(exec), std::string::npos);
  service.replace(service.find(exec), exec.size(), "ExecStart=" + BinDir() + "/tarnix");
  units.WriteFile("tarnix.service", service);
  units.WriteFile("tarnix.timer", ReadHostFile(Contrib("tarnix.timer")));
  RunResult r = RunProgram({"/bin/sh", "-c", "systemd-analyze verify --man=no \"$0\"/tarnix.service \"$0\"/tarnix.timer",
                            units.Host()});
  EXPECT_EQ(r.ExitCode, 0) << r.Output;
  EXPECT_EQ(r.Output, "") << "systemd-analyze reports warnings as text only";
}

// One field of a crontab time: *, or numbers in range, ranges, lists and
// steps.
bool TimeFieldFits(const std::string& field, int low, int high) {
  std::istringstream items(field);
  for (std::string item; std::getline(items, item, ',');) {
    std::smatch m;
    if (!std::regex_match(item, m, std::regex(R"((\*|(\d+)(-(\d+))?)(/(\d+))?)"))) return false;
    if (m[2].matched && (std::stoi(m[2]) < low || std::stoi(m[2]) > high)) return false;
    if (m[4].matched && (std::stoi(m[4]) < std::stoi(m[2]) || std::stoi(m[4]) > high)) return false;
    if (m[6].matched && std::stoi(m[6]) == 0) return false;
  }
  return true;
}

TEST(Examples, TheCrontabLinesAreWellFormed) {
  std::istringstream lines(ReadHostFile(Contrib("crontab")));
  int entries = 0;
  for (std::string line; std::getline(lines, line);) {
    // The commented alternative is checked as well.
    if (line.rfind("# ", 0) == 0 && line.size() > 2 && std::isdigit(static_cast<unsigned char>(line[2])))
      line = line.substr(2);
    if (line.empty() || line[0] == '#') continue;
    if (std::regex_match(line, std::regex(R"([A-Z_]+=\S+)"))) continue;
    std::istringstream words(line);
    std::string minute, hour, day, month, weekday, command;
    words >> minute >> hour >> day >> month >> weekday;
    std::getline(words, command);
    EXPECT_TRUE(TimeFieldFits(minute, 0, 59) && TimeFieldFits(hour, 0, 23) && TimeFieldFits(day, 1, 31) &&
                TimeFieldFits(month, 1, 12) && TimeFieldFits(weekday, 0, 7))
        << line;
    EXPECT_THAT(command, HasSubstr("/usr/bin/tarnix")) << line;
    EXPECT_EQ(command.find('%'), std::string::npos) << "cron turns % into a line end: " << line;
    ++entries;
  }
  EXPECT_EQ(entries, 2);
}

}  // namespace
}  // namespace txtest
