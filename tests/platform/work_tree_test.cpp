// The directory that receives what archivers unpack: only plain files stay,
// and nothing is removed or read through a link.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/work_tree.h"
#include "tests/support/scratch.h"

namespace {

using txtest::ScratchDir;

// Builds a scratch directory W with what an unpacked archive could leave, runs the plat functions
// on it by its DOS path, and then looks at the disk through host paths to see what is left. Each
// test also keeps files in OUTSIDE, which W reaches only by links, and reads one back at the end,
// so a removal that followed a link would show. Entries sorts the names, as a directory is listed
// in no fixed order.
std::vector<std::string> Entries(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(WorkTree, OnlyPlainFilesWithShortNamesStay) {
  ScratchDir dir;
  dir.MakeDirs("W/SUB/DEEP");
  dir.MakeDirs("OUTSIDE");
  dir.WriteFile("OUTSIDE/SECRET.TXT", "secret");
  dir.WriteFile("W/NODELIST.122", "list");
  dir.WriteFile("W/nodediff.129", "diff");
  dir.WriteFile("W/SUB/DEEP/NODELIST.123", "hidden below");
  dir.WriteFile("W/A LONG NAME.TEXT", "long");
  ASSERT_EQ(symlink(dir.HostPath("OUTSIDE/SECRET.TXT").c_str(), dir.HostPath("W/LINK.123").c_str()), 0);
  ASSERT_EQ(symlink(dir.HostPath("OUTSIDE").c_str(), dir.HostPath("W/DIRLINK").c_str()), 0);
  // A hard link is a regular file to stat, and its link count of two is what tells it apart. It
  // goes too, and the removal drops a name but leaves the content to OUTSIDE.
  ASSERT_EQ(link(dir.HostPath("OUTSIDE/SECRET.TXT").c_str(), dir.HostPath("W/HARD.124").c_str()), 0);
  ASSERT_EQ(mkfifo(dir.HostPath("W/FIFO.125").c_str(), 0600), 0);
  std::vector<std::string> removed;
  EXPECT_EQ(plat::KeepOnlyPlainFiles("C:\\W\\", removed), 0);
  EXPECT_EQ(Entries(dir.HostPath("W")), (std::vector<std::string>{"NODELIST.122", "nodediff.129"}));
  std::sort(removed.begin(), removed.end());
  EXPECT_EQ(removed, (std::vector<std::string>{"A LONG NAME.TEXT", "DIRLINK", "FIFO.125", "HARD.124", "LINK.123", "SUB"}));
  EXPECT_EQ(dir.ReadFile("OUTSIDE/SECRET.TXT"), "secret");
}

TEST(WorkTree, RemovalNeverGoesThroughALink) {
  ScratchDir dir;
  dir.MakeDirs("W/SUB");
  dir.MakeDirs("OUTSIDE");
  dir.WriteFile("OUTSIDE/KEEP.ME", "kept");
  // Exactly 1 << 20 bytes, so a count that followed the link would reach the bound that TreeBytes
  // must stay below.
  dir.WriteFile("OUTSIDE/BIG.DAT", std::string(1 << 20, 'b'));
  dir.WriteFile("W/SUB/X.1", "x");
  ASSERT_EQ(symlink(dir.HostPath("OUTSIDE").c_str(), dir.HostPath("W/SUB/LINK").c_str()), 0);
  chmod(dir.HostPath("W/SUB").c_str(), 0500);  // an archive may leave a directory unwritable
  // X.1 counts, what the link points to does not.
  EXPECT_GE(plat::TreeBytes("C:\\W\\"), 1u);
  EXPECT_LT(plat::TreeBytes("C:\\W\\"), 1u << 20);
  // With true the directory W goes as well, not just what is in it.
  EXPECT_EQ(plat::RemoveTreeContents("C:\\W\\", true), 0);
  EXPECT_FALSE(dir.Exists("W"));
  EXPECT_EQ(dir.ReadFile("OUTSIDE/KEEP.ME"), "kept");
  // A link standing where the directory should be goes as a link.
  ASSERT_EQ(symlink(dir.HostPath("OUTSIDE").c_str(), dir.HostPath("W").c_str()), 0);
  EXPECT_FALSE(plat::IsRealDirectory("C:\\W\\"));
  EXPECT_EQ(plat::RemoveTreeContents("C:\\W\\", true), 0);
  EXPECT_FALSE(dir.Exists("W"));
  EXPECT_EQ(dir.ReadFile("OUTSIDE/KEEP.ME"), "kept");
}

}  // namespace
