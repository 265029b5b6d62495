// tarnix compiling the Frontdoor index on real files: the names the readers
// open, the main nodelist beside NODELIST.FDX, the time stamps, and a list
// past 16 MB whose offsets no longer fit the pointers.
#include <algorithm>
#include <dirent.h>
#include <sys/stat.h>
#include <utime.h>

#include <ctime>
#include <set>
#include <sstream>

#include "bench/nlgen/nlgen.h"
#include "tests/e2e/tarnix_fixture.h"
#include "tests/support/fdx_reader.h"

namespace txtest {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// The packed DOS date and time of a host file's modification time, local.
uint32_t DosStamp(const std::string& hostPath) {
  struct stat st {};
  if (stat(hostPath.c_str(), &st) != 0) return 0;
  struct tm t {};
  localtime_r(&st.st_mtime, &t);
  const uint32_t date = static_cast<uint32_t>((t.tm_year - 80) << 9 | (t.tm_mon + 1) << 5 | t.tm_mday);
  const uint32_t clock = static_cast<uint32_t>(t.tm_hour << 11 | t.tm_min << 5 | t.tm_sec / 2);
  return date << 16 | clock;
}

std::set<std::string> Names(const std::string& hostDir) {
  std::set<std::string> names;
  if (DIR* d = opendir(hostDir.c_str())) {
    while (dirent* e = readdir(d))
      if (e->d_name[0] != '.') names.insert(e->d_name);
    closedir(d);
  }
  return names;
}

class TarnixFd : public TarnixTree {
 protected:
  std::string Lists() const { return dir_.HostPath("FIDO/NODELIST"); }
  static TestDefinition Definition(const std::string& name, uint16_t kind = 0, uint16_t zone = 0) {
    return {name, name, "", "", 0x80 | 0x02, kind, 7, zone};
  }
};

TEST_F(TarnixFd, TheRealListWithPointsAndUsersUnderTheNamesTheReadersOpen) {
  dir_.WriteFile("FIDO/NODELIST/NODELIST.122", ReadTestData("real/NODELIST.122"));
  nlgen::PointlistOptions points;
  points.Form = nlgen::PointForm::DkPoint;
  points.Entries = 300;
  points.Seed = 9;
  points.NodelistPath = Lists() + "/NODELIST.122";
  nlgen::WritePointlist(points, Lists() + "/DKPOINT.122");
  nlgen::UserlistOptions users;
  users.Entries = 200;
  users.Seed = 9;
  users.NodelistPath = Lists() + "/NODELIST.122";
  nlgen::WriteUserlist(users, Lists() + "/USERS.LST");
  TestBin bin = StandardBin();
  bin.Definitions = {Definition("NODELIST"), Definition("DKPOINT", 3, 2), Definition("USERS.LST", 1, 2)};
  bin.Switches["POINTSDKHOST"] = 1;
  Install(bin);

  RunResult r = Tarnix({"/D"});
  ASSERT_EQ(r.ExitCode, 0) << r.Output;
  for (const char* list : {"NODELIST.122", "DKPOINT.122", "USERS.LST"})
    EXPECT_THAT(r.Output, HasSubstr(std::string("Fd including ") + list + "\n"));
  EXPECT_THAT(r.Output, HasSubstr("Fd active for "));
  EXPECT_THAT(r.Output, HasSubstr("No updates, no errors, no warnings")) << r.Output;

  // The files by their exact host names, and nothing left over.
  const std::set<std::string> names = Names(Lists());
  for (const char* f : {"USERLIST.FDX", "NODELIST.FDX", "PHONE.FDX", "PHONE.FDA", "FDNET.PVT", "FDPOINT.PVT",
                        "INCLUDED.FD", "NODELIST.122"})
    EXPECT_EQ(names.count(f), 1u) << f;
  EXPECT_EQ(names.count("FDNODE.FDA"), 0u);
  for (const std::string& n : names) EXPECT_EQ(n.find('$'), std::string::npos) << n;

  // The included lists with the DOS stamp of each file, local time.
  std::string included;
  for (const char* list : {"NODELIST.122", "DKPOINT.122", "USERS.LST"})
    included += std::string("C:\\FIDO\\NODELIST\\") + list + " " +
                std::to_string(static_cast<int32_t>(DosStamp(Lists() + "/" + list))) + "\r\n";
  EXPECT_EQ(dir_.ReadFile("FIDO/NODELIST/INCLUDED.FD"), included);

  // Looked up as the reader does: the main list by the day tag's name.
  FdIndexFiles fd(Lists());
  ASSERT_TRUE(fd.Faults.empty()) << fd.Faults.front();
  EXPECT_EQ(fd.DayTag, "122");
  std::vector<FdxEntry> all = fd.Nodes.InOrder();
  fd.Users.InOrder();
  EXPECT_TRUE(fd.Nodes.Faults.empty() && fd.Users.Faults.empty());
  std::set<uint32_t> classes;
  for (const FdxEntry& e : all) {
    classes.insert(e.Data >> 24);
    const std::string line = fd.LineAround(e.Data);
    EXPECT_FALSE(fd.TextAt(e.Data).empty()) << line;
    // The number before the system field is the entry's own number.
    const uint16_t point = static_cast<uint16_t>(static_cast<uint8_t>(e.Key[6]) << 8 | static_cast<uint8_t>(e.Key[7]));
    const uint16_t node = static_cast<uint16_t>(static_cast<uint8_t>(e.Key[4]) << 8 | static_cast<uint8_t>(e.Key[5]));
    const uint8_t type = static_cast<uint8_t>(e.Key[12]);
    const size_t comma = line.find(',');
    const std::string number = line.substr(comma + 1, line.find(',', comma + 1) - comma - 1);
    if (type >= 9) {
      EXPECT_EQ(number, std::to_string(point)) << line;
    } else if (type == 0 || (type >= 4 && type <= 7)) {
      EXPECT_EQ(number, std::to_string(node)) << line;
    }
  }
  EXPECT_EQ(classes, (std::set<uint32_t>{0x00, 0x10, 0x20})) << "DK-POINT hosts, points and users";
  EXPECT_THAT(fd.PointList, HasSubstr("; Included from DKPOINT.122\r\n"));
  EXPECT_THAT(fd.PointList, HasSubstr("; Included from USERS.LST\r\n"));

  r = Tarnix({"/D"});
  EXPECT_THAT(r.Output, Not(HasSubstr("Fd active for "))) << "nothing changed";
  r = Tarnix({"/FD"});
  EXPECT_THAT(r.Output, HasSubstr("Fd active for ")) << "its own switch forces it";
  struct utimbuf t;
  t.actime = t.modtime = time(nullptr) - 3600;
  ASSERT_EQ(utime((Lists() + "/USERS.LST").c_str(), &t), 0);
  r = Tarnix({"/D"});
  EXPECT_THAT(r.Output, HasSubstr("Fd active for ")) << "a touched list";
}

// The pointers have 24 bits: the entries of a list past 16 MB whose system
// field lies beyond are left out with a line each, and every other entry
// still leads to its own line.
TEST_F(TarnixFd, AListPastSixteenMegabytesRefusesWhatNoLongerFitsAndNothingWraps) {
  nlgen::NodelistOptions options;
  options.Entries = 180000;
  options.Seed = 5;
  const std::string list = Lists() + "/NODELIST.005";
  nlgen::WriteNodelist(options, list);
  TestBin bin = StandardBin();
  bin.Definitions = {Definition("NODELIST")};
  Install(bin);
  RunResult r = Tarnix({"/D"});
  ASSERT_EQ(r.ExitCode, 0) << r.Output.substr(0, 2000);

  // Where each entry's system field lies, from the list text itself.
  const std::string text = ReadHostFile(list);
  ASSERT_GT(text.size(), 16u << 20);
  std::vector<size_t> fields;
  std::vector<int> lineNumbers;
  int lineNumber = 0;
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find('\r', at);
    if (end == std::string::npos) end = text.size();
    ++lineNumber;
    if (text[at] != ';' && text[at] != '\x1A') {
      const size_t first = text.find(',', at);
      fields.push_back(text.find(',', first + 1) + 1);
      lineNumbers.push_back(lineNumber);
    }
    at = end + 2;
  }
  ASSERT_EQ(fields.size(), 180000u);
  size_t beyond = 0;
  for (size_t f : fields) beyond += f >= (1u << 24);
  ASSERT_GT(beyond, 0u);
  ASSERT_LT(beyond, fields.size());

