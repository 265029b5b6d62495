// The compile phase with the Version7 index, run in-process on scratch trees.
#include <sys/file.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>
#include <utime.h>

#include <ctime>
#include <map>
#include <sstream>

#include "compile/compile_driver.h"
#include "query/v7_reader.h"
#include "runcontrol/runstate.h"
#include "tests/compile/driver_fixture.h"

namespace txtest {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;

// Runs the compile phase for the Version7 index on scratch trees and judges it by its log, its
// counters and the files it leaves. A test sets up lists, calls Compile and gets the log lines
// back, each beginning with a level digit; a line starting "5V7 active for " is taken as the sign
// that the index was built. Compile(true) forces a build, while a plain Compile may find nothing
// to do. The index is then read back through FindV7Node and FindV7Name, and the record found is
// decoded from NODEX.DAT at the offset the lookup returns.
class CompileV7 : public CompileTree {};

// The whole line must match, its leading level digit included.
bool HasLine(const std::vector<std::string>& lines, const std::string& line) {
  for (const auto& l : lines)
    if (l == line) return true;
  return false;
}

// For log lines whose tail varies from run to run, such as a duration or a CRC value; only the
// start is compared.
bool HasLineStarting(const std::vector<std::string>& lines, const std::string& start) {
  for (const auto& l : lines)
    if (l.rfind(start, 0) == 0) return true;
  return false;
}

// Five lines without a CRC header: a zone, its net 280, nodes 1 and 3, and a Down entry for node
// 2. That makes four included and one excluded. Nodes 1 and 3 share a sysop, so one name stands
// for two addresses. Other tests append or insert lines and count on these numbers and on the
// order.
const char kSmallList[] =
    "Zone,2,Europe,Amsterdam,Jan_Jansen,31-20-1234,9600,CM\r\n"
    "Host,280,Net_280,Utrecht,Piet_Pietersen,31-30-1111,9600\r\n"
    ",1,First_BBS,Utrecht,John_W._Smith,31-30-2222,9600\r\n"
    "Down,2,Gone,Utrecht,Nobody,-Unpublished-,300\r\n"
    ",3,Third,Utrecht,John_W._Smith,31-30-3333,9600\r\n";

// Calls FindListFiles alone, with no compile. NODELIST.ABC and NODELIST.1000 share the base name
// but have no three-digit number, so neither may win, although 1000 is the largest number and was
// written last.
TEST_F(CompileV7, AFindsTheNewestNumberedFileOfAList) {
  AddList("NODELIST");
  WriteList("NODELIST.123", kSmallList);
  WriteList("NODELIST.130", kSmallList);
  WriteList("NODELIST.ABC", kSmallList);
  WriteList("NODELIST.1000", kSmallList);
  bool missing = false;
  EXPECT_EQ(tx::FindListFiles(ctx_, missing), 1);
  EXPECT_FALSE(missing);
  EXPECT_EQ(ctx_.Lists[0].CurrentFile, "NODELIST.130");
  EXPECT_EQ(ctx_.Lists[0].CurrentFileDay, 130);
}

TEST_F(CompileV7, BuildsTheIndexFilesAndTheIncludedLists) {
  AddList("NODELIST");
  WriteList("NODELIST.130", kSmallList);
  std::vector<std::string> log = Compile();
  EXPECT_TRUE(HasLine(log, "5V7 including NODELIST.130")) << log_.Text();
  EXPECT_TRUE(HasLineStarting(log, "5V7 active for ")) << log_.Text();
  for (const char* f : {"NL/NODEX.NDX", "NL/NODEX.DAT", "NL/SYSOP.NDX", "NL/INCLUDED.V7"})
    EXPECT_TRUE(dir_.Exists(f)) << f;
  EXPECT_FALSE(dir_.Exists("NL/FIDOUSER.LST")) << "only with FidoUser";
  EXPECT_FALSE(dir_.Exists("TMP/$ME$.$1"));
  // One line per list: directory and file, a space, the stamp.
  std::string included = dir_.ReadFile("NL/INCLUDED.V7");
  // The stamp is written as a signed 32-bit decimal, so a time with its top bit set would show as
  // a negative number.
  EXPECT_EQ(included, "C:\\NL\\NODELIST.130 " + std::to_string(static_cast<int32_t>(ctx_.Lists[0].CurrentFileTime)) + "\r\n");
  EXPECT_EQ(ctx_.Counters.Included, 4u);
  EXPECT_EQ(ctx_.Counters.Excluded, 1u);
  EXPECT_EQ(ctx_.Counters.Nodes, 4u);

  std::string dat = dir_.ReadFile("NL/NODEX.DAT");
  auto found = tx::FindV7Node("C:\\NL\\NODEX.NDX", 2, 280, 3, 0);
  ASSERT_TRUE(found.Found);
  DecodedV7Record r = DecodeV7Record(dat, found.DataOffset);
  EXPECT_EQ(r.Node, 3);
  EXPECT_EQ(r.System, "THIRD");
  // The record has the name in capitals with underscores and the dot gone, while the key in
  // SYSOP.NDX below puts the surname first and keeps the case.
  EXPECT_EQ(r.Sysop, "JOHN W SMITH");
  EXPECT_EQ(r.Location, "UTRECHT");
  EXPECT_EQ(r.Phone, "31-30-3333");
  EXPECT_FALSE(tx::FindV7Node("C:\\NL\\NODEX.NDX", 2, 280, 2, 0).Found) << "down entries stay out";
  // The sysop of two nodes is one name in SYSOP.NDX.
  EXPECT_TRUE(tx::FindV7Name("C:\\NL\\SYSOP.NDX", "Smith, John W").Found);
}

TEST_F(CompileV7, NothingChangedCompilesNothingAndATouchedListRebuilds) {
  AddList("NODELIST");
  WriteList("NODELIST.130", kSmallList);
  Compile();
  std::vector<std::string> again = Compile();
  EXPECT_FALSE(HasLineStarting(again, "5V7 active for ")) << log_.Text();
  struct utimbuf t;
  // Sets the time an hour back, not forward: a list counts as changed when its stamp differs, even
  // if it is now older. An hour is also far more than the two-second step of a DOS time.
  t.actime = t.modtime = time(nullptr) - 3600;
  ASSERT_EQ(utime(dir_.HostPath("NL/NODELIST.130").c_str(), &t), 0);
  EXPECT_TRUE(HasLineStarting(Compile(), "5V7 active for "));
  EXPECT_TRUE(HasLineStarting(Compile(true), "5V7 active for ")) << "forced";
}

TEST_F(CompileV7, RemovingAListFromTheConfigurationRebuilds) {
  AddList("NODELIST");
  AddList("POINTS", tx::kListPoints24);
  WriteList("NODELIST.130", kSmallList);
  WriteList("POINTS.130", "Host,280,2:280/1,Utrecht,John,-Unpublished-,300\r\n,1,Point,Utrecht,Jan,-Unpublished-,300\r\n");
  Compile();
  // The remaining list and its file are untouched, so only the change in the set of lists can
  // cause the rebuild.
  cfg_.NodelistTable.pop_back();
  EXPECT_TRUE(HasLineStarting(Compile(), "5V7 active for "));
}

TEST_F(CompileV7, NoListFileAtAllIsOneWarning) {
  AddList("NODELIST");
  std::vector<std::string> log = Compile();
  EXPECT_TRUE(HasLine(log, "1Cannot find NODELIST"));
  EXPECT_TRUE(HasLine(log, "3There are no nodelist files to compile"));
  // Two warnings are counted, matching the two log lines above: the list not found, and nothing
  // left to compile.
  EXPECT_EQ(run_.WarningCount, 2);
  EXPECT_FALSE(dir_.Exists("NL/NODEX.NDX"));
}

TEST_F(CompileV7, AMissingListIsLeftOutAndWithQuitNoFindNothingIsCompiled) {
  AddList("NODELIST");
  AddList("OTHER");
  WriteList("NODELIST.130", kSmallList);
  std::vector<std::string> log = Compile();
  EXPECT_TRUE(HasLine(log, "1Cannot find OTHER"));
  EXPECT_TRUE(HasLineStarting(log, "5V7 active for "));
  cfg_.QuitNoFind = 1;
  // Forced, because the index from the first run is up to date and a plain run might skip the
  // build for that reason alone. Here only QuitNoFind can explain the missing line.
  log = Compile(true);
  EXPECT_FALSE(HasLineStarting(log, "5V7 active for "));
}

TEST_F(CompileV7, ABadCrcIsReportedAndTheListUsedAllTheSame) {
  AddList("NODELIST");
  std::string list = WithCrc(";A Test Nodelist for Friday, May 2, 2014 -- Day number 122 : ", kSmallList);
  list[list.size() - 5] = 'X';  // the body changed after the CRC was made
  WriteList("NODELIST.122", list);
  std::vector<std::string> log = Compile();
  bool crcLine = false;
  for (const auto& l : log) crcLine |= l.rfind("1NODELIST.122, CRC fails #", 0) == 0;
  EXPECT_TRUE(crcLine) << log_.Text();
  EXPECT_TRUE(HasLineStarting(log, "5V7 active for "));

  WriteList("NODELIST.122", WithCrc(";A Test Nodelist for Friday, May 2, 2014 -- Day number 122 : ", kSmallList));
  // Forced, since the file was rewritten moments after the first run and may carry the same stamp.
  log = Compile(true);
  for (const auto& l : log) EXPECT_EQ(l.find("CRC fails"), std::string::npos) << l;
}

TEST_F(CompileV7, MalformedLinesAreReportedWithListAndLineNumber) {
  AddList("NODELIST");
  WriteList("NODELIST.130", std::string(kSmallList) + "Bogus,4,x,y,z,-,300\r\n;comment\r\nPvt,12,\r\n");
  std::vector<std::string> log = Compile();
  EXPECT_TRUE(HasLine(log, "1NODELIST.130 (#6) Invalid keyword")) << log_.Text();
  EXPECT_TRUE(HasLine(log, "1Bogus,4,x,y,z,-,300"));
  EXPECT_TRUE(HasLine(log, "1NODELIST.130 (#8) Invalid line"));
  EXPECT_TRUE(HasLineStarting(log, "5V7 active for "));
}

TEST_F(CompileV7, NoIncludableEntryGivesThePlaceholderOnly) {
  AddList("NODELIST");
  WriteList("NODELIST.130", "Down,2,Gone,Utrecht,Nobody,-Unpublished-,300\r\n");  // zone 0 and down
  Compile();
  // The one node counted is the placeholder, as the only entry in the list is left out.
  EXPECT_EQ(ctx_.Counters.Nodes, 1u);
  auto found = tx::FindV7Node("C:\\NL\\NODEX.NDX", tx::NodelistParser::kPlaceholderZone,
                              tx::NodelistParser::kPlaceholderNet, tx::NodelistParser::kPlaceholderNode, 0);
  EXPECT_TRUE(found.Found);
}

TEST_F(CompileV7, IndexFilesInUseAreReportedAndLeftAlone) {
  AddList("NODELIST");
  WriteList("NODELIST.130", kSmallList);
  Compile();
  std::string before = dir_.ReadFile("NL/NODEX.NDX");
  int fd = open(dir_.HostPath("NL/NODEX.NDX").c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  // A flock lock belongs to the open file description, not to the process, so a lock held through
  // this descriptor can conflict with the compile's own opens in the same process.
  ASSERT_EQ(flock(fd, LOCK_SH), 0);
  // Forced, otherwise the unchanged list would already be reason enough to build nothing.
  std::vector<std::string> log = Compile(true);
  close(fd);
  EXPECT_TRUE(HasLine(log, "1V7 index files are currently in use")) << log_.Text();
  EXPECT_FALSE(HasLineStarting(log, "5V7 active for "));
  EXPECT_EQ(dir_.ReadFile("NL/NODEX.NDX"), before);
}

TEST_F(CompileV7, FidoUserListsEveryNameWithItsAddress) {
  cfg_.FidoUser = 1;
  AddList("NODELIST");
  WriteList("NODELIST.130", kSmallList);
  Compile();
  std::string users = dir_.ReadFile("NL/FIDOUSER.LST");
  // The file consists of fixed records of 62 bytes, line end included, so its size must divide
  // evenly.
  ASSERT_EQ(users.size() % 62, 0u);
  EXPECT_NE(users.find("Smith, John W"), std::string::npos);
  EXPECT_NE(users.find("2:280/1.0\r\n"), std::string::npos);
}

// The real list of 2 May 2014, compiled as a mailer would read it back.
TEST_F(CompileV7, TheRealNodelistIsFoundNodeByNode) {
  std::string text = ReadTestData("real/NODELIST.122");
  AddList("NODELIST");
  WriteList("NODELIST.122", text);
  std::vector<std::string> log = Compile();
  for (const auto& l : log) EXPECT_EQ(l.find("CRC fails"), std::string::npos) << l;
  for (const auto& l : log) EXPECT_EQ(l.find("Invalid"), std::string::npos) << l;

  // 4 zones, 33 regions, 211 hosts, 171 hubs, 215 Pvt, 115 Hold, 106 Down.
  EXPECT_EQ(ctx_.Counters.Kind[2], 4u);
  EXPECT_EQ(ctx_.Counters.Kind[3], 33u);
  EXPECT_EQ(ctx_.Counters.Kind[4], 211u);
  EXPECT_EQ(ctx_.Counters.Kind[5], 171u);
  EXPECT_EQ(ctx_.Counters.Kind[6], 215u);
  EXPECT_EQ(ctx_.Counters.Kind[7], 115u);
  EXPECT_EQ(ctx_.Counters.Kind[8], 106u);
  EXPECT_EQ(ctx_.Counters.Excluded, 106u);
  EXPECT_EQ(ctx_.Counters.Included, 2687u - 106u);

  // Every entry that is not down, walked to from the root by its address.
  std::string dat = dir_.ReadFile("NL/NODEX.DAT");
  // Reads the list a second time with plain string handling, independent of the parser under test,
  // to work out what each record should hold.
  std::istringstream in(text);
  uint16_t zone = 0, net = 0;
  int checked = 0;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == ';' || line[0] == '\x1A') continue;
    std::vector<std::string> f;
    std::stringstream fields(line);
    for (std::string part; std::getline(fields, part, ',');) f.push_back(part);
    ASSERT_GE(f.size(), 7u) << line;
    std::string keyword = f[0];
    for (char& c : keyword) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    uint16_t number = static_cast<uint16_t>(std::stoi(f[1]));
    uint16_t node = number;
    // An address follows from the lines before it. "Zone,2" gives 2:2/0 and sets both zone and
    // net, "Host,280" then gives 2:280/0, and ",1" after it gives 2:280/1. Zone and net must
    // therefore outlive each pass of the loop.
    if (keyword == "ZONE") zone = net = number, node = 0;
    if (keyword == "REGION" || keyword == "HOST") net = number, node = 0;
    if (keyword == "DOWN") continue;
    auto found = tx::FindV7Node("C:\\NL\\NODEX.NDX", zone, net, node, 0);
    ASSERT_TRUE(found.Found) << line;
    DecodedV7Record r = DecodeV7Record(dat, found.DataOffset);
    EXPECT_EQ(r.Zone, zone) << line;
    EXPECT_EQ(r.Net, net) << line;
    EXPECT_EQ(r.Node, node) << line;
    auto clean = [](std::string s) {
      for (char& c : s)
        if (c == '_') c = ' ';
      size_t b = s.find_first_not_of(' '), e = s.find_last_not_of(' ');
      return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
    };
    // Sysop names lose their dots and doubled blanks on the way.
    auto words = [](std::string s) {
      for (char& c : s)
        if (c == '_' || c == '.') c = ' ';
      std::istringstream w(s);
      std::string out, word;
      while (w >> word) out += (out.empty() ? "" : " ") + word;
      return out;
    };
    // Names are cut to 63 characters in the record. The cut comes after AsPacked, so it applies to
    // the text as it is stored.
    EXPECT_EQ(r.System, AsPacked(clean(f[2])).substr(0, 63)) << line;
    EXPECT_EQ(r.Location, AsPacked(clean(f[3])).substr(0, 63)) << line;
    EXPECT_EQ(r.Sysop, AsPacked(words(f[4]))) << line;
    // Pvt and Hold entries have no number in the index even where the list gives one, and a field
    // starting with a dash, such as -Unpublished-, counts as none.
    std::string phone = f[5].rfind("-", 0) == 0 || keyword == "PVT" || keyword == "HOLD" ? "" : f[5];
    EXPECT_EQ(r.Phone, phone) << line;
    ++checked;
  }
  // Guards the loop itself: without this count, lines skipped by mistake would go unnoticed.
  EXPECT_EQ(checked, 2687 - 106);
}

}  // namespace
}  // namespace txtest

