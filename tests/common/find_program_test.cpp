/*
 * Checks how a program name is resolved to a full path. A search goes through the directories of
 * the given list in order and then those in PATH, trying the extensions within one directory
 * before moving to the next. Tests create small files in the scratch directory and expect an
 * upper-case drive path, or empty text when nothing is found.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "common/fileops.h"
#include "tests/support/scratch.h"

namespace {

class FindProgram : public ::testing::Test {
 protected:
  // PATH is emptied so that programs installed on the host cannot be found by accident, and is put
  // back in TearDown.
  void SetUp() override {
    const char* path = getenv("PATH");
    savedPath = path ? path : "";
    setenv("PATH", "", 1);
  }
  void TearDown() override { setenv("PATH", savedPath.c_str(), 1); }
  void Program(const std::string& relative) { scratch.WriteFile(relative, "#!/bin/sh\n"); }

  txtest::ScratchDir scratch;
  std::string savedPath;
};

TEST_F(FindProgram, ComBeforeExeBeforeBatInOneDirectory) {
  Program("BIN/PKZIP.BAT");
  Program("BIN/PKZIP.EXE");
  Program("BIN/PKZIP.COM");
  EXPECT_EQ(tx::FindProgram("PKZIP", "C:\\BIN"), "C:\\BIN\\PKZIP.COM");
  scratch.WriteFile("BIN/PKZIP.COM", "");
  std::remove(scratch.HostPath("BIN/PKZIP.COM").c_str());
  EXPECT_EQ(tx::FindProgram("PKZIP", "C:\\BIN"), "C:\\BIN\\PKZIP.EXE");
  std::remove(scratch.HostPath("BIN/PKZIP.EXE").c_str());
  EXPECT_EQ(tx::FindProgram("PKZIP", "C:\\BIN"), "C:\\BIN\\PKZIP.BAT");
}

TEST_F(FindProgram, AnEarlierDirectoryWinsOverABetterExtension) {
  Program("ONE/PKZIP.EXE");
  Program("TWO/PKZIP.COM");
  // Directory order outranks extension order: EXE in the first directory beats COM in the second,
  // and swapping the list swaps the answer.
  EXPECT_EQ(tx::FindProgram("PKZIP", "C:\\ONE;C:\\TWO\\"), "C:\\ONE\\PKZIP.EXE");
  EXPECT_EQ(tx::FindProgram("PKZIP", "C:\\TWO;C:\\ONE"), "C:\\TWO\\PKZIP.COM");
}

TEST_F(FindProgram, AProgramWithoutExtensionComesLast) {
  Program("BIN/zip");
  // The bare name is a last resort. Once a BAT appears beside it, the same search returns the BAT.
  EXPECT_EQ(tx::FindProgram("ZIP", "C:\\BIN"), "C:\\BIN\\ZIP");
  Program("BIN/ZIP.BAT");
  EXPECT_EQ(tx::FindProgram("zip", "C:\\BIN"), "C:\\BIN\\ZIP.BAT");
}

TEST_F(FindProgram, NamesMatchWithoutRegardToCase) {
  Program("BIN/unzip.exe");
  EXPECT_EQ(tx::FindProgram("UNZIP.EXE", "c:\\bin"), "C:\\BIN\\UNZIP.EXE");
  EXPECT_EQ(tx::FindProgram("Unzip", "C:\\BIN"), "C:\\BIN\\UNZIP.EXE");
}

TEST_F(FindProgram, ANameWithExtensionIsTakenAsItIs) {
  Program("BIN/ARJ.COM");
  Program("BIN/ARJ.EXE");
  EXPECT_EQ(tx::FindProgram("ARJ.EXE", "C:\\BIN"), "C:\\BIN\\ARJ.EXE");
  // COM and EXE versions exist, but an explicit extension is not exchanged for another.
  EXPECT_EQ(tx::FindProgram("ARJ.BAT", "C:\\BIN"), "");
}

TEST_F(FindProgram, ADirectoryPartIsTheOnlyPlaceSearched) {
  Program("A/LHA.EXE");
  Program("B/LHA.EXE");
  EXPECT_EQ(tx::FindProgram("C:\\B\\LHA", "C:\\A"), "C:\\B\\LHA.EXE");
  // A directory in the name switches off the list, so the copy in A is not offered.
  EXPECT_EQ(tx::FindProgram("C:\\NONE\\LHA", "C:\\A"), "");
}

TEST_F(FindProgram, PathAfterTheList) {
  Program("PATHDIR/ARC.EXE");
  Program("LISTDIR/ARC.EXE");
  setenv("PATH", scratch.HostPath("PATHDIR").c_str(), 1);
  EXPECT_EQ(tx::FindProgram("ARC", ""), "C:\\PATHDIR\\ARC.EXE");
  EXPECT_EQ(tx::FindProgram("ARC", "C:\\LISTDIR"), "C:\\LISTDIR\\ARC.EXE");
  // Empty list entries and a directory that does not exist are skipped, and the search goes on to
  // PATH.
  EXPECT_EQ(tx::FindProgram("ARC", ";;C:\\EMPTY;"), "C:\\PATHDIR\\ARC.EXE");
}

TEST_F(FindProgram, TheCurrentDirectoryOnlyWhenListed) {
  Program("WORK/RAR.EXE");
  ASSERT_EQ(tx::ChangeDir("C:\\WORK"), 0);
  EXPECT_EQ(tx::FindProgram("RAR", ""), "");
  // A relative entry is resolved, so the result still names the full path.
  EXPECT_EQ(tx::FindProgram("RAR", ".\\"), "C:\\WORK\\RAR.EXE");
  tx::ChangeDir("C:\\");
}

TEST_F(FindProgram, DirectoriesAreNoPrograms) {
  // Named without an extension, so it would match the bare-name step if directories were not ruled
  // out.
  scratch.MakeDirs("BIN/ZOO");
  EXPECT_EQ(tx::FindProgram("ZOO", "C:\\BIN"), "");
  EXPECT_EQ(tx::FindProgram("", "C:\\BIN"), "");
}

}  // namespace
