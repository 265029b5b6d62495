// tarnix compiling the GoldEd, McMail, Termail and Remote Access indexes of
// the real list on a scratch tree: the GoldEd files under the lower-case
// names GoldED+ opens, the host paths in its list files, and the packed
// local date-time of the list in every file that records it.
#include <filesystem>
#include <set>

#include "tests/e2e/tarnix_fixture.h"
#include "tests/support/index_decode.h"

namespace txtest {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

class TarnixGoldnode : public TarnixTree {
 protected:
  // Writes the list as well as building the configuration, so it has to run before ListTime is
  // asked for the file's stamp. The targets are bits choosing the indexes to compile: 0x04 for
  // GoldEd, 0x10, 0x20 and 0x40 together for the three section indexes.
  TestBin WithRealList(uint16_t targets) const {
    dir_.WriteFile("FIDO/NODELIST/NODELIST.122", ReadTestData("real/NODELIST.122"));
    TestBin bin = StandardBin();
    bin.Definitions.push_back({"FidoNet", "NODELIST", "", "", static_cast<uint16_t>(0x80 | targets), 0, 7, 2});
    return bin;
  }
  // Returns the names with their case as the host stores them. Comparing the whole set also
  // reveals leftover files, and a set makes the unspecified order of directory_iterator harmless.
  std::set<std::string> Names(const std::string& relative) const {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir_.HostPath(relative)))
      names.insert(entry.path().filename().string());
    return names;
  }
  std::string ListHostPath() const { return dir_.Host() + "/FIDO/NODELIST/NODELIST.122"; }
  uint32_t ListTime() const { return DosTimeOfHostFile(dir_.HostPath("FIDO/NODELIST/NODELIST.122")); }
};

TEST_F(TarnixGoldnode, LowerCaseNamesAndHostPathsOnRealFiles) {
  Install(WithRealList(0x04));
  // What an older installation or a copy from a DOS machine left behind.
  dir_.WriteFile("FIDO/NODELIST/GOLDNODE.GXN", "stale");
  // On a case-sensitive host these stale files would live on beside goldnode.gxn and goldnode.gxl.
  // The comparison of names after the run passes only if they are gone.
  dir_.WriteFile("FIDO/NODELIST/GoldNode.Gxl", "stale");
  RunResult r = Tarnix({"/D"});
  ASSERT_EQ(r.ExitCode, 0) << r.Output;
  EXPECT_THAT(r.Output, HasSubstr("Ge including NODELIST.122\n"));
  EXPECT_THAT(r.Output, HasSubstr("Ge active for "));
  EXPECT_THAT(r.Output, HasSubstr("No updates, no errors, no warnings"));
  EXPECT_EQ(Names("FIDO/NODELIST"),
            (std::set<std::string>{"NODELIST.122", "goldnode.gxn", "goldnode.gxa", "goldnode.gxl", "INCLUDED.GE"}));

  // The stamp is written as a signed decimal. The year since 1980 fills the top seven bits, so
  // dates from 2044 on come out negative.
  EXPECT_EQ(dir_.ReadFile("FIDO/NODELIST/goldnode.gxl"),
            ListHostPath() + " " + std::to_string(static_cast<int32_t>(ListTime())) + "\r\n");
  // The same stamp as in goldnode.gxl, but here the list is named by its DOS path.
  EXPECT_EQ(dir_.ReadFile("FIDO/NODELIST/INCLUDED.GE"),
            "C:\\FIDO\\NODELIST\\NODELIST.122 " + std::to_string(static_cast<int32_t>(ListTime())) + "\r\n");
  const std::string text = dir_.ReadFile("FIDO/NODELIST/NODELIST.122");
  std::vector<GeName> names = DecodeGeNames(dir_.ReadFile("FIDO/NODELIST/goldnode.gxn"));
  ASSERT_EQ(names.size(), 2687u - 106u) << "every entry but the down nodes";
  EXPECT_EQ(DecodeGeAddresses(dir_.ReadFile("FIDO/NODELIST/goldnode.gxa")).size(), names.size());
  // GoldED+ reads an entry's line from the list the pointer names.
  for (const GeName& n : names) {
    // With a single list the top byte is 0, so the whole pointer can serve as an offset into the
    // text.
    ASSERT_EQ(n.Pointer >> 24, 0u);
    ASSERT_LT(n.Pointer, text.size());
    // A pointer has to lead to the start of a line, which is offset 0 or the byte after a newline.
    ASSERT_TRUE(n.Pointer == 0 || text[n.Pointer - 1] == '\n') << n.Name;
    const std::string line = text.substr(n.Pointer, text.find('\r', n.Pointer) - n.Pointer);
    const size_t comma = line.find(',');
    // The number lies between the first two commas. In "Host,280,Name" they are at 4 and 8, so
    // three characters from position 5 give 280.
    const std::string number = line.substr(comma + 1, line.find(',', comma + 1) - comma - 1);
    // A zone line is zone:zone/0, so the net stands for its number too.
    EXPECT_EQ(number, std::to_string(n.Node == 0 ? n.Net : n.Node)) << n.Name << ": " << line;
  }

  r = Tarnix({"/D"});
  EXPECT_THAT(r.Output, Not(HasSubstr("Ge active for "))) << "nothing changed";
}

