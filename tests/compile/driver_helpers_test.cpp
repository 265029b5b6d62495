// The driver's helpers for the index formats: the reading loop with its
// per-list and per-line hooks, dropping a file already begun, and the host
// names of files.
#include <string>
#include <vector>

#include "common/buffered_file.h"
#include "common/fileops.h"
#include "compile/compile_driver.h"
#include "compile/index_output.h"
#include "tests/compile/driver_fixture.h"

namespace txtest {
namespace {

// Exercises compile helpers on a scratch tree without a whole compile run: one test reads two
// lists through ReadListsWith and records what the hooks are given, one follows output files from
// Add to Commit, and one checks DOS paths against the names on the host. The reading test depends
// on its order of calls, since the lists must have their files and be sorted before the context is
// built and the reading starts. The helpers get DOS paths, while the fixture makes and checks the
// same files by paths relative to the scratch tree.
class DriverHelpers : public CompileTree {};

TEST_F(DriverHelpers, ReadListsHandsOverEveryListAndLineWithItsOffset) {
  AddList("NODELIST");
  AddList("POINTS", tx::kListPoints24, 0x01, 2);
  const std::string nodes =
      ";S header\r\n"
      ",2,Zoneless,Utrecht,Nobody,-Unpublished-,300\r\n"
      "Zone,2,Europe,Amsterdam,Jan_Jansen,31-20-1234,9600\r\n"
      "Bogus,3,x,y,z,-,300\r\n"
      "  ,3,Third,Utrecht,John_Smith,31-30-3333,9600\r\n";
  WriteList("NODELIST.130", nodes);
  WriteList("POINTS.130", "Boss,2:280/1\r\n,1,Point,Utrecht,Jan,-Unpublished-,300\r\n");
  bool missing = false;
  ASSERT_EQ(tx::FindListFiles(ctx_, missing), 2);
  tx::OrderListsByDate(ctx_);
  tx::CompileContext ctx(ctx_, mailer_);
  ctx.Parser.BeginCompilation(tx::kTargetV7, ", ", 0);

  std::vector<std::string> begun, entries, others;
  std::vector<int32_t> offsets, numbers;
  tx::ListReading reading;
  reading.Code = "V7";
  reading.BufferSize = 4096;
  reading.BeforeList = [&](const tx::NodelistDef& def, const tx::ListRun& list) {
    begun.push_back(def.ListName + "=" + list.CurrentFile);
    return true;
  };
  reading.OnLine = [&](tx::NodelistParser& parser, const tx::ListLine& line) {
    if (line.Included) {
      entries.emplace_back(line.View());
      offsets.push_back(line.Offset);
      numbers.push_back(line.Number);
      EXPECT_EQ(line.List->CurrentFile, line.Def->ListName + ".130");
      EXPECT_NE(parser.Record().Zone, 0);
    } else if (!line.Malformed) {
      others.emplace_back(line.View());
    }
    return tx::AfterLine::Go;
  };
  tx::ReadListsWith(ctx, tx::kTargetV7, reading);

  EXPECT_EQ(begun, (std::vector<std::string>{"NODELIST=NODELIST.130", "POINTS=POINTS.130"}));
  // Stops the test on a wrong count, because the indexing below would run past the end of a
  // shorter vector.
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0], "Zone,2,Europe,Amsterdam,Jan_Jansen,31-20-1234,9600");
  EXPECT_EQ(entries[1], "  ,3,Third,Utrecht,John_Smith,31-30-3333,9600");
  EXPECT_EQ(entries[2], ",1,Point,Utrecht,Jan,-Unpublished-,300");
  EXPECT_EQ(offsets[0], static_cast<int32_t>(nodes.find("Zone,2")));
  EXPECT_EQ(offsets[1], static_cast<int32_t>(nodes.find("  ,3")));
  // Offsets start again in each file: the Boss line is 12 bytes plus CR and LF, so the point line
  // begins at 14.
  EXPECT_EQ(offsets[2], 14);
  // Numbers count from 1 in each file and include lines that give no entry. The header and the
  // zoneless line put Zone at 3, the malformed line puts Third at 5, and the Boss line puts the
  // point at 2.
  EXPECT_EQ(numbers, (std::vector<int32_t>{3, 5, 2}));
  // The malformed line is reported, not handed over; comments, excluded
  // entries (zone 0 here) and Boss lines are.
  EXPECT_EQ(others, (std::vector<std::string>{";S header", ",2,Zoneless,Utrecht,Nobody,-Unpublished-,300",
                                              "Boss,2:280/1"}));
  EXPECT_TRUE(log_.Has("1NODELIST.130 (#4) Invalid keyword")) << log_.Text();
}

TEST_F(DriverHelpers, AFileDroppedAfterItWasBegunLeavesNoTemporaryAndGoesAtTheCommit) {
  dir_.WriteFile("NL/OLD.FDA", "old");
  dir_.WriteFile("NL/KEEP.FDX", "old");
  tx::IndexOutput output;
  std::string dropped = output.Add("C:\\NL\\OLD.FDA");
  std::string kept = output.Add("C:\\NL\\KEEP.FDX");
  // Add hands back a temporary path, not the final name, and the temporary exists before anything
  // has been written to it.
  ASSERT_NE(dropped, "C:\\NL\\OLD.FDA");
  ASSERT_TRUE(tx::FileExists(dropped));
  for (const std::string& path : {dropped, kept}) {
    tx::BufferedFile file;
    ASSERT_EQ(file.Open(path, tx::kModeWriteNew, 512), 0);
    file.Write("new", 3);
    file.Close(true);
  }
  // Drop is given the final name, the same one passed to Add, and not the temporary path.
  output.Drop("C:\\NL\\OLD.FDA");
  EXPECT_FALSE(tx::FileExists(dropped)) << "the temporary goes at once";
  EXPECT_TRUE(dir_.Exists("NL/OLD.FDA")) << "the old file stays until the commit";
  ASSERT_EQ(output.Commit(), 0);
  EXPECT_FALSE(dir_.Exists("NL/OLD.FDA"));
  EXPECT_EQ(dir_.ReadFile("NL/KEEP.FDX"), "new");
}

TEST_F(DriverHelpers, HostNamesOfFilesAreComparedAsTheHostHasThem) {
  dir_.WriteFile("NL/NODELIST.122", "x");
  dir_.WriteFile("NL/nodelist.123", "x");
  dir_.MakeDirs("OTHER");
  dir_.WriteFile("OTHER/NODELIST.122", "x");
  EXPECT_TRUE(tx::HostFileHasExactName("C:\\NL\\NODELIST.122"));
  EXPECT_TRUE(tx::HostFileHasExactName("C:\\nl\\NODELIST.122")) << "only the file's own name counts";
  EXPECT_FALSE(tx::HostFileHasExactName("C:\\NL\\NODELIST.123")) << "the host has it in lower case";
  EXPECT_FALSE(tx::HostFileHasExactName("C:\\NL\\NODELIST.124")) << "no such file";
  // Directory and file name both differ in case here, yet they lead to one file on the host.
  EXPECT_TRUE(tx::SameHostFile("C:\\NL\\NODELIST.123", "C:\\nl\\Nodelist.123"));
  EXPECT_FALSE(tx::SameHostFile("C:\\NL\\NODELIST.122", "C:\\OTHER\\NODELIST.122"));
}

}  // namespace
}  // namespace txtest
