// Finding Remote Access's configuration, and the keyword code of its index.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "common/errors.h"
#include "platform/files.h"
#include "tests/fileareas/ra_tree.h"

namespace txtest {
namespace {

// KeywordCrc returns the running register itself, so its results are the bitwise complement of the
// published checksums: 0xCBF43926 for the nine digits appears here as 0x340BC6D9.
TEST(RaKeywordCrc, IsTheCrc32RegisterWithoutTheFinalInversion) {
  EXPECT_EQ(tx::KeywordCrc("NODELIST"), 0x434AA02Au);
  // The check value of the usual CRC-32 is 0xCBF43926 after the inversion.
  EXPECT_EQ(tx::KeywordCrc("123456789"), ~0xCBF43926u);
  // With no characters the register keeps its starting value of all ones. An index entry for an
  // empty keyword holds 0 instead, so its writer has to treat that case apart.
  EXPECT_EQ(tx::KeywordCrc(""), 0xFFFFFFFFu);
  // Over the characters as stored: the case counts.
  EXPECT_NE(tx::KeywordCrc("nodelist"), tx::KeywordCrc("NODELIST"));
}

// Several tests here run a whole table of cases in one fixture, so each case has to rebuild the
// tree that the RaTest constructor made once.
class RaLocate : public RaTest {
 protected:
  // The default tree again: CONFIG.RA of version 2.50 in C:\RA naming C:\RA
  // and C:\RA\FDB, FILES.RA, the three subdirectories.
  void ResetTree() {
    // The whole directory goes first, since a case may have added subdirectories or left a
    // CONFIG.RA of the wrong size.
    std::filesystem::remove_all(scratch_.HostPath("RA"));
    for (const char* d : {"RA/FDB/HDR", "RA/FDB/IDX", "RA/FDB/TXT"}) scratch_.MakeDirs(d);
    scratch_.WriteFile("RA/CONFIG.RA", ConfigRa(0x0250, "C:\\RA\\", "C:\\RA\\FDB\\"));
    WriteAreas({AreaRecordBytes(1, "Nodelists", "C:\\FILES\\")});
    // Assigned in place because ctx_ and screen_ were built on this object. It clears the counters
    // along with RaStatus, whose 0 means that no search has been made yet.
    run_ = tx::RunState();
    log_.Clear();
  }
  // remove_all takes a file or a whole directory and does not mind a path that is not there, which
  // SearchOrder needs on its first pass.
  void Remove(const char* relative) { std::filesystem::remove_all(scratch_.HostPath(relative)); }
  // The default size is the only one accepted: one byte less or more gives status 3.
  void Config(uint16_t version, const char* system, const char* fdb, size_t size = 6331) {
    scratch_.WriteFile("RA/CONFIG.RA", ConfigRa(version, system, fdb, size));
  }
};

// Each case spoils one thing in a good tree. Status 2 occurs twice: it counts a warning when the
// search finds no CONFIG.RA, but none when the system directory named by a found one lacks its
// own.
TEST_F(RaLocate, EveryStatusWithItsMessage) {
  struct Case {
    const char* Label;
    std::function<void()> Setup;
    int Status;
    const char* Line;  // nullptr: nothing logged
    int Warnings;
  };
  const Case cases[] = {
      {"usable", [] {}, 1, nullptr, 0},
      {"no CONFIG.RA anywhere", [&] { Remove("RA/CONFIG.RA"); }, 2, "1Cannot find config.ra!", 1},
      {"6330 bytes", [&] { Config(0x0250, "C:\\RA\\", "C:\\RA\\FDB\\", 6330); }, 3, "1Config size mismatch", 0},
      {"6332 bytes", [&] { Config(0x0250, "C:\\RA\\", "C:\\RA\\FDB\\", 6332); }, 3, "1Config size mismatch", 0},
      {"version 1.11", [&] { Config(0x0111, "C:\\RA\\", "C:\\RA\\FDB\\"); }, 4, "1Remote Access version mismatch!", 0},
      {"version 3.00", [&] { Config(0x0300, "C:\\RA\\", "C:\\RA\\FDB\\"); }, 4, "1Remote Access version mismatch!", 0},
      {"no system directory", [&] { Config(0x0250, "C:\\NOWHERE\\", "C:\\RA\\FDB\\"); }, 5,
       "1Cannot find RA System dir", 0},
      {"no FILES.RA", [&] { Remove("RA/FILES.RA"); }, 5, "1Cannot find Files.Ra", 0},
      {"no CONFIG.RA in the system directory",
       [&] {
         // SYS gets a FILES.RA so that CONFIG.RA is the one thing it lacks. It lies outside RA and
         // so survives ResetTree, but no later case names it.
         scratch_.MakeDirs("SYS");
         scratch_.WriteFile("SYS/FILES.RA", "");
         Config(0x0250, "C:\\SYS\\", "C:\\RA\\FDB\\");
       },
       2, "1Cannot find config.ra!", 0},
      {"no file database", [&] { Config(0x0250, "C:\\RA\\", "C:\\RA\\NOFDB\\"); }, 6,
       "1Cannot find RA2.x FDB base dir", 0},
      {"no HDR", [&] { Remove("RA/FDB/HDR"); }, 7, "1Cannot find RA2.x hdr dir", 0},
      {"no IDX", [&] { Remove("RA/FDB/IDX"); }, 8, "1Cannot find RA2.x idx dir", 0},
      {"no TXT", [&] { Remove("RA/FDB/TXT"); }, 9, "1Cannot find RA2.x txt dir", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Label);
    ResetTree();
    c.Setup();
    tx::LocateRa(ctx_);
    EXPECT_EQ(run_.RaStatus, c.Status);
    // The whole log is compared, so an extra line fails the case as well as a missing one.
    EXPECT_EQ(log_.Text(), c.Line ? std::string(c.Line) + "\n" : std::string());
    EXPECT_EQ(run_.WarningCount, c.Warnings);
    EXPECT_EQ(run_.ErrorCount, 0);
  }
}

TEST_F(RaLocate, PathsAreUpperCasedWithTheirBackslash) {
  ResetTree();
  // A second database directory shows that the path is taken from the configuration, since the
  // default FDB would also pass the directory checks.
  scratch_.MakeDirs("RA/FDB2/HDR");
  scratch_.MakeDirs("RA/FDB2/IDX");
  scratch_.MakeDirs("RA/FDB2/TXT");
  Config(0x0250, "c:\\ra", "c:\\ra\\fdb2");
  tx::LocateRa(ctx_);
  EXPECT_EQ(run_.RaStatus, 1);
  EXPECT_TRUE(run_.RaV250);
  EXPECT_EQ(run_.RaSystemPath, "C:\\RA\\");
  EXPECT_EQ(run_.RaFdbPath, "C:\\RA\\FDB2\\");
}

TEST_F(RaLocate, EmptyPathsAreTheDirectoryOfConfigRa) {
  ResetTree();
  // With an empty database path the three subdirectories are looked for directly in C:\RA\, so
  // they have to exist there for status 1.
  for (const char* d : {"RA/HDR", "RA/IDX", "RA/TXT"}) scratch_.MakeDirs(d);
  Config(0x0200, "", "");
  tx::LocateRa(ctx_);
  EXPECT_EQ(run_.RaStatus, 1);
  EXPECT_FALSE(run_.RaV250);
  EXPECT_EQ(run_.RaSystemPath, "C:\\RA\\");
  EXPECT_EQ(run_.RaFdbPath, "C:\\RA\\");
}

// Where CONFIG.RA is looked for: the directories of RA, the current
// directory, \RA of the current drive, then PATH. Each CONFIG.RA names its
// own directory as the system directory, so the one taken shows.
TEST_F(RaLocate, SearchOrder) {
  struct Case {
    const char* Label;
    // nullopt leaves the variable unset.
    std::optional<std::string> Ra;
    std::string Path;
    std::vector<std::string> Configs;  // directories of the tree with a CONFIG.RA
    std::string Expected;              // RaSystemPath
  };
  const Case cases[] = {
      {"\\RA of the current drive", std::nullopt, "", {"RA"}, "C:\\RA\\"},
      {"RA before \\RA", "C:\\BBS\\RA", "", {"RA", "BBS/RA"}, "C:\\BBS\\RA\\"},
      {"RA as a host path", scratch_.HostPath("BBS/RA"), "", {"RA", "BBS/RA"}, "C:\\BBS\\RA\\"},
      {"RA as a list", "C:\\NOWHERE;C:\\BBS\\RA", "", {"RA", "BBS/RA"}, "C:\\BBS\\RA\\"},
      {"RA without CONFIG.RA", "C:\\BBS\\RA", "", {"RA"}, "C:\\RA\\"},
      {"the current directory before \\RA", std::nullopt, "", {"RA", "WORK"}, "C:\\WORK\\"},
      {"\\RA before PATH", std::nullopt, "C:\\ELSE", {"RA", "ELSE"}, "C:\\RA\\"},
      {"PATH last", std::nullopt, scratch_.HostPath("ELSE"), {"ELSE"}, "C:\\ELSE\\"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Label);
    ResetTree();
    // ResetTree has just written a CONFIG.RA here. It must go, or \RA would be found in cases that
    // do not list it.
    Remove("RA/CONFIG.RA");
    for (const char* d : {"BBS/RA", "WORK", "ELSE"}) {
      Remove(d);
      scratch_.MakeDirs(d);
    }
    for (const std::string& dir : c.Configs) {
      // The list uses host slashes, while the path stored in the configuration needs backslashes:
      // "BBS/RA" becomes C:\BBS\RA\.
      const std::string dos = "C:\\" + std::string(dir == "BBS/RA" ? "BBS\\RA" : dir) + "\\";
      scratch_.WriteFile(dir + "/CONFIG.RA", ConfigRa(0x0250, dos, "C:\\RA\\FDB\\"));
      // An empty FILES.RA is enough for the directory to pass as the system directory; without it
      // the status would be 5.
      scratch_.WriteFile(dir + "/FILES.RA", "");
    }
    ScopedVariable ra("RA", c.Ra);
    ScopedVariable path("PATH", c.Path);
    tx::LocateRa(ctx_);
    EXPECT_EQ(run_.RaStatus, 1) << log_.Text();
    EXPECT_EQ(run_.RaSystemPath, c.Expected);
  }
}

// A CONFIG.RA that another program holds locked.
TEST_F(RaLocate, ALockedConfigIsWaitedForAndThenLeftAlone) {
  ResetTree();
  plat::File holder;
  // Denying reads as well as writes makes every attempt of LocateRa to open the file fail while
  // holder is open.
  ASSERT_EQ(plat::Open(holder, "C:\\RA\\CONFIG.RA", plat::Access::Read, plat::Share::DenyReadWrite), 0);
  tx::LocateRa(ctx_);
  EXPECT_EQ(run_.RaStatus, 3);
  EXPECT_EQ(log_.Text(), "1Config.ra is locked\n");
  EXPECT_EQ(run_.WarningCount, 1);
  // Ten attempts: nine waits of two seconds, each in two halves.
  EXPECT_EQ(Pauses(), std::vector<unsigned>(18, 1000));

  // Nothing of the file base is touched then.
  WriteArea(1, {}, "");
  // Back to 0 so that Update searches again and meets the lock itself. The job and its file would
  // otherwise give area 1 a record.
  run_.RaStatus = 0;
  jobs_.Add("C:\\FILES\\NODELIST.Z23", std::string("The list"), tx::kDescRaFileBase, 0);
  scratch_.WriteFile("FILES/NODELIST.Z23", "zip");
  // A locked configuration is a warning and a status, not an unexpected error, so the result is
  // still 0.
  EXPECT_EQ(Update(), 0);
  EXPECT_EQ(run_.RaStatus, 3);
  EXPECT_EQ(Hdr(1), "");
  plat::Close(holder);
}

TEST_F(RaLocate, ALockThatEndsDuringTheWait) {
  ResetTree();
  // PauseAction holds a plain function pointer, so the lambda cannot capture anything; a static
  // object can be reached without capture.
  static plat::File holder;
  ASSERT_EQ(plat::Open(holder, "C:\\RA\\CONFIG.RA", plat::Access::Read, plat::Share::DenyReadWrite), 0);
  PauseAction() = [] {
    // The fifth pause is the first half of the third wait. The sixth completes that wait, and the
    // fourth attempt then succeeds, hence six pauses in all.
    if (Pauses().size() == 5) plat::Close(holder);
  };
  tx::LocateRa(ctx_);
  EXPECT_EQ(run_.RaStatus, 1);
  EXPECT_EQ(log_.Text(), "");
  EXPECT_EQ(Pauses().size(), 6u);
}

}  // namespace
}  // namespace txtest