TEST_F(TarnixGoldnode, TheOldFormNamesItsFilesByHostPath) {
  TestBin bin = WithRealList(0x04);
  bin.Switches["OLDGOLDED"] = 1;
  Install(bin);
  dir_.WriteFile("FIDO/NODELIST/GOLDNODE.LIX", "stale");
  RunResult r = Tarnix({"/GE"});
  ASSERT_EQ(r.ExitCode, 0) << r.Output;
  EXPECT_EQ(Names("FIDO/NODELIST"),
            (std::set<std::string>{"NODELIST.122", "goldnode.nix", "goldnode.aix", "goldnode.lix", "INCLUDED.GE"}));
  const std::string lix = dir_.ReadFile("FIDO/NODELIST/goldnode.lix");
  // Two path fields of 80 bytes follow the first 2906 bytes, at 2906 and 2986, and end the file at
  // 3066.
  ASSERT_EQ(lix.size(), 2906u + 160u);
  // Reads a path field of 80 bytes and cuts it at the first NUL. A field without one is returned
  // whole.
  auto field = [&](size_t at) {
    std::string f = lix.substr(at, 80);
    return f.substr(0, f.find('\0'));
  };
  uint32_t time = 0;
  // The stamp lies at 82, right after the list's path at 2 to 81, low byte first. The loop starts
  // at the high byte: 78 56 34 12 gives 0x12345678.
  for (int i = 3; i >= 0; --i) time = time << 8 | static_cast<uint8_t>(lix[82 + i]);
  EXPECT_EQ(lix[0], 1);
  EXPECT_EQ(field(2), ListHostPath());
  EXPECT_EQ(time, ListTime());
  EXPECT_EQ(field(2906), dir_.Host() + "/FIDO/NODELIST/goldnode.aix");
  EXPECT_EQ(field(2986), dir_.Host() + "/FIDO/NODELIST/goldnode.nix");
  EXPECT_EQ(DecodeGeNames(dir_.ReadFile("FIDO/NODELIST/goldnode.nix")).size(), 2687u - 106u);
}

TEST_F(TarnixGoldnode, TheSectionIndexesRecordTheListsDateTime) {
  // The fixture makes no Termail directory and StandardBin names none, so both are added here.
  dir_.MakeDirs("FIDO/TERMAIL");
  TestBin bin = WithRealList(0x10 | 0x20 | 0x40);
  bin.Paths["TERPATH"] = "C:\\FIDO\\TERMAIL\\";
  Install(bin);
  RunResult r = Tarnix({"/D"});
  ASSERT_EQ(r.ExitCode, 0) << r.Output;
  for (const char* code : {"Mc", "Tm", "Ra"}) EXPECT_THAT(r.Output, HasSubstr(std::string(code) + " active for "));
  // Compiled in the fixed order McMail, Termail, Remote Access.
  EXPECT_LT(r.Output.find("Mc including"), r.Output.find("Tm including"));
  EXPECT_LT(r.Output.find("Tm including"), r.Output.find("Ra including"));
  const std::vector<ListName> lists = {{"NODELIST.122", ListTime()}};
  EXPECT_EQ(DecodeListNames(dir_.ReadFile("FIDO/NODELIST/NODEX.MMN")), lists);
  EXPECT_EQ(DecodeListNames(dir_.ReadFile("FIDO/NODELIST/NODEINC.RA")), lists);
  EXPECT_EQ(DecodeListNames(dir_.ReadFile("FIDO/TERMAIL/TM-NODE.INC")), lists);
  EXPECT_EQ(dir_.ReadFile("FIDO/NODELIST/INCLUDED.MC"),
            "C:\\FIDO\\NODELIST\\NODELIST.122 " + std::to_string(static_cast<int32_t>(ListTime())) + "\r\n");
  EXPECT_EQ(DecodeSections(dir_.ReadFile("FIDO/NODELIST/NODEIDX.RA")).size(), 248u);
  // The three index files are equal byte for byte, so the section count decoded from one holds for
  // all of them.
  EXPECT_EQ(dir_.ReadFile("FIDO/NODELIST/NODEIDX.RA"), dir_.ReadFile("FIDO/TERMAIL/TM-NODE.IDX"));
  EXPECT_EQ(dir_.ReadFile("FIDO/NODELIST/NODEIDX.RA"), dir_.ReadFile("FIDO/NODELIST/NODEX.MMI"));

  r = Tarnix({"/D"});
  for (const char* code : {"Mc", "Tm", "Ra"})
    EXPECT_THAT(r.Output, Not(HasSubstr(std::string(code) + " active for "))) << code;
  // A switch forces its own index only: Remote Access is compiled again while Termail, unchanged,
  // is left alone.
  r = Tarnix({"/RA"});
  EXPECT_THAT(r.Output, HasSubstr("Ra active for "));
  EXPECT_THAT(r.Output, Not(HasSubstr("Tm active for ")));
}

}  // namespace
}  // namespace txtest
