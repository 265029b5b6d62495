// No file list lost or cut by a crash: the weekly update with every kind of
// file list is killed at every rename, unlink and truncation it makes, in
// turn (strace's fault injection), and each list must then hold its old
// content or its new one, whole; the Remote Access area must read back as
// one, old or new, or (killed between the replacements of its files) be left
// with the temporaries from which the next run completes it; and the next
// run must finish.
#include <filesystem>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "tests/e2e/fileareas_fixture.h"

namespace txtest {
namespace {

constexpr int kMostCalls = 400;

// The file lists of the tree, by relative path.
const char* const kLists[] = {"FIDO/BBS/FILES.BBS", "FIDO/BBS/DESCRIPT.ION", "FIDO/OLD/FILES.BBS",
                              "FIDO/OLD/DESCRIPT.ION", "FIDO/NODELIST/FILES.BBS", "FIDO/NODELIST/DESCRIPT.ION",
                              "FIDO/MAGIC.LST", "FIDO/PORTAL/PORTAL.OKF"};
const char* const kArea[] = {"RA/FDB/HDR/FDB7.HDR", "RA/FDB/TXT/FDB7.TXT", "RA/FDB/IDX/FDB7.IDX"};


class FileAreaKill : public FileAreaTree, public ::testing::WithParamInterface<const char*> {
 protected:
  void Reset() const {
    WriteLists();
    WriteRemoteAccess();
    std::filesystem::remove(dir_.HostPath("FIDO/TARNIX.LOG"));
  }

  // Each list's content, "" for none.
  std::map<std::string, std::string> Contents() const {
    std::map<std::string, std::string> contents;
    for (const char* list : kLists) contents[list] = dir_.Exists(list) ? dir_.ReadFile(list) : "";
    return contents;
  }

  // The names of the area's header records, in order.
  std::vector<std::string> AreaNames() const {
    std::vector<std::string> names;
    for (const std::string& h : Records(dir_.ReadFile(kArea[0]), 194)) names.push_back(ParseHeader(h).Name);
    return names;
  }

  // A replacement of the area's files that was cut short: the text file is
  // new and the new header file still waits beside the old one (or the
  // headers are new and the index waits). A rewrite cut short before its
  // replacement leaves all its temporaries beside old files that still
  // belong together.
  bool AreaPending() const {
    const bool hdr = dir_.Exists("RA/FDB/HDR/FDB7.HD$"), txt = dir_.Exists("RA/FDB/TXT/FDB7.TX$");
    return (hdr && !txt) || (!hdr && !txt && dir_.Exists("RA/FDB/IDX/FDB7.IX$"));
  }

  // Whether the area's files belong together: whole header records, an
  // index record for each with its name and text offset, and every offset
  // at a zero-terminated text of the text file.
  std::string AreaFault() const {
    const std::string hdr = dir_.ReadFile(kArea[0]), txt = dir_.ReadFile(kArea[1]), idx = dir_.ReadFile(kArea[2]);
    if (hdr.size() % 194 != 0) return "a header record is cut";
    const std::vector<std::string> headers = Records(hdr, 194), index = Records(idx, 41);
    if (idx.size() != headers.size() * 41) return "the index does not match the headers";
    for (size_t i = 0; i < headers.size(); ++i) {
      if (PrefixedText(index[i], 0) != ParseHeader(headers[i]).Name)
        return "index record " + std::to_string(i) + " names another file";
      const auto offset = static_cast<uint32_t>(ParseHeader(headers[i]).TextOffset);
      if (static_cast<uint32_t>(ParseIndex(index[i]).TextOffset) != offset)
        return "index record " + std::to_string(i) + " points elsewhere";
      if (offset != 0xFFFFFFFFu && (offset >= txt.size() || txt.find('\0', offset) == std::string::npos))
        return "the text of record " + std::to_string(i) + " is not in the text file";
    }
    return "";
  }
};

TEST_P(FileAreaKill, EveryListIsOldOrNewAndTheNextRunFinishes) {
  const char* call = GetParam();
  Reset();
  const std::map<std::string, std::string> before = Contents();
  RunResult whole = Run({"/U"});
  ASSERT_EQ(whole.ExitCode, 0) << whole.Output << Log();
  const std::map<std::string, std::string> after = Contents();
  ASSERT_NE(after.at("FIDO/BBS/FILES.BBS"), before.at("FIDO/BBS/FILES.BBS"));
  const std::vector<std::string> oldNames = {"NODELIST.Z15", "NODELIST.Z22", "README.TXT"};
  const std::vector<std::string> newNames = {"NODELIST.Z22", "README.TXT", "NODEDIFF.Z29", "NODELIST.Z29"};
  ASSERT_EQ(AreaNames(), newNames);
  ASSERT_EQ(AreaFault(), "");

  int kills = 0, completed = 0;
  for (int n = 1; n <= kMostCalls; ++n) {
    Reset();
    if (!KilledUpdate(call, n, kFileAreasDate, {"RA=C:\\RA"})) break;
    ++kills;
    // A list that did not exist may have been made empty before it was written.
    for (const auto& [path, content] : Contents()) {
      const bool old = content == before.at(path) || (before.at(path).empty() && content.empty());
      EXPECT_TRUE(old || content == after.at(path))
          << call << " #" << n << ": " << path << " is neither old nor new:\n" << content;
    }
    const bool pending = AreaPending();
    if (!pending) {
      EXPECT_EQ(AreaFault(), "") << call << " #" << n;
    }
    EXPECT_TRUE(AreaNames() == oldNames || AreaNames() == newNames) << call << " #" << n;

    // The killed run's instance lock keeps every run out for four hours.
    std::filesystem::remove(dir_.HostPath("FIDO/SEM/TXALIVE.NOW"));
    RunResult next = Run({"/U"});
    ASSERT_EQ(next.ExitCode, 0) << call << " #" << n << ": " << next.Output << Log();
    EXPECT_EQ(AreaFault(), "") << call << " #" << n << " after the next run";
    EXPECT_FALSE(AreaPending()) << call << " #" << n << " after the next run";
    if (pending) {
      ++completed;
      EXPECT_EQ(AreaNames(), newNames) << call << " #" << n;
    }
    EXPECT_EQ(dir_.ReadFile("FIDO/NODELIST/NODELIST.129"), Gen("NODELIST.129")) << call << " #" << n;
    if (HasFailure()) break;
  }
  EXPECT_GT(kills, 0) << call << " was never made";
  RecordProperty("kills", kills);
  RecordProperty("completed", completed);
  std::cout << call << ": " << kills << " kills, " << completed << " area replacements completed by the next run\n";
}

INSTANTIATE_TEST_SUITE_P(ReplacingCalls, FileAreaKill,
                         ::testing::Values("rename", "unlink", "unlinkat", "ftruncate"));

}  // namespace
}  // namespace txtest
