// The program's own file and the examination of a directory offered to hold
// the configuration.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/installation.h"
#include "tests/support/scratch.h"

namespace {

using plat::DirectoryState;
using txtest::ScratchDir;

TEST(InstalledProgramFile, IsTheRunningTestBinaryWithLinksResolved) {
  std::string file = plat::InstalledProgramFile();
  ASSERT_FALSE(file.empty());
  EXPECT_EQ(file, std::filesystem::canonical("/proc/self/exe").string());
  // The name is that of the built test program, so renaming the test target means changing it here
  // too.
  EXPECT_EQ(std::filesystem::path(file).filename(), "platform_tests");
}

class ExamineDirectory : public ::testing::Test {
 protected:
  void SetUp() override {
    scratch.MakeDirs("HOME");
    scratch.MakeDirs("LOCKED");
    // Takes the write bit from everyone, which is what the ReadOnly case below relies on.
    chmod(scratch.HostPath("LOCKED").c_str(), 0555);
    scratch.WriteFile("FILE", "x");
    std::filesystem::create_directory_symlink(scratch.HostPath("HOME"), scratch.HostPath("LINK"));
  }
  // TearDown runs before the fixture's members are destroyed, so LOCKED is writable again by the
  // time scratch goes away.
  void TearDown() override { chmod(scratch.HostPath("LOCKED").c_str(), 0755); }
  ScratchDir scratch;  // drive C:
};

// Paths are accepted in DOS form and host form, with or without a final separator. The LINK cases
// with one matter most: the host follows a link when its path ends in a slash, so the slash has to
// go before the link can be noticed.
TEST_F(ExamineDirectory, TellsWhatAPathNames) {
  struct Case {
    std::string path;
    DirectoryState state;
  } cases[] = {
      {"C:\\HOME", DirectoryState::Usable},
      {"c:\\home\\", DirectoryState::Usable},
      {scratch.HostPath("HOME"), DirectoryState::Usable},
      {scratch.HostPath("HOME") + "/", DirectoryState::Usable},
      {"C:\\NONE", DirectoryState::Missing},
      {"C:\\NONE\\DEEPER", DirectoryState::Missing},
      {"Q:\\HOME", DirectoryState::Missing},
      {"C:\\FILE", DirectoryState::NotADirectory},
      {"C:\\LINK", DirectoryState::SymbolicLink},
      {"C:\\LINK\\", DirectoryState::SymbolicLink},
      {scratch.HostPath("LINK") + "/", DirectoryState::SymbolicLink},
      {"C:\\LOCKED", DirectoryState::ReadOnly},
  };
  // The plat:: prefix is needed, since the fixture class has the same name as the function.
  for (const Case& c : cases) EXPECT_EQ(plat::ExamineDirectory(c.path), c.state) << c.path;
}

}  // namespace
