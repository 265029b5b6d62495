/*
 * Builds a scratch tree in which whole update runs can be repeated on a chosen date. The
 * constructor fills GEN with a real list and two generated weeks after it. Configure writes the
 * text configuration and has nlsetup turn it into what tarnix reads, so it comes before Update or
 * KilledUpdate. Both of these start tarnix with the pinned clock from Environment, while Zip and
 * Arj pack files of GEN to any place in the tree.
 */
#include "tests/e2e/update_fixture.h"

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "bench/nlgen/nlgen.h"

namespace txtest {
namespace {

constexpr char kFakeTime[] = "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1";

// The ARCHIVER lines of the demo configuration, which the tests hold to.
std::string ArchiverBlock() {
  std::ifstream in(SourceDir() + "/demo/TARNIX.CFG");
  std::string block, line;
  // Only lines with ARCHIVER in capitals at the very start and a space after it are taken; an
  // indented line is passed over.
  while (std::getline(in, line))
    if (line.rfind("ARCHIVER ", 0) == 0) block += line + "\n";
  if (block.empty()) ADD_FAILURE() << "demo/TARNIX.CFG holds no ARCHIVER lines";
  return block;
}

}  // namespace

UpdateTree::UpdateTree() {
  LinkProgram("nlsetup");
  LinkProgram("nlsetup.lng");
  dir_.MakeDirs("GEN");
  dir_.WriteFile("GEN/NODELIST.122", ReadTestData("real/NODELIST.122"));
  nlgen::WeekOptions week;
  week.Seed = 7;
  nlgen::WeekResult first = nlgen::WriteNextWeek(dir_.HostPath("GEN/NODELIST.122"), week);
  week.Seed = 8;
  // The second week grows out of the first one's list, so NODEDIFF.136 applies to NODELIST.129 and
  // not to NODELIST.122.
  nlgen::WriteNextWeek(first.ListPath, week);
  // The loader only warns about a preload it cannot find and runs the program on the real clock,
  // so the gap is reported here.
  if (access(kFakeTime, R_OK) != 0) ADD_FAILURE() << "libfaketime is missing: " << kFakeTime;
}

void UpdateTree::Configure(const std::string& extra) const {
  dir_.WriteFile("TX/TARNIX.CFG",
                 "LSTPATH C:\\FIDO\\NODELIST\n"
                 "INBOUND C:\\FIDO\\INBOUND\n"
                 "OLDPATH C:\\FIDO\\OLD\n"
                 "BBSPATH C:\\FIDO\\BBS\n"
                 "SEMPATH C:\\FIDO\\SEM\n"
                 "TMPPATH C:\\FIDO\\TMP\n"
                 "LOGFILE C:\\FIDO\\TARNIX.LOG\n"
                 "LOGLEVEL 5\n" +
                     ArchiverBlock() + extra);
  // The base class's environment is named in full because the overload here hides it and wants a
  // date.
  RunResult r = RunProgram({dir_.HostPath("TX/nlsetup"), "-CONFIG"}, TarnixTree::Environment(), {}, dir_.Host());
  ASSERT_EQ(r.ExitCode, 0) << r.Output;
  ASSERT_EQ(r.Output.find("-Type mismatch"), std::string::npos) << r.Output;
  ASSERT_EQ(r.Output.find("-Invalid syntax"), std::string::npos) << r.Output;
}

void UpdateTree::Host(const std::vector<std::string>& argv, const std::string& relativeDir) const {
  RunResult r = RunProgram(argv, {}, {}, dir_.HostPath(relativeDir));
  ASSERT_EQ(r.ExitCode, 0) << argv[0] << ": " << r.Output;
}

void UpdateTree::Zip(const std::string& archive, const std::vector<std::string>& files) const {
  std::vector<std::string> argv = {"/usr/bin/zip", "-q", dir_.HostPath(archive)};
  argv.insert(argv.end(), files.begin(), files.end());
  Host(argv, "GEN");
}

void UpdateTree::Arj(const std::string& archive, const std::vector<std::string>& files) const {
  // arj names its archive .ARJ unless it is told the name is complete.
  std::vector<std::string> argv = {"/usr/bin/arj", "a", "-y", "-e", dir_.HostPath("GEN/ARCHIVE.ARJ")};
  argv.insert(argv.end(), files.begin(), files.end());
  Host(argv, "GEN");
  // Moving the archive away also frees the fixed name; arj would otherwise add the next call's
  // files to the old archive.
  Host({"/bin/mv", dir_.HostPath("GEN/ARCHIVE.ARJ"), dir_.HostPath(archive)}, "GEN");
}

std::vector<std::string> UpdateTree::Environment(const std::string& date, const std::vector<std::string>& extra) const {
  // The @ lets the clock start at the date and run on, and NO_FAKE_STAT keeps file times real.
  // Without the ASAN option a sanitizer build refuses to start behind another preloaded library.
  std::vector<std::string> env = {"LD_PRELOAD=" + std::string(kFakeTime), "FAKETIME=@" + date, "NO_FAKE_STAT=1",
                                  "ASAN_OPTIONS=verify_asan_link_order=0"};
  env.insert(env.end(), extra.begin(), extra.end());
  return TarnixTree::Environment(env);
}

RunResult UpdateTree::Update(const std::vector<std::string>& args, const std::string& date,
                             const std::vector<std::string>& extra) const {
  std::vector<std::string> argv = {dir_.HostPath("TX/tarnix")};
  argv.insert(argv.end(), args.begin(), args.end());
  return RunProgram(argv, Environment(date, extra), {}, dir_.Host());
}

bool UpdateTree::KilledUpdate(const char* call, int n, const std::string& date,
                              const std::vector<std::string>& extra) const {
  const std::string trace = dir_.HostPath("STRACE.TXT");
  // With -f strace follows child processes and counts calls for each one separately.
  std::vector<std::string> argv = {"/usr/bin/strace", "-f", "-qq", "-o", trace, "-e", std::string("trace=") + call,
                                   "-e", std::string("inject=") + call + ":signal=KILL:when=" + std::to_string(n),
                                   dir_.HostPath("TX/tarnix"), "/U"};
  RunProgram(argv, Environment(date, extra), {}, dir_.Host());
  const std::string text = dir_.Exists("STRACE.TXT") ? dir_.ReadFile("STRACE.TXT") : "";
  // The trace decides, not the exit code, since tarnix may end by itself when the kill hits an
  // archiver.
  return text.find("killed by SIGKILL") != std::string::npos;
}

std::vector<std::string> UpdateTree::DirNames(const std::string& relative) const {
  std::vector<std::string> names;
  // A directory that cannot be opened gives the same empty list as an empty one.
  if (DIR* d = opendir(dir_.HostPath(relative).c_str())) {
    while (dirent* e = readdir(d)) {
      std::string name = e->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    closedir(d);
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace txtest