  EXPECT_THAT(r.Output, HasSubstr("No updates, no errors, " + std::to_string(beyond) + " warnings"));
  const size_t firstBeyond = fields.size() - beyond;
  EXPECT_THAT(r.Output, HasSubstr("NODELIST.005 (#" + std::to_string(lineNumbers[firstBeyond]) +
                                  ") left out of the Frontdoor index: offset in NODELIST.005 " +
                                  std::to_string(fields[firstBeyond]) + " needs more than 24 bits\n"));
  // One line names the first, one the count: not a line for every entry.
  EXPECT_THAT(r.Output, HasSubstr("NODELIST.005: " + std::to_string(beyond) +
                                  " entries in all left out of the Frontdoor index, their pointers past 24 bits\n"));
  EXPECT_LT(std::count(r.Output.begin(), r.Output.end(), '\n'), 40);

  FdIndexFiles fd(Lists());
  ASSERT_TRUE(fd.Faults.empty()) << fd.Faults.front();
  std::vector<FdxEntry> all = fd.Nodes.InOrder();
  EXPECT_TRUE(fd.Nodes.Faults.empty());
  EXPECT_EQ(all.size(), firstBeyond);
  std::set<uint32_t> pointers;
  for (const FdxEntry& e : all) pointers.insert(e.Data);
  for (size_t i = 0; i < firstBeyond; ++i)
    ASSERT_EQ(pointers.count(static_cast<uint32_t>(fields[i])), 1u) << "entry " << i << " at " << fields[i];
  EXPECT_EQ(fd.Users.InOrder().size(), firstBeyond);
}

}  // namespace
}  // namespace txtest
