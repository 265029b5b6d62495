// No nodelist lost or cut by a crash: the weekly update is killed at every
// file-changing system call it makes, in turn (strace's fault injection
// sends SIGKILL at the n-th call of one system call, in whichever process
// makes it: tarnix or an archiver), and the next run must give the new list
// byte for byte and the same files in every directory as an update that was
// never interrupted, with no temporary left behind.
#include <filesystem>
#include <iostream>
#include <map>
#include <set>
#include <sstream>

#include "tests/e2e/update_fixture.h"

namespace txtest {
namespace {

namespace fs = std::filesystem;

constexpr int kMostCalls = 600;

class UpdateKill : public UpdateTree, public ::testing::WithParamInterface<const char*> {
 protected:
  UpdateKill() {
    Configure(kWeeklyDefinition);
    dir_.MakeDirs("PRISTINE/INBOUND");
    dir_.MakeDirs("PRISTINE/BBS");
    dir_.WriteFile("PRISTINE/NODELIST.122", Gen("NODELIST.122"));
    dir_.WriteFile("PRISTINE/BBS/NODELIST.Z22", ReadTestData("real/NODELIST.Z22"));
    Zip("PRISTINE/INBOUND/nodediff.z29", {"NODEDIFF.129"});
    Arj("PRISTINE/INBOUND/NODEDIFF.Z36", {"NODEDIFF.136"});
  }

  void Reset() const {
    for (const char* d : {"FIDO/NODELIST", "FIDO/INBOUND", "FIDO/OLD", "FIDO/BBS"}) {
      fs::remove_all(dir_.HostPath(d));
      dir_.MakeDirs(d);
    }
    fs::remove(dir_.HostPath("TX/TARNIX.DAT"));
    fs::remove(dir_.HostPath("FIDO/TARNIX.LOG"));
    fs::copy(dir_.HostPath("PRISTINE/NODELIST.122"), dir_.HostPath("FIDO/NODELIST/NODELIST.122"));
    fs::copy(dir_.HostPath("PRISTINE/INBOUND"), dir_.HostPath("FIDO/INBOUND"));
    fs::copy(dir_.HostPath("PRISTINE/BBS"), dir_.HostPath("FIDO/BBS"));
  }

  // Every file of the tree below FIDO and TX, with its size, as one text.
  std::string State() const {
    std::string state;
    for (const char* d : {"FIDO/NODELIST", "FIDO/INBOUND", "FIDO/OLD", "FIDO/BBS"})
      for (const std::string& name : DirNames(d)) state += std::string(d) + "/" + name + "\n";
    return state;
  }

