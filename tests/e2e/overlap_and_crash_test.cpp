// Runs that overlap, share a temporary directory, are killed or meet a full
// disk: the index is the old one or the new one, whole, never a part or none.
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bench/nlgen/nlgen.h"
#include "query/v7_reader.h"
#include "tests/e2e/tarnix_fixture.h"

namespace txtest {
namespace {

// A program of the host along PATH, or empty.
std::string HostProgram(const std::string& name) {
  const char* path = getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  for (size_t start = 0; start <= dirs.size();) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    std::string candidate = dirs.substr(start, end - start) + "/" + name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return {};
}

using ::testing::HasSubstr;

const char* const kIndexFiles[] = {"NODEX.DAT", "NODEX.NDX", "SYSOP.NDX", "FIDOUSER.LST", "INCLUDED.V7"};

class TarnixOverlap : public TarnixTree {
 protected:
  // A generated list of n entries as NODELIST.<day> of the tree.
  void GenerateList(uint64_t entries, uint64_t seed = 7) const {
    nlgen::NodelistOptions options;
    options.Entries = entries;
    options.Seed = seed;
    options.ListDate = nlgen::Date{2024, 1, 5};
    nlgen::WriteNodelist(options, dir_.HostPath("FIDO/NODELIST/NODELIST.005"));
  }
  TestBin Bin(bool withLock = true) const {
    TestBin bin = StandardBin();
    if (!withLock) bin.Paths.erase("SEMPATH");
    bin.Switches["SYSOPNDX"] = 1;
    bin.Switches["FIDOUSER"] = 1;
    bin.Definitions.push_back({"FidoNet", "NODELIST", "", "", 0x81, 0, 7, 0});
    return bin;
  }
  std::map<std::string, std::string> IndexFiles() const {
    std::map<std::string, std::string> files;
    for (const char* name : kIndexFiles)
      if (dir_.Exists(std::string("FIDO/NODELIST/") + name)) files[name] = dir_.ReadFile(std::string("FIDO/NODELIST/") + name);
    return files;
  }
  // Nothing of a run may stay behind: no temporary beside the index, no work
  // directory in TMP.
  void ExpectNoLeftovers() const {
    for (const std::string& name : dir_.Entries("FIDO/NODELIST")) EXPECT_EQ(name.find(".$$$"), std::string::npos) << name;
    EXPECT_TRUE(dir_.Entries("FIDO/TMP").empty());
  }
};

// A second tree of its own, run beside the test's.
class SecondTree : public TarnixTree {
 public:
  void TestBody() override {}
  const ScratchDir& Dir() const { return dir_; }
  void Put(const TestBin& bin) const { Install(bin); }
  StartedProgram Start(const std::vector<std::string>& args) const { return StartTarnix(args); }
};

// A second tarnix, refused because the first holds the instance lock, must
// leave the first one's work alone.
TEST_F(TarnixOverlap, ARefusedSecondRunLeavesTheFirstOnesWorkAlone) {
  GenerateList(300000);
  Install(Bin());
  StartedProgram first = StartTarnix({"/F"});
  // The first run is at work once its work directory exists.
  for (int i = 0; i < 200 && dir_.Entries("FIDO/TMP").empty(); ++i) usleep(20000);
  ASSERT_FALSE(dir_.Entries("FIDO/TMP").empty()) << "the first run did not start";
  RunResult second = Tarnix({});
  EXPECT_EQ(second.ExitCode, 120) << second.Output;
  RunResult done = FinishProgram(first);
  EXPECT_EQ(done.ExitCode, 0) << done.Output;
  EXPECT_THAT(done.Output, HasSubstr("No updates, no errors, no warnings"));
  for (const char* name : kIndexFiles) EXPECT_TRUE(dir_.Exists(std::string("FIDO/NODELIST/") + name)) << name;
  ExpectNoLeftovers();
  // The index is the one a run alone builds.
  const auto overlapped = IndexFiles();
  ASSERT_EQ(Tarnix({"/F"}).ExitCode, 0);
  for (const auto& [name, text] : IndexFiles()) {
    if (name == "INCLUDED.V7") continue;
    EXPECT_TRUE(text == overlapped.at(name)) << name;
  }
}

// Two trees whose runs share one temporary directory (TMP of the host, as
// without TMPPATH) each build their own index whole.
TEST_F(TarnixOverlap, TwoTreesSharingATemporaryDirectoryEachBuildTheirOwnIndex) {
  const std::string shared = dir_.HostPath("SHARED");
  dir_.MakeDirs("SHARED");
  const std::string sharedDos = "D:" + shared;  // D: is the host root
  std::string dosPath;
  for (char c : sharedDos) dosPath += c == '/' ? '\\' : c;

  // The same list compiled alone gives the reference.
  GenerateList(200000, 11);
  TestBin bin = Bin(false);
  bin.Paths["TMPPATH"] = dosPath;
  Install(bin);
  ASSERT_EQ(Tarnix({"/F"}).ExitCode, 0);
  const auto reference = IndexFiles();

  SecondTree otherTree;
  otherTree.Dir().WriteFile("FIDO/NODELIST/NODELIST.005", dir_.ReadFile("FIDO/NODELIST/NODELIST.005"));
  otherTree.Put(bin);

  for (int trial = 0; trial < 3; ++trial) {
    StartedProgram a = StartTarnix({"/F"});
    usleep(50000);
    StartedProgram b = otherTree.Start({"/F"});
    RunResult ra = FinishProgram(a), rb = FinishProgram(b);
    EXPECT_EQ(ra.ExitCode, 0) << ra.Output;
    EXPECT_EQ(rb.ExitCode, 0) << rb.Output;
    for (const char* name : kIndexFiles) {
      if (std::string(name) == "INCLUDED.V7") continue;  // names the tree's own list
      EXPECT_EQ(dir_.ReadFile(std::string("FIDO/NODELIST/") + name), reference.at(name)) << name << " trial " << trial;
      EXPECT_EQ(otherTree.Dir().ReadFile(std::string("FIDO/NODELIST/") + name), reference.at(name)) << name;
    }
  }
  EXPECT_TRUE(dir_.Entries("SHARED").empty()) << "each run removes its own work directory";
}

// Killed at any rename, delete or truncation of a compile, a run leaves the
// old index whole; the next run builds the new one.
TEST_F(TarnixOverlap, AKillAtAnyFileChangeLeavesTheOldIndexOrTheNewOne) {
  const std::string strace = HostProgram("strace");
  if (strace.empty()) FAIL() << "strace is not installed";
  GenerateList(3000, 1);
  Install(Bin(false));
  ASSERT_EQ(Tarnix({"/F"}).ExitCode, 0);
  const auto oldIndex = IndexFiles();
  GenerateList(3000, 2);  // next week's list: another index, a later stamp
  const std::string listPath = dir_.HostPath("FIDO/NODELIST/NODELIST.005");
  std::filesystem::last_write_time(listPath, std::filesystem::last_write_time(listPath) + std::chrono::minutes(5));
  ASSERT_EQ(Tarnix({"/F"}).ExitCode, 0);
  const auto newIndex = IndexFiles();
  auto restoreOld = [&] {
    for (const auto& [name, text] : oldIndex) dir_.WriteFile(std::string("FIDO/NODELIST/") + name, text);
  };
  restoreOld();
  const std::string program = dir_.HostPath("TX/tarnix");
  int killed = 0;
  for (int n = 1; n < 200; ++n) {
    std::vector<std::string> argv = {strace, "-f", "-o", "/dev/null", "-e",
                                     "inject=rename,renameat,renameat2,unlink,unlinkat,ftruncate:signal=KILL:when=" +
                                         std::to_string(n),
                                     program, "/F"};
    // The leak check of a sanitizer build cannot run under a tracer.
    RunResult r = RunProgram(argv, Environment({"ASAN_OPTIONS=detect_leaks=0"}), {}, dir_.Host());
    const auto now = IndexFiles();
    if (r.ExitCode == 0 && r.Output.find("No updates") != std::string::npos) {
      // The n-th such call never came: the run went through.
      EXPECT_GT(killed, 3) << "the kills reached too few calls";
      break;
    }
    ASSERT_EQ(r.ExitCode, 128 + SIGKILL) << "kill " << n << ": " << r.Output;
    ++killed;
    // Every file is the old one or the new one, whole; the included-lists
    // file is new only once every other file is.
    bool allNew = true;
    for (const auto& [name, text] : oldIndex) {
      ASSERT_TRUE(now.count(name)) << "kill " << n << ": " << name << " is gone";
      const bool isOld = now.at(name) == text, isNew = now.at(name) == newIndex.at(name);
      EXPECT_TRUE(isOld || isNew) << "kill " << n << ": " << name << " is neither";
      if (name != "INCLUDED.V7" && !isNew) allNew = false;
    }
    if (!allNew) {
      EXPECT_TRUE(now.at("INCLUDED.V7") == oldIndex.at("INCLUDED.V7")) << "kill " << n;
    }
    // The next run finishes the job: the new index, nothing left behind.
    RunResult next = Tarnix({});
    EXPECT_EQ(next.ExitCode, 0) << "after kill " << n << "\n" << next.Output;
    for (const auto& [name, text] : IndexFiles())
      EXPECT_TRUE(text == newIndex.at(name)) << "after kill " << n << ": " << name << " is not the new one\n" << next.Output;
    ExpectNoLeftovers();
    restoreOld();
  }
  EXPECT_GT(killed, 3);
  RecordProperty("kills", killed);
}

// A full disk while the index is written: the run ends with the write error
// and the old index stays; nothing of the new one is left.
TEST_F(TarnixOverlap, AFullDiskLeavesTheOldIndex) {
  GenerateList(3000, 1);
  Install(Bin(false));
  ASSERT_EQ(Tarnix({"/F"}).ExitCode, 0);
  const auto oldIndex = IndexFiles();
  GenerateList(40000, 3);  // a larger index than there is room for

  // A small file system where one can be mounted; a file-size limit (with
  // SIGXFSZ ignored, so that a write fails as on a full disk) where not.
  const std::string index = dir_.HostPath("FIDO/NODELIST");
  const std::string list = dir_.ReadFile("FIDO/NODELIST/NODELIST.005");
  bool mounted = false;
  // TX_TEST_NO_MOUNT takes the file-size limit even where a mount would work.
  if (geteuid() == 0 && getenv("TX_TEST_NO_MOUNT") == nullptr) {
    const std::string saved = dir_.HostPath("SAVED");
    std::filesystem::rename(index, saved);
    std::filesystem::create_directory(index);
    mounted = mount("tmpfs", index.c_str(), "tmpfs", 0, "size=1m") == 0;
    if (mounted) {
      for (const auto& entry : std::filesystem::directory_iterator(saved))
        if (entry.path().filename() != "NODELIST.005")
          std::filesystem::copy_file(entry.path(), index + "/" + entry.path().filename().string());
      // The list itself stays outside the small disk: a definition's own directory.
      dir_.MakeDirs("LISTS");
      dir_.WriteFile("LISTS/NODELIST.005", list);
      TestBin bin = Bin(false);
      bin.Definitions[0] = {"FidoNet", "NODELIST", "", "", 0x81, 0, 7, 0};
      bin.Definitions[0].OwnLstPath = "C:\\LISTS\\";
      Install(bin);
    } else {
      std::filesystem::remove(index);
      std::filesystem::rename(saved, index);
    }
  }
  struct Unmount {
    std::string path;
    bool active;
    ~Unmount() {
      if (active) umount(path.c_str());
    }
  } unmount{index, mounted};
  RunResult r;
  if (mounted) {
    r = Tarnix({"/F"});
  } else {
    std::vector<std::string> argv = {"/bin/sh", "-c", "trap '' XFSZ; ulimit -f 600; exec \"$0\" /F",
                                     dir_.HostPath("TX/tarnix")};
    r = RunProgram(argv, Environment(), {}, dir_.Host());
  }
  EXPECT_EQ(r.ExitCode, 101) << r.Output;
  EXPECT_THAT(r.Output, HasSubstr("Disk write error"));
  const auto now = IndexFiles();
  for (const auto& [name, text] : oldIndex) {
    ASSERT_TRUE(now.count(name)) << name;
    EXPECT_EQ(now.at(name), text) << name;
  }
  for (const std::string& name : dir_.Entries("FIDO/NODELIST")) EXPECT_EQ(name.find(".$$$"), std::string::npos) << name;
}

}  // namespace
}  // namespace txtest
