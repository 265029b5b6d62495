// tarnix compiling the Version7 index on scratch trees, with mailers that are
// real processes and scripts.
#include <sys/file.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <ctime>
#include <tuple>

#include "bench/nlgen/nlgen.h"
#include "platform/paths.h"
#include "query/v7_reader.h"
#include "tests/e2e/tarnix_fixture.h"

namespace txtest {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Each test places a list in the tree first, then installs a configuration, then runs tarnix,
// since a run works only on what it finds on disk.
class TarnixCompile : public TarnixTree {
 protected:
  // The list name carries no extension: the same definition picks up NODELIST.122 in most tests
  // and NODELIST.005 in the large one.
  TestBin WithList(const std::string& listName = "NODELIST") const {
    TestBin bin = StandardBin();
    bin.Definitions.push_back({"FidoNet", listName, "", "", 0x81, 0, 7, 0});
    return bin;
  }
  void CopyRealList() const { dir_.WriteFile("FIDO/NODELIST/NODELIST.122", ReadTestData("real/NODELIST.122")); }
  // The body gets a shebang line and the file mode 0755, because the kernel runs a script directly
  // only with its execute bit set. The chmod has to follow the write, which creates the file.
  void Script(const std::string& relative, const std::string& body) const {
    dir_.WriteFile(relative, "#!/bin/sh\n" + body);
    chmod(dir_.HostPath(relative).c_str(), 0755);
  }
  // Position of a text in the log, npos when absent.
  size_t At(const std::string& text) const { return Log().find(text); }
};

TEST_F(TarnixCompile, CompileOnlyBuildsTheIndexAndASecondRunCompilesNothing) {
  CopyRealList();
  Install(WithList());
  RunResult r = Tarnix({"/D"});
  ASSERT_EQ(r.ExitCode, 0) << r.Output;
  EXPECT_THAT(r.Output, HasSubstr("V7 including NODELIST.122\n"));
  EXPECT_THAT(r.Output, HasSubstr("V7 active for "));
  EXPECT_THAT(r.Output, Not(HasSubstr("CRC fails")));
  for (const char* f : {"NODEX.NDX", "NODEX.DAT", "SYSOP.NDX", "INCLUDED.V7"})
    EXPECT_TRUE(dir_.Exists(std::string("FIDO/NODELIST/") + f)) << f;
  // rfind with start 0 can match only at the front, so this is a starts-with test. The stamp after
  // the space is left open.
  EXPECT_TRUE(dir_.ReadFile("FIDO/NODELIST/INCLUDED.V7").rfind("C:\\FIDO\\NODELIST\\NODELIST.122 ", 0) == 0);

  r = Tarnix({"/D"});
  ASSERT_EQ(r.ExitCode, 0);
  EXPECT_THAT(r.Output, Not(HasSubstr("V7 active for ")));
  r = Tarnix({"/V7"});  // an index switch forces that index
  EXPECT_THAT(r.Output, HasSubstr("V7 active for "));
}

TEST_F(TarnixCompile, CommandFilesPauseAndResumeTheMailer) {
  CopyRealList();
  TestBin bin = WithList();
  // Type 1 pauses the mailer through command files; type 2, used further down, goes through
  // Frontdoor semaphores.
  bin.Switches["MAILERTYPE"] = 1;
  Install(bin);
  // The scripts run under the host's /bin/sh, so they need the host path of the marks file. Both
  // append, which makes the file show the order of the calls and that each ran once.
  const std::string marks = dir_.HostPath("marks");
  Script("FIDO/NODELIST/MAILEROF.CMD", "echo off >> " + marks + "\n");
  Script("FIDO/NODELIST/MAILERON.CMD", "echo on >> " + marks + "\n");
  RunResult r = Tarnix({"/D"});
  ASSERT_EQ(r.ExitCode, 0) << r.Output;
  EXPECT_EQ(ReadHostFile(marks), "off\non\n");
  size_t off = At("Calling mailer: MAILEROF.CMD"), included = At("V7 including"), on = At("Calling mailer: MAILERON.CMD"),
         summary = At("No updates, no errors, no warnings");
  // npos is the largest size_t, so a missing MAILERON line would pass as later than the compile.
  // Both calls are therefore asserted before positions are compared.
  ASSERT_NE(off, std::string::npos) << Log();
  ASSERT_NE(on, std::string::npos) << Log();
  EXPECT_LT(off, included);
  EXPECT_LT(included, on);
  EXPECT_LT(on, summary) << "the mailer is resumed first of all exit procedures";
}

TEST_F(TarnixCompile, AMissingCommandFileSkipsTheIndex) {
  CopyRealList();
  TestBin bin = WithList();
  bin.Switches["MAILERTYPE"] = 1;
  Install(bin);
  // No script is placed in the tree, and PATH leads nowhere so that a command of that name on the
  // host cannot stand in.
  RunResult r = Tarnix({"/D"}, {"PATH=/nonexistent"});
  EXPECT_EQ(r.ExitCode, 0) << r.Output;
  EXPECT_THAT(r.Output, HasSubstr("Unable to find MAILEROF.CMD\n"));
  EXPECT_THAT(r.Output, Not(HasSubstr("V7 active for ")));
  EXPECT_FALSE(dir_.Exists("FIDO/NODELIST/NODEX.NDX"));
}

TEST_F(TarnixCompile, FrontdoorTasksAreWaitedForUntilTheyAreFrozen) {
  CopyRealList();
  TestBin bin = WithList();
  bin.Switches["MAILERTYPE"] = 2;
  Install(bin);
  // The mailer holds its own index files and runs task 3, which answers the
  // freeze two seconds later.
  std::vector<int> held;
  for (const char* f : {"USERLIST.FDX", "NODELIST.FDX", "PHONE.FDA", "PHONE.FDX"}) {
    dir_.WriteFile(std::string("FIDO/NODELIST/") + f, "index");
    int fd = open(dir_.HostPath(std::string("FIDO/NODELIST/") + f).c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    // A flock lasts until the last descriptor of its open file is closed, so the descriptors are
    // kept in held for the whole run.
    ASSERT_EQ(flock(fd, LOCK_SH), 0);
    held.push_back(fd);
  }
  dir_.WriteFile("FIDO/SEM/FDALIVE.3", "");
  std::string frozen = dir_.HostPath("FIDO/SEM/FDFROZEN.3");
  // The trailing & puts the subshell in the background, so system returns at once and the answer
  // appears while tarnix is already waiting.
  ASSERT_EQ(std::system(("(sleep 2; touch " + frozen + ") &").c_str()), 0);
  time_t start = time(nullptr);
  RunResult r = Tarnix({"/D"});
  time_t took = time(nullptr) - start;
  // Closed before the assertion below, which returns from the test when it fails and would leave
  // the locks in place.
  for (int fd : held) close(fd);
  ASSERT_EQ(r.ExitCode, 0) << r.Output;
  EXPECT_GE(took, 2) << "the pause waits for the frozen task";
  EXPECT_THAT(r.Output, HasSubstr("V7 active for "));
  // The freeze semaphores are gone at the end; the task's own file stays.
  for (const char* f : {"FDFREEZE.ALL", "FMFREEZE.ALL", "FDFREEZE.0"})
    EXPECT_FALSE(dir_.Exists(std::string("FIDO/SEM/") + f) || dir_.Exists(std::string("FIDO/SEM/") + [&] {
                   // Host names are case-sensitive, so a leftover fdfreeze.all would escape a
                   // search for FDFREEZE.ALL alone. The cast to unsigned char keeps the argument
                   // within the range tolower accepts.
                   std::string lower = f;
                   for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                   return lower;
                 }())) << f;
  EXPECT_TRUE(dir_.Exists("FIDO/SEM/FDFROZEN.3"));
}

TEST_F(TarnixCompile, AnIndexFileHeldByAnotherProcessIsReportedAndTheRunGoesOn) {
  CopyRealList();
  Install(WithList());
  // This first run creates NODEX.DAT, so that there is a file to lock.
  ASSERT_EQ(Tarnix({"/D"}).ExitCode, 0);
  int fd = open(dir_.HostPath("FIDO/NODELIST/NODEX.DAT").c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(flock(fd, LOCK_SH), 0);  // a mailer reading the index
  // The list is unchanged, so /D would find nothing to compile and never meet the lock; /V7 forces
  // the attempt.
  RunResult r = Tarnix({"/V7"});
  close(fd);
  EXPECT_EQ(r.ExitCode, 0);
  EXPECT_THAT(r.Output, HasSubstr("V7 index files are currently in use\n"));
  EXPECT_THAT(r.Output, HasSubstr("No updates, no errors, 1 warning\n"));
}

// Data offsets above 16 MB must stay right.
TEST_F(TarnixCompile, AListOfMoreThanSixteenMegabytes) {
  nlgen::NodelistOptions options;
  options.Entries = 330000;
  options.Seed = 3;
  const std::string listFile = "FIDO/NODELIST/NODELIST.005";
  nlgen::WriteNodelist(options, dir_.HostPath(listFile));
  Install(WithList());
  RunResult r = Tarnix({"/D"});
  ASSERT_EQ(r.ExitCode, 0) << r.Output;
  EXPECT_THAT(r.Output, Not(HasSubstr("CRC fails")));
  std::string dat = dir_.ReadFile("FIDO/NODELIST/NODEX.DAT");
  // 16u << 20 is 16777216, the first offset that needs more than 24 bits. The entry count is
  // chosen to get past it.
  ASSERT_GT(dat.size(), 16u << 20);

  // The last node lines of the list, walked to from the root.
  std::vector<std::string> lines = Lines(dir_.ReadFile(listFile));
  // Zone and net carry over from line to line. After "Zone,2" both are 2, "Host,280" changes the
  // net only, and ",5,Name" then gives 2:280/5. Lines with another keyword are not collected.
  uint16_t zone = 0, net = 0;
  int checked = 0;
  std::vector<std::tuple<uint16_t, uint16_t, uint16_t, std::string>> nodes;
  for (const auto& line : lines) {
    // Comments and the Ctrl-Z end mark hold no number field, and stoi would throw on them.
    if (line.empty() || line[0] == ';' || line[0] == '\x1A') continue;
    size_t c1 = line.find(','), c2 = line.find(',', c1 + 1), c3 = line.find(',', c2 + 1);
    std::string keyword = line.substr(0, c1);
    uint16_t number = static_cast<uint16_t>(std::stoi(line.substr(c1 + 1, c2 - c1 - 1)));
    if (keyword == "Zone") zone = net = number;
    if (keyword == "Region" || keyword == "Host") net = number;
    if (keyword.empty()) nodes.emplace_back(zone, net, number, line.substr(c2 + 1, c3 - c2 - 1));
  }
  ASSERT_GT(nodes.size(), 1000u);
  // The lookup runs in this process: map C: to the tree here too.
  setenv("TARNIX_DRIVE_C", dir_.Host().c_str(), 1);
  // The table is reloaded after each change of the variable, here and at the end, so that C:
  // follows it.
  plat::ReloadDriveTable();
  const std::string ndx = "C:\\FIDO\\NODELIST\\NODEX.NDX";
  // The last 200 nodes are taken because late list entries are the ones expected at high data
  // offsets. The size check above keeps the subtraction from wrapping.
  for (size_t i = nodes.size() - 200; i < nodes.size(); ++i) {
    auto [z, n, node, system] = nodes[i];
    auto found = tx::FindV7Node(ndx, z, n, node, 0);
    ASSERT_TRUE(found.Found) << z << ":" << n << "/" << node;
    // Keeps the two byte reads below inside the file.
    ASSERT_LT(found.DataOffset + 22, dat.size());
    // The node number is stored low byte first at offset 4: bytes 39 05 give 0x0539, node 1337.
    // Without the uint8_t casts a byte from 0x80 up would be sign-extended and spoil the other
    // half.
    EXPECT_EQ(static_cast<uint16_t>(static_cast<uint8_t>(dat[found.DataOffset + 4]) |
                                    static_cast<uint8_t>(dat[found.DataOffset + 5]) << 8),
              node);
    // Adds 1 for an entry past 16 MB, so the final check fails if the walk stayed below the limit.
    checked += found.DataOffset > (16u << 20);
  }
  unsetenv("TARNIX_DRIVE_C");
  plat::ReloadDriveTable();
  EXPECT_GT(checked, 0) << "the entries checked lie past 16 MB";
}

}  // namespace
}  // namespace txtest

namespace txtest {
namespace {

class TarnixHostileList : public TarnixTree {};

// A malformed line is copied into the log and onto a plain output; the bytes
// that would drive a terminal must arrive as visible text.
TEST_F(TarnixHostileList, EscapeSequencesOfAListReachTheLogAndPlainOutputAsText) {
  // The malformed line stands between two good ones, so the run still has a list to compile and
  // ends with 0.
  dir_.WriteFile("FIDO/NODELIST/NODELIST.122",
                 "Zone,2,Europe,Amsterdam,Jan_Jansen,31-20-1234,9600\r\n"
                 "X\x1b]0;TITLE\x07\x1b[2J\x1b[31m,1,2\r\n"
                 ",1,First,Utrecht,John_Smith,31-30-2222,9600\r\n");
  TestBin bin = StandardBin();
  bin.Definitions.push_back({"FidoNet", "NODELIST", "", "", 0x81, 0, 7, 0});
  Install(bin);
  RunResult r = Tarnix({"/D"});
  ASSERT_EQ(r.ExitCode, 0) << r.Output;
  for (const std::string& text : {r.Output, Log()}) {
    // A control byte is shown as a caret and the character 0x40 above it: 0x1b becomes ^[ and 0x07
    // becomes ^G. The sequence ESC [2J therefore reads ^[[2J.
    EXPECT_THAT(text, HasSubstr("X^[]0;TITLE^G^[[2J^[[31m,1,2")) << text;
    EXPECT_EQ(text.find('\x1b'), std::string::npos);
    EXPECT_EQ(text.find('\x07'), std::string::npos);
  }
}

}  // namespace
}  // namespace txtest
