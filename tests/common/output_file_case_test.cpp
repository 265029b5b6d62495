// A file put in place whole: under the spelling the host already has, or
// under exactly the name given when its reader opens it by that name.
#include "common/output_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "platform/files.h"
#include "tests/support/scratch.h"

namespace {

using txtest::ScratchDir;

// Reads names straight from the host, so the actual spelling is seen. A set makes the comparison
// independent of listing order, and a leftover temporary file would show up as an extra name.
std::set<std::string> Entries(const ScratchDir& scratch) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(scratch.Host()))
    names.insert(entry.path().filename().string());
  return names;
}

// Stands in for the writer between Create and Commit, filling the temporary through its path. A
// failed assertion leaves only this helper, not the test that called it.
void WriteTemporary(const tx::OutputFile& file, const std::string& text) {
  plat::File f;
  ASSERT_EQ(plat::Open(f, file.TempPath(), plat::Access::Write, plat::Share::DenyNone), 0);
  ASSERT_EQ(plat::Write(f, text.data(), text.size()), 0);
  plat::Close(f);
}

// The label becomes the test's name suffix, so it must be unique and hold only letters, digits or
// underscores.
struct CaseRow {
  const char* label;
  tx::OutputFile::NameCase nameCase;
  std::set<std::string> after;
};

class OutputFileCase : public ::testing::TestWithParam<CaseRow> {};

TEST_P(OutputFileCase, CommitOverAnUpperCaseFile) {
  ScratchDir scratch;
  scratch.WriteFile("GOLDNODE.GXN", "old");
  tx::OutputFile file;
  // Asks for the lower-case spelling while an upper-case file exists. Matched keeps GOLDNODE.GXN,
  // whereas Exact must end with goldnode.gxn alone, the old spelling being gone.
  ASSERT_EQ(file.Create("C:\\goldnode.gxn", GetParam().nameCase), 0);
  WriteTemporary(file, "new");
  ASSERT_EQ(file.Commit(), 0);
  EXPECT_EQ(Entries(scratch), GetParam().after);
  // The expected set has a single name, so its first element is the committed file.
  EXPECT_EQ(scratch.ReadFile(*GetParam().after.begin()), "new");
}

INSTANTIATE_TEST_SUITE_P(Cases, OutputFileCase,
                         ::testing::Values(CaseRow{"Matched", tx::OutputFile::NameCase::Matched, {"GOLDNODE.GXN"}},
                                           CaseRow{"Exact", tx::OutputFile::NameCase::Exact, {"goldnode.gxn"}}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(OutputFile, ADiscardedExactFileLeavesTheOldSpellingAlone) {
  ScratchDir scratch;
  scratch.WriteFile("GOLDNODE.GXN", "old");
  {
    // Leaves scope without Commit, so the new text is dropped. The old file must therefore not be
    // renamed or removed any earlier than Commit.
    tx::OutputFile file;
    ASSERT_EQ(file.Create("C:\\goldnode.gxn", tx::OutputFile::NameCase::Exact), 0);
    WriteTemporary(file, "new");
  }
  EXPECT_EQ(Entries(scratch), std::set<std::string>{"GOLDNODE.GXN"});
  EXPECT_EQ(scratch.ReadFile("GOLDNODE.GXN"), "old");
}

}  // namespace
