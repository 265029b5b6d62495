// DESCRIPT.ION: replaced lines in place, new ones at the end, and the list
// hidden afterwards with the attributes it had besides.
#include <gtest/gtest.h>

#include <string>

#include "fileareas/lists/file_lists.h"
#include "platform/files.h"
#include "tests/fileareas/file_lists_fixture.h"

namespace txtest {
namespace {

// Puts a list on the scratch drive, queues jobs through the fixture, runs tx::UpdateDescriptIon
// once and reads the file back byte for byte. A job with a text replaces the line of its name or
// adds one; a job without a text takes the line away. The parameterised test crosses this with the
// attributes of the file, and the last two tests take a list that ends up empty and one whose
// rename fails.
TEST_F(FileListsTest, DescriptIonReplacesInPlaceAndAddsTheRestAtTheEnd) {
  Put("BBS/DESCRIPT.ION",
      "abc.zip A file of the board\r\n"
      "nodelist.z16 FidoNet nodelist for day 016 (ZIP)\r\n"
      " an indented line\r\n"
      "nodelist.z09 FidoNet nodelist for day 009 (ZIP)\r\n"
      "xyz.arj Another file");
  // "?" stands for one character and case does not count: Z0? takes nodelist.z09 and spares
  // nodelist.z16.
  Job("+\\NODELIST.Z0?", std::nullopt);
  Job("C:\\BBS\\NODELIST.Z16", "FidoNet nodelist for day 016 (ZIP), the old one");
  Job("C:\\BBS\\NODELIST.Z23", "FidoNet nodelist for day 023 (ZIP)");

  EXPECT_EQ(tx::UpdateDescriptIon(ctx_, jobs_), 0);

  // The Z16 line keeps its place but takes the upper-case name of the job. The indented line below
  // it stays, where FILES.BBS would drop it as a continuation. xyz.arj had no line end and must
  // get one, or the new entry would run on in its line.
  EXPECT_EQ(Read("BBS/DESCRIPT.ION"),
            "abc.zip A file of the board\r\n"
            "NODELIST.Z16 FidoNet nodelist for day 016 (ZIP), the old one\r\n"
            " an indented line\r\n"
            "xyz.arj Another file\r\n"
            "NODELIST.Z23 FidoNet nodelist for day 023 (ZIP)\r\n");
  EXPECT_FALSE(Exists("BBS/DESCRIPT.$$$"));
  EXPECT_EQ(run_.ErrorCount, 0);
}

// The job asks for all targets, so it is DescOptionsAll alone that keeps the file from being made.
TEST_F(FileListsTest, DescriptIonWithoutItsOptionIsLeftAlone) {
  cfg_.DescOptionsAll = tx::kDescFilesBbs;
  Job("C:\\BBS\\NODELIST.Z23", "FidoNet nodelist for day 023 (ZIP)");
  tx::UpdateDescriptIon(ctx_, jobs_);
  EXPECT_FALSE(Exists("BBS/DESCRIPT.ION"));
}

// The attributes of the list before and after.
struct AttributeCase {
  const char* what;
  bool exists;
  // Applied only when exists is true.
  uint16_t before;
  uint16_t after;
};

class DescriptIonAttributes : public FileListsTest, public ::testing::WithParamInterface<AttributeCase> {};

TEST_P(DescriptIonAttributes, HiddenAfterwardsWithWhatItHadBesides) {
  const AttributeCase& c = GetParam();
  if (c.exists) {
    Put("BBS/DESCRIPT.ION", "a.zip a\r\nnodelist.z16 old\r\n");
    ASSERT_EQ(plat::SetAttributes("C:\\BBS\\DESCRIPT.ION", c.before), 0);
  }
  // In the New case there is no list to take this line from; the removal must then have no effect
  // and raise no error.
  Job("C:\\BBS\\NODELIST.Z16", std::nullopt);
  Job("C:\\BBS\\NODELIST.Z23", "new");

  tx::UpdateDescriptIon(ctx_, jobs_);

  EXPECT_EQ(Read("BBS/DESCRIPT.ION"), std::string(c.exists ? "a.zip a\r\n" : "") + "NODELIST.Z23 new\r\n");
  uint16_t attributes = 0;
  ASSERT_EQ(plat::GetAttributes("C:\\BBS\\DESCRIPT.ION", attributes), 0);
  // Compared as a whole, not bit by bit: ReadOnly must come back as read-only plus hidden, with no
  // other attribute gained or lost.
  EXPECT_EQ(attributes, c.after);
  EXPECT_EQ(run_.ErrorCount, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, DescriptIonAttributes,
    ::testing::Values(AttributeCase{"New", false, 0, plat::kAttrHidden},
                      AttributeCase{"Plain", true, 0, plat::kAttrHidden},
                      AttributeCase{"Hidden", true, plat::kAttrHidden, plat::kAttrHidden},
                      AttributeCase{"ReadOnly", true, plat::kAttrReadOnly, plat::kAttrReadOnly | plat::kAttrHidden},
                      AttributeCase{"ReadOnlyHiddenArchive", true,
                                    plat::kAttrReadOnly | plat::kAttrHidden | plat::kAttrArchive,
                                    plat::kAttrReadOnly | plat::kAttrHidden | plat::kAttrArchive},
                      AttributeCase{"System", true, plat::kAttrSystem, plat::kAttrSystem | plat::kAttrHidden}),
    [](const ::testing::TestParamInfo<AttributeCase>& info) { return std::string(info.param.what); });

// Neither attribute may stop the deletion, and the empty directory shows that no temporary is left
// either.
TEST_F(FileListsTest, AReadOnlyHiddenDescriptIonWhoseLinesAllGoIsDeleted) {
  Put("BBS/DESCRIPT.ION", "nodelist.z16 old\r\n");
  ASSERT_EQ(plat::SetAttributes("C:\\BBS\\DESCRIPT.ION", plat::kAttrReadOnly | plat::kAttrHidden), 0);
  Job("C:\\BBS\\NODELIST.Z16", std::nullopt);

  tx::UpdateDescriptIon(ctx_, jobs_);

  EXPECT_EQ(scratch_.Entries("BBS"), std::vector<std::string>{});
  EXPECT_EQ(run_.ErrorCount, 0);
}

TEST_F(FileListsTest, AHiddenDescriptIonThatIsNotReplacedKeepsItsAttributes) {
  Put("BBS/DESCRIPT.ION", "nodelist.z16 old\r\n");
  ASSERT_EQ(plat::SetAttributes("C:\\BBS\\DESCRIPT.ION", plat::kAttrReadOnly | plat::kAttrHidden), 0);
  Job("C:\\BBS\\NODELIST.Z23", "new");
  // The first rename fails with error 5, after the new text has been written. Whatever was done to
  // the attributes for the replacement has to be undone, so the old list is still read-only and
  // hidden.
  plat::faults::FailNth(plat::faults::Operation::Rename, 1, 5);

  tx::UpdateDescriptIon(ctx_, jobs_);

  EXPECT_EQ(Read("BBS/DESCRIPT.ION"), "nodelist.z16 old\r\n");
  uint16_t attributes = 0;
  ASSERT_EQ(plat::GetAttributes("C:\\BBS\\DESCRIPT.ION", attributes), 0);
  EXPECT_EQ(attributes, plat::kAttrReadOnly | plat::kAttrHidden);
  EXPECT_EQ(scratch_.Entries("BBS"), std::vector<std::string>{"DESCRIPT.ION"});
}

}  // namespace
}  // namespace txtest
