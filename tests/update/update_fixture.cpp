/*
 * Builds a scratch tree and a configuration to run the update phase on, and offers helpers to
 * pack, list and inspect files there. The constructor works in a fixed order: directories,
 * archiver fields, paths and definition, run date, then the lists in GEN. The configuration holds
 * DOS paths, while the helpers take paths relative to the tree and have Host turn them into paths
 * that host programs can open. Update passes the inherited ctx_ to the phase and returns its
 * result.
 */
#include "tests/update/update_fixture.h"

#include <dirent.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "bench/nlgen/nlgen.h"
#include "common/dates.h"
#include "config/configfile.h"
#include "update/update_phase.h"

namespace txtest {
namespace {

// "ARCHIVER Z  ZIP  zip_-9jq  unzip_-ojqq" lines of the demo configuration.
void LoadArchiverBlock(tx::Configuration& cfg) {
  std::ifstream in(SourceDir() + "/demo/TARNIX.CFG");
  std::string line;
  int lines = 0;
  while (std::getline(in, line)) {
    if (line.rfind("ARCHIVER ", 0) != 0) continue;
    std::istringstream words(line);
    std::string keyword, id, ext, pack, unpack;
    words >> keyword >> id >> ext >> pack >> unpack;
    for (size_t i = 0; i < 9; ++i) {
      // Entries are matched by the extension already in the unpacking set, so the built-in fields
      // must be filled in before this runs.
      if (cfg.Archivers[tx::kOwnUnpack][i].Extension != ext) continue;
      for (auto [set, command] : {std::pair{tx::kOwnPack, pack}, std::pair{tx::kOwnUnpack, unpack}}) {
        // An underscore stands for a blank: "zip_-9jq" becomes program "zip" with arguments
        // "-9jq", and a command without one gets empty arguments.
        std::replace(command.begin(), command.end(), '_', ' ');
        size_t blank = command.find(' ');
        cfg.Archivers[set][i].Program = command.substr(0, blank);
        cfg.Archivers[set][i].Arguments = blank == std::string::npos ? "" : command.substr(blank + 1);
      }
      ++lines;
    }
  }
  if (lines == 0) ADD_FAILURE() << "demo/TARNIX.CFG holds no ARCHIVER lines";
}

}  // namespace

int32_t Key(int year, int month, int day) { return tx::DateToJulian(year, month, day); }

UpdateTest::UpdateTest() {
  for (const char* d : {"TX", "GEN", "FIDO/NODELIST", "FIDO/INBOUND", "FIDO/BBS", "FIDO/OLD", "FIDO/TMP"})
    scratch_.MakeDirs(d);
  tx::SetBuiltInArchiverFields(cfg_);
  LoadArchiverBlock(cfg_);
  cfg_.LstPath = "C:\\FIDO\\NODELIST\\";
  cfg_.Inbound = "C:\\FIDO\\INBOUND\\";
  cfg_.BbsPath = "C:\\FIDO\\BBS\\";
  cfg_.OldPath = "C:\\FIDO\\OLD\\";
  cfg_.TmpPath = "C:\\FIDO\\TMP\\";
  tx::NodelistDef def;
  def.DefName = "FidoNet";
  def.ListName = "NODELIST";
  def.DiffName = "NODEDIFF";
  def.UpdateFlags = 7;
  def.Options = 0x81;
  // 8 is also the number SignatureArchiver gives a file starting with PK 3 4, so packing and
  // recognition meet in the same table entry.
  def.ListArchiver = def.DiffArchiver = 8;
  def.KeepNode = 2;
  def.KeepDiff = 1;
  def.ListDescTemplate = "%NET nodelist for day %DAY (%Arc)";
  def.DiffDescTemplate = "%NET editfile for day %DAY (%Arc)";
  cfg_.NodelistTable.push_back(def);
  run_.HomeDir = "C:\\TX\\";
  SetToday(2014, 5, 16);

  Put("GEN/NODELIST.122", ReadTestData("real/NODELIST.122"));
  nlgen::WeekOptions week;
  week.Seed = 7;
  // The second week is built from the list the first one wrote, so the two calls can't change
  // places.
  nlgen::WeekResult first = nlgen::WriteNextWeek(Host("GEN/NODELIST.122"), week);
  week.Seed = 8;
  nlgen::WriteNextWeek(first.ListPath, week);
}

void UpdateTest::SetToday(int year, int month, int day) {
  run_.Today.Year = year;
  run_.Today.Month = month;
  run_.Today.Day = day;
  // Steps forward to the next day whose (key + 1) % 7 is 5, a Friday; a date that is a Friday
  // already stays as it is.
  int32_t key = tx::DateToJulian(year, month, day);
  while ((key + 1) % 7 != 5) ++key;
  run_.ReleaseDay = key;
}

std::vector<std::string> UpdateTest::Names(const std::string& relative) const {
  std::vector<std::string> names;
  if (DIR* d = opendir(Host(relative).c_str())) {
    while (dirent* e = readdir(d)) {
      std::string name = e->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    closedir(d);
  }
  // readdir gives no fixed order, so sorting lets tests compare whole vectors. A directory that
  // can't be opened yields an empty one.
  std::sort(names.begin(), names.end());
  return names;
}

void UpdateTest::HostRun(const std::vector<std::string>& argv, const std::string& relativeDir) const {
  RunResult r = RunProgram(argv, {}, {}, Host(relativeDir));
  ASSERT_EQ(r.ExitCode, 0) << argv[0] << ": " << r.Output;
}

void UpdateTest::Zip(const std::string& archive, const std::vector<std::string>& files) const {
  std::vector<std::string> argv = {"/usr/bin/zip", "-q", Host(archive)};
  argv.insert(argv.end(), files.begin(), files.end());
  HostRun(argv, "GEN");
}

void UpdateTest::Arj(const std::string& archive, const std::vector<std::string>& files) const {
  // arj packs under a fixed name and mv then gives the archive its requested one, whatever its
  // extension. The move also keeps the next call from adding to this archive.
  std::vector<std::string> argv = {"/usr/bin/arj", "a", "-y", "-e", Host("GEN/ARCHIVE.ARJ")};
  argv.insert(argv.end(), files.begin(), files.end());
  HostRun(argv, "GEN");
  HostRun({"/bin/mv", Host("GEN/ARCHIVE.ARJ"), Host(archive)}, "GEN");
}

int UpdateTest::Update() { return tx::RunUpdatePhase(ctx_); }

}  // namespace txtest
