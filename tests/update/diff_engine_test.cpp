// The nodediff engine on the real list and generated nodediffs, and on
// damaged ones.
#include <gmock/gmock.h>

#include <filesystem>

#include "platform/fault_injection.h"
#include "tests/update/update_fixture.h"
#include "update/diff/build_updated_list.h"

namespace txtest {
namespace {

// The fixture gives the engine an empty OUT directory apart from its input in GEN, so a look at
// OUT alone tells what a run left behind.
class DiffEngine : public UpdateTest {
 protected:
  DiffEngine() { scratch_.MakeDirs("OUT"); }
  // Only the target directory is passed on. The engine makes the new list's file name itself from
  // the two input names and hands the full path back in NewPath.
  tx::DiffOutcome Apply(const std::string& list, const std::string& diff) {
    return tx::BuildUpdatedList("C:\\GEN\\" + list, "C:\\GEN\\" + diff, "C:\\OUT\\");
  }
  // The diff's lines with one replaced.
  std::string Edited(const std::string& text, const std::string& from, const std::string& to) {
    // Only the first match is replaced. A pattern that isn't found fails the test but doesn't stop
    // it, and the text comes back unchanged.
    std::string copy = text;
    size_t at = copy.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) copy.replace(at, from.size(), to);
    return copy;
  }
};

TEST_F(DiffEngine, AppliesTheWeekByteForByte) {
  tx::DiffOutcome out = Apply("NODELIST.122", "NODEDIFF.129");
  EXPECT_EQ(out.Code, 0u);
  EXPECT_EQ(out.NewPath, "C:\\OUT\\NODELIST.129");
  EXPECT_EQ(Read("OUT/NODELIST.129"), Gen("NODELIST.129"));
  EXPECT_EQ(out.Old.StatedCrc, 22374);
  EXPECT_EQ(Names("OUT"), std::vector<std::string>{"NODELIST.129"});
}

TEST_F(DiffEngine, NewNames) {
  // A numeric extension gives way to that of the nodediff, so 016 with 023 becomes 023. TXT or no
  // extension at all stays as it is.
  EXPECT_EQ(tx::UpdatedListName("NODELIST.016", "NODEDIFF.023"), "NODELIST.023");
  EXPECT_EQ(tx::UpdatedListName("NODELIST.TXT", "NODEDIFF.023"), "NODELIST.TXT");
  EXPECT_EQ(tx::UpdatedListName("NODELIST", "NODEDIFF.023"), "NODELIST");
}

TEST_F(DiffEngine, DamageIsFound) {
  const std::string diff = Gen("NODEDIFF.129");
  const std::string list = Gen("NODELIST.122");
  const size_t firstLine = list.find("\r\n") + 2;
  struct Case {
    const char* what;
    std::string list, diff;
    uint32_t bits;
  };
  const std::string header = list.substr(0, firstLine);
  const std::string body = diff.substr(diff.find("\r\n") + 2);
  // The first three damages keep the counts intact, so just the header or a CRC can object. For
  // the two overruns the last byte is cut off and put back behind an extra command: C60000 wants
  // more lines than the old list has left, A50 more than the nodediff holds. In the last case all
  // four inserted lines, C99999 included, must have no effect.
  const Case cases[] = {
      {"a nodediff of another week", list, Gen("NODEDIFF.136"), tx::kDiffHeaderMismatch},
      {"a list edited after publication", Edited(list, "Zone,1,", "Zone,9,"), diff, tx::kDiffOldCrcFails},
      {"a nodediff that adds a wrong line", list, header + Edited(body, "\r\n,", "\r\n,9"), tx::kDiffNewCrcFails},
      {"counts past the old list", list, diff.substr(0, diff.size() - 1) + "C60000\r\n\x1A", tx::kDiffRunsPast},
      {"counts past the nodediff", list, header + body.substr(0, body.size() - 1) + "A50\r\n\x1A", tx::kDiffRunsPast},
      {"a comment line is passed over", list, header + ";S comment\r\nX12\r\nC\r\nC99999\r\n" + body, 0},
  };
  for (const Case& c : cases) {
    Put("GEN/OLD.122", c.list);
    Put("GEN/NODEDIFF.129", c.diff);
    tx::DiffOutcome out = Apply("OLD.122", "NODEDIFF.129");
    // One damage may set further bits, so only the expected ones are asked for. With bits 0 this
    // holds for any code, which is why the block below demands exactly 0 and the right content.
    EXPECT_EQ(out.Code & c.bits, c.bits) << c.what << ": " << std::hex << out.Code;
    if (c.bits == 0) {
      EXPECT_EQ(out.Code, 0u) << c.what;
      EXPECT_EQ(Read("OUT/OLD.129"), Gen("NODELIST.129")) << c.what;
    }
  }
}

TEST_F(DiffEngine, AListWithoutACrcIsAppliedUnchecked) {
  // Both headers lose their CRC field: nothing can fail its check.
  const std::string list = Gen("NODELIST.122");
  // The same cut is made in the nodediff's first line, because that line is compared with the
  // header of the old list. Cutting just one of them would end in a header mismatch.
  const std::string withoutCrc = Edited(list, " : 22374\r\n", "\r\n");
  Put("GEN/OLD.122", withoutCrc);
  Put("GEN/NODEDIFF.129", Edited(Gen("NODEDIFF.129"), " : 22374\r\n", "\r\n"));
  tx::DiffOutcome out = Apply("OLD.122", "NODEDIFF.129");
  EXPECT_EQ(out.Code, 0u);
  EXPECT_EQ(out.Old.StatedCrc, 0);
}

TEST_F(DiffEngine, AFullDiskLeavesNothing) {
  // Every write of the new list in turn, until there is none left to fail.
  int n = 1;
  // Write number n fails in round n. The first round that succeeds has had more faults asked for
  // than there are writes, and the limit of 20 ends the test if that never comes.
  for (;; ++n) {
    ASSERT_LT(n, 20);
    plat::faults::FailNth(plat::faults::Operation::Write, n, 101);
    tx::DiffOutcome out = Apply("NODELIST.122", "NODEDIFF.129");
    // In the successful round the fault has not fired and is still armed, so it has to be
    // withdrawn before other work.
    plat::faults::Clear();
    if (out.Code == 0) break;
    EXPECT_EQ(out.Code, 101u) << n;
    EXPECT_TRUE(Names("OUT").empty()) << n;
  }
  EXPECT_GE(n, 5);  // the list takes five blocks
  // The successful round left its list here. Without the removal the last check would find that
  // file and not what the failed sync left.
  std::filesystem::remove(Host("OUT/NODELIST.129"));
  // At the sync the whole list has been written, yet it must still be removed.
  plat::faults::FailNth(plat::faults::Operation::Sync, 1, 101);
  EXPECT_EQ(Apply("NODELIST.122", "NODEDIFF.129").Code, 101u);
  plat::faults::Clear();
  EXPECT_TRUE(Names("OUT").empty());
}

TEST_F(DiffEngine, AMissingFileIsAnError) {
  // Each call lacks one of the two files while the other exists. Error 2 is the system's code for
  // a file not found.
  EXPECT_EQ(Apply("NODELIST.122", "NODEDIFF.999").Code, 2u);
  EXPECT_EQ(Apply("NODELIST.999", "NODEDIFF.129").Code, 2u);
  EXPECT_TRUE(Names("OUT").empty());
}

}  // namespace
}  // namespace txtest