namespace txtest {
namespace {

// The real list as a Linux tool leaves it: LF line ends.
TEST_F(CompileV7, AListWithLfLineEndsIsCompiledAndItsCrcReported) {
  std::string text = ReadTestData("real/NODELIST.122");
  std::string lf;
  for (char c : text)
    if (c != '\r') lf += c;
  AddList("NODELIST");
  // The list with CR and LF is compiled first, to have index files to compare with.
  WriteList("NODELIST.122", text);
  Compile();
  const std::string dat = dir_.ReadFile("NL/NODEX.DAT"), ndx = dir_.ReadFile("NL/NODEX.NDX");
  WriteList("NODELIST.122", lf);
  std::vector<std::string> log = Compile(true);
  EXPECT_EQ(ctx_.Counters.Included, 2687u - 106u) << log_.Text();
  EXPECT_TRUE(HasLineStarting(log, "1NODELIST.122, CRC fails #")) << "the list is not the one published";
  EXPECT_FALSE(HasLineStarting(log, "1NODELIST.122 (#")) << log_.Text();
  // The same entries in the same places.
  EXPECT_EQ(dir_.ReadFile("NL/NODEX.DAT"), dat);
  // Without the CRs the entries lie at other offsets in the list, so equal files also show that
  // the index does not depend on those positions.
  EXPECT_EQ(dir_.ReadFile("NL/NODEX.NDX"), ndx);
}

TEST_F(CompileV7, ALineLongerThanTheBufferIsAMalformedLineAndTheRunGoesOn) {
  AddList("NODELIST");
  std::string text = kSmallList;
  text.insert(text.find(",3,Third"), ",2," + std::string(40000, 'L') + ",Town,Op,-Unpublished-,300\r\n");
  WriteList("NODELIST.130", text);
  std::vector<std::string> log = Compile();
  EXPECT_TRUE(HasLine(log, "1NODELIST.130 (#5) Invalid line")) << log_.Text();
  // A single warning shows that the rest of the long line was not taken for further lines, each
  // with a message of its own.
  EXPECT_EQ(run_.WarningCount, 1);
  EXPECT_TRUE(tx::FindV7Node("C:\\NL\\NODEX.NDX", 2, 280, 3, 0).Found) << "the line after it is read";
  EXPECT_FALSE(tx::FindV7Node("C:\\NL\\NODEX.NDX", 2, 280, 2, 0).Found);
  // The log shows only the start of such a line.
  for (const auto& l : log) EXPECT_LE(l.size(), 300u);
}

TEST_F(CompileV7, AListThatCannotBeReadIsReportedAndTheOthersAreBuilt) {
  AddList("NODELIST");
  AddList("OTHER");
  WriteList("NODELIST.130", kSmallList);
  // A FIFO is never opened for reading (a reader would wait on it for ever).
  ASSERT_EQ(mkfifo(dir_.HostPath("NL/OTHER.130").c_str(), 0644), 0);
  std::vector<std::string> log = Compile();
  EXPECT_EQ(run_.ErrorCount, 1) << log_.Text();
  EXPECT_TRUE(HasLineStarting(log, "5V7 active for ")) << log_.Text();
  EXPECT_TRUE(tx::FindV7Node("C:\\NL\\NODEX.NDX", 2, 280, 3, 0).Found);
  // The included-lists file leaves the unread list out: the next run tries again.
  EXPECT_EQ(dir_.ReadFile("NL/INCLUDED.V7").find("OTHER"), std::string::npos);
  // Not forced, and no list has changed: the rebuild comes from OTHER being absent from
  // INCLUDED.V7.
  Compile();
  EXPECT_TRUE(HasLineStarting(log_.Lines(), "5V7 active for "));
}

}  // namespace
}  // namespace txtest
