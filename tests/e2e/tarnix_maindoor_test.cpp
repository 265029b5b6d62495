// tarnix compiling the Maindoor index of the real nodelist with a point list
// and a user list, on a scratch tree.
#include <sys/stat.h>
#include <utime.h>

#include <ctime>
#include <map>

#include "bench/nlgen/nlgen.h"
#include "tests/e2e/tarnix_fixture.h"
#include "tests/support/md_index_reader.h"

namespace txtest {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// The value is 0x88. The second test adds 0x01 to it and then expects V7 output besides the Md
// output.
constexpr uint16_t kMaindoor = 0x80 | 0x08;

class TarnixMaindoor : public TarnixTree {
 protected:
  // The real list, a Boss point list and a user list made from it.
  TestBin WithLists(uint16_t options = kMaindoor) const {
    // The nodelist has to be on disk first, because both generators below are given its path as
    // their source.
    dir_.WriteFile("FIDO/NODELIST/NODELIST.122", ReadTestData("real/NODELIST.122"));
    nlgen::PointlistOptions points;
    points.Form = nlgen::PointForm::Points24;
    points.Entries = 500;
    points.NodelistPath = dir_.HostPath("FIDO/NODELIST/NODELIST.122");
    nlgen::WritePointlist(points, dir_.HostPath("FIDO/NODELIST/POINTS24.122"));
    nlgen::UserlistOptions users;
    users.Entries = 500;
    users.NodelistPath = points.NodelistPath;
    nlgen::WriteUserlist(users, dir_.HostPath("FIDO/NODELIST/USERS.LST"));
    TestBin bin = StandardBin();
    // The order of the definitions shows in the index: the nodelist becomes file 0 and the point
    // list file 1.
    bin.Definitions.push_back({"FidoNet", "NODELIST", "", "", options, 0, 7, 0});
    bin.Definitions.push_back({"Points", "POINTS24", "", "", options, 2, 7, 0});
    bin.Definitions.push_back({"Users", "USERS.LST", "", "", options, 1, 7, 0});
    return bin;
  }
  std::string File(const std::string& name) const { return dir_.ReadFile("FIDO/NODELIST/" + name); }
};

// Offsets are byte positions in the whole file. An offset past the end gives a marker text, so a
// bad pointer shows up as a failed comparison instead of an exception from substr. Without a
// closing CR the rest of the text is returned.
std::string LineAt(const std::string& text, uint32_t offset) {
  if (offset >= text.size()) return "<past the end>";
  return text.substr(offset, text.find('\r', offset) - offset);
}

TEST_F(TarnixMaindoor, CompilesTheIndexThatTheListsAndItsPointersName) {
  Install(WithLists());
  RunResult r = Tarnix({"/D"});
  ASSERT_EQ(r.ExitCode, 0) << r.Output;
  for (const char* list : {"NODELIST.122", "POINTS24.122", "USERS.LST"})
    EXPECT_THAT(r.Output, HasSubstr(std::string("Md including ") + list + "\n"));
  EXPECT_THAT(r.Output, HasSubstr("Md active for "));
  EXPECT_THAT(r.Output, HasSubstr("No updates, no errors, no warnings")) << r.Output;
  // The user list gets no number of its own. Points and users are reached through MDPOINTS.LST,
  // which takes the next number, 2.
  EXPECT_EQ(File("FILEIDX.MDX"), "NODELIST.122 0\r\nPOINTS24.122 1\r\nMDPOINTS.LST 2\r\n");
  const std::string included = File("INCLUDED.MD");
  // rfind with position 0 tests for a prefix, so the nodelist must be the first entry.
  EXPECT_EQ(included.rfind("C:\\FIDO\\NODELIST\\NODELIST.122 ", 0), 0u) << included;
  EXPECT_NE(included.find("\r\nC:\\FIDO\\NODELIST\\USERS.LST "), std::string::npos) << included;
  EXPECT_FALSE(dir_.Exists("FIDO/TMP/$ME$.$1"));

  // Each address entry, looked up from the root, points at its line.
  const std::map<int, std::string> files = {{0, File("NODELIST.122")}, {1, File("POINTS24.122")}};
  const std::string points = File("MDPOINTS.LST");
  MdIndexReader door(File("MDOOR.NDX"));
  std::map<char, int> classes, nodeTypes;
  size_t walked = 0;
  for (const MdIndexEntry& e : door.Walk()) {
    ++walked;
    // A key is the address, a blank, the list number and, as its last character, the type. The
    // first character of the address is its class.
    const std::string address = e.Key.substr(0, e.Key.find(' '));
    auto found = door.FindAddress(address);
    ASSERT_TRUE(found) << e.Key;
    // Comparing the whole key also catches two entries that share one address, since the lookup
    // could return just one of them.
    EXPECT_EQ(found->Key, e.Key);
    const int list = std::atoi(e.Key.c_str() + address.size() + 1);
    const char type = e.Key.back();
    ++classes[address[0]];
    if (address[0] == 'N') ++nodeTypes[type];
    // For class P the offset counts in MDPOINTS.LST, for the others in the list the key names.
    // at() throws when such a key names a list other than 0 or 1.
    std::string line = address[0] == 'P' ? LineAt(points, e.Data) : LineAt(files.at(list), e.Data);
    // The number of the line: the point (0 for a user at a node), or the
    // zone, net or node.
    const size_t number = address[0] == 'P' ? 19 : type == 'Z' ? 1 : type == 'O' ? 7 : 13;
    const std::string expected = number < address.size() ? std::to_string(std::stoi(address.substr(number, 5))) : "0";
    // The number is the second field of the line. The comma is compared with it, so an expected 2
    // does not match 20.
    EXPECT_EQ(line.substr(line.find(',') + 1, expected.size() + 1), expected + ",") << e.Key << ": " << line;
  }
  // The real list's zones, regions and hosts twice, its down nodes as well.
  EXPECT_EQ(nodeTypes['Z'], 4);
  EXPECT_EQ(classes['Z'], 4);
  EXPECT_EQ(nodeTypes['O'], 33 + 211);
  EXPECT_EQ(classes['O'], 33 + 211);
  EXPECT_EQ(nodeTypes['D'], 106);
  EXPECT_EQ(nodeTypes['H'], 171);
  EXPECT_EQ(std::count(points.begin(), points.end(), '\n'), 1000) << "every point and every user";
  MdIndexReader names(File("MDNAMES.NDX"));
  // Zones, regions and hosts stand in the address index twice, so their second entries, 4 + 33 +
  // 211 = 248, are taken off the count.
  EXPECT_GT(names.Walk().size(), walked - 248) << "a name at least for every entry";

  r = Tarnix({"/D"});
  ASSERT_EQ(r.ExitCode, 0);
  EXPECT_THAT(r.Output, Not(HasSubstr("Md active for "))) << "nothing changed";
  struct utimbuf t;
  // The time goes back two hours, so the rebuild cannot depend on the list being newer than the
  // index.
  t.actime = t.modtime = time(nullptr) - 7200;
  ASSERT_EQ(utime(dir_.HostPath("FIDO/NODELIST/USERS.LST").c_str(), &t), 0);
  r = Tarnix({"/D"});
  EXPECT_THAT(r.Output, HasSubstr("Md active for ")) << "a touched list";
  // The run before has just rebuilt the index and no list changed since, which leaves the switch
  // as the reason.
  r = Tarnix({"/MD"});
  EXPECT_THAT(r.Output, HasSubstr("Md active for ")) << "the index switch forces it";
}

TEST_F(TarnixMaindoor, ComesFirstOfTheIndexTypes) {
  Install(WithLists(0x80 | 0x08 | 0x01));
  RunResult r = Tarnix({"/D"});
  ASSERT_EQ(r.ExitCode, 0) << r.Output;
  size_t md = r.Output.find("Md active for "), v7 = r.Output.find("V7 including ");
  // Both texts must be found before their order is compared: a missing V7 line would give npos,
  // which is greater than any position.
  ASSERT_NE(md, std::string::npos) << r.Output;
  ASSERT_NE(v7, std::string::npos) << r.Output;
  EXPECT_LT(md, v7);
  for (const char* f : {"MDNAMES.NDX", "MDOOR.NDX", "FILEIDX.MDX", "MDPOINTS.LST", "INCLUDED.MD", "NODEX.NDX"})
    EXPECT_TRUE(dir_.Exists(std::string("FIDO/NODELIST/") + f)) << f;
}

}  // namespace
}  // namespace txtest