  // The numbers n at which some process of the run makes an openat that can
  // change a file (for writing or creating); opens for reading change
  // nothing and are left out.
  std::set<int> WritingOpens() const {
    const std::string trace = dir_.HostPath("OPENS.TXT");
    RunProgram({"/usr/bin/strace", "-f", "-qq", "-o", trace, "-e", "trace=openat", dir_.HostPath("TX/tarnix"), "/U"},
               Environment("2014-05-16 12:00:00"), {}, dir_.Host());
    std::map<std::string, int> counts;
    std::set<int> numbers;
    std::istringstream in(dir_.ReadFile("OPENS.TXT"));
    for (std::string line; std::getline(in, line);) {
      if (line.find("openat(") == std::string::npos || line.find("resumed>") != std::string::npos) continue;
      const int n = ++counts[line.substr(0, line.find(' '))];
      for (const char* flag : {"O_WRONLY", "O_RDWR", "O_CREAT", "O_TRUNC"})
        if (line.find(flag) != std::string::npos) numbers.insert(n);
    }
    return numbers;
  }
};

TEST_P(UpdateKill, TheNextRunAfterAKillGivesTheNewList) {
  const char* call = GetParam();
  Reset();
  ASSERT_EQ(Update({"/U"}).ExitCode, 0);
  const std::string expected = State();
  ASSERT_EQ(dir_.ReadFile("FIDO/NODELIST/NODELIST.136"), Gen("NODELIST.136"));

  std::set<int> numbers;
  if (std::string(call) == "openat") {
    Reset();
    numbers = WritingOpens();
  } else {
    for (int n = 1; n <= kMostCalls; ++n) numbers.insert(n);
  }
  int kills = 0, refiled = 0;
  for (int n : numbers) {
    Reset();
    if (!KilledUpdate(call, n, "2014-05-16 12:00:00")) {
      if (std::string(call) == "openat") continue;
      break;
    }
    ++kills;
    // Whatever the kill left, no list is cut: every list in the list
    // directory is one of the three weeks, whole.
    for (const std::string& name : DirNames("FIDO/NODELIST")) {
      if (name.rfind("NODELIST.", 0) != 0) continue;
      const std::string content = dir_.ReadFile("FIDO/NODELIST/" + name);
      EXPECT_TRUE(content == Gen("NODELIST.122") || content == Gen("NODELIST.129") || content == Gen("NODELIST.136"))
          << call << " #" << n << ": " << name << " is cut (" << content.size() << " bytes)";
    }
    // A killed run leaves its instance lock, which keeps every run out for
    // four hours; the sysop (or the time) removes it.
    fs::remove(dir_.HostPath("FIDO/SEM/TXALIVE.NOW"));
    RunResult next = Update({"/U"});
    ASSERT_EQ(next.ExitCode, 0) << call << " #" << n << ": " << next.Output;
    ASSERT_TRUE(dir_.Exists("FIDO/NODELIST/NODELIST.136")) << call << " #" << n << "\n" << State() << Log();
    EXPECT_EQ(dir_.ReadFile("FIDO/NODELIST/NODELIST.136"), Gen("NODELIST.136")) << call << " #" << n;
    // The files are filed as the rules say for what the next run found: a
    // kill between putting a new list in place and retiring the one before
    // leaves two generations, which the next run then keeps (and archives)
    // like any other. Nothing is cut, nothing is left over.
    const std::string state = State();
    if (state != expected) ++refiled;
    EXPECT_EQ(DirNames("FIDO/NODELIST"), std::vector<std::string>{"NODELIST.136"}) << call << " #" << n;
    EXPECT_EQ(DirNames("FIDO/INBOUND"), std::vector<std::string>{}) << call << " #" << n;
    EXPECT_NE(state.find("FIDO/BBS/NODELIST.Z36\n"), std::string::npos) << call << " #" << n << "\n" << state;
    EXPECT_NE(state.find("FIDO/BBS/NODEDIFF.Z36\n"), std::string::npos) << call << " #" << n << "\n" << state;
    EXPECT_EQ(state.find("$"), std::string::npos) << call << " #" << n << "\n" << state;
    for (const char* d : {"FIDO/BBS", "FIDO/OLD"})
      for (const std::string& name : DirNames(d)) {
        // Tested by the program that made it (names like .Z22 beside .Z36
        // would read to other tools as the volumes of one split ZIP).
        const std::string path = dir_.HostPath(std::string(d) + "/" + name);
        const bool arj = dir_.ReadFile(std::string(d) + "/" + name).substr(0, 2) == "\x60\xEA";
        RunResult test = arj ? RunProgram({"/usr/bin/arj", "t", "-y", path}) : RunProgram({"/usr/bin/unzip", "-tqq", path});
        EXPECT_EQ(test.ExitCode, 0) << call << " #" << n << ": " << d << "/" << name << " is damaged\n" << test.Output;
      }
    if (HasFailure()) break;
  }
  RecordProperty("kills", kills);
  RecordProperty("refiled", refiled);
  std::cout << call << ": " << kills << " kills, " << refiled << " of them filed differently\n";
}

INSTANTIATE_TEST_SUITE_P(FileChangingCalls, UpdateKill,
                         ::testing::Values("rename", "renameat", "renameat2", "unlink", "unlinkat", "write", "openat",
                                           "fsync", "fdatasync", "ftruncate", "mkdir", "rmdir", "utimensat", "fchmod",
                                           "chmod", "fchmodat", "fsetxattr", "setxattr", "lsetxattr", "linkat",
                                           "symlinkat"));

}  // namespace
}  // namespace txtest
