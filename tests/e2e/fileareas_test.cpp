// The board's file lists after a real weekly update: the real nodelist of
// day 122 brought forward by a ZIP nodediff, the new archive described in
// FILES.BBS, DESCRIPT.ION, a magic-name file, PORTAL.OKF and a Remote Access
// 2.50 file area, the retired archive taken out of them and described where
// it was moved; every other line and record kept byte for byte.
#include <sys/xattr.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "tests/e2e/fileareas_fixture.h"

namespace txtest {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

using FileAreas = FileAreaTree;

TEST_F(FileAreas, AWeeklyUpdateIsDescribedInEveryFileList) {
  RunResult run = Run({"/U"});
  ASSERT_EQ(run.ExitCode, 0) << run.Output << Log();
  const std::string log = Log();
  EXPECT_THAT(log, HasSubstr("Applying NODEDIFF.129"));
  EXPECT_THAT(DirNames("FIDO/BBS"), ::testing::IsSupersetOf({"NODEDIFF.Z29", "NODELIST.Z22", "NODELIST.Z29"}));
  ASSERT_TRUE(dir_.Exists("FIDO/OLD/NODELIST.Z15")) << DirNames("FIDO/OLD").size() << log;

  // FILES.BBS: the retired archive goes with its continuation lines, the new
  // ones come at the end, every other line as it was.
  EXPECT_EQ(dir_.ReadFile("FIDO/BBS/FILES.BBS"),
            "ALLFILES.ZIP All files of the board\r\n"
            " +the list as text too\r\n"
            "\r\n"
            "NODELIST.Z22 FidoNet nodelist for day 122 (ZIP)\r\n"
            "README.TXT   Read me first\r\n"
            "NODEDIFF.Z29 FidoNet editfile for day 129 (ZIP)\r\n"
            "NODELIST.Z29 FidoNet nodelist for day 129 (ZIP)\r\n");
  // Where the old archive went, it is described.
  EXPECT_THAT(dir_.ReadFile("FIDO/OLD/FILES.BBS"), ::testing::StartsWith("NODELIST.Z15 FidoNet nodelist for day 115"));

  // DESCRIPT.ION: hidden again afterwards.
  EXPECT_EQ(dir_.ReadFile("FIDO/BBS/DESCRIPT.ION"),
            "README.TXT the read-me\r\n"
            "NODEDIFF.Z29 FidoNet editfile for day 129 (ZIP)\r\n"
            "NODELIST.Z29 FidoNet nodelist for day 129 (ZIP)\r\n");
  char attr[16] = {};
  ASSERT_GT(getxattr(dir_.HostPath("FIDO/BBS/DESCRIPT.ION").c_str(), "user.DOSATTRIB", attr, sizeof attr - 1), 0);
  EXPECT_NE(std::strtoul(attr, nullptr, 16) & 0x2, 0u) << attr;

  // The magic names point at the newest archives; "@" as the entry asks.
  EXPECT_EQ(dir_.ReadFile("FIDO/MAGIC.LST"),
            "@NODELIST     C:\\FIDO\\BBS\\NODELIST.Z29\r\n"
            "FILES C:\\FIDO\\BBS\\ALLFILES.ZIP\r\n"
            "@NODEDIFF     C:\\FIDO\\BBS\\NODEDIFF.Z29\r\n");

  // PORTAL.OKF: the NODELIST record gets the new path and keeps its other
  // bytes, FILES is untouched, NODEDIFF is new.
  const std::vector<std::string> portal = Records(dir_.ReadFile("FIDO/PORTAL/PORTAL.OKF"), 128);
  ASSERT_EQ(portal.size(), 3u);
  EXPECT_EQ(portal[0], PortalRecord("NODELIST", "C:\\FIDO\\BBS\\NODELIST.Z29", 0x11));
  EXPECT_EQ(portal[1], PortalRecord("FILES", "C:\\FIDO\\BBS\\ALLFILES.ZIP", 0x22));
  EXPECT_EQ(portal[2], PortalRecord("NODEDIFF", "C:\\FIDO\\BBS\\NODEDIFF.Z29", 0));
}

TEST_F(FileAreas, TheRemoteAccessAreaOfTheBoardDirectoryIsRewritten) {
  const std::string otherArea = dir_.ReadFile("RA/FDB/HDR/FDB3.HDR");
  RunResult run = Run({"/U"});
  ASSERT_EQ(run.ExitCode, 0) << run.Output << Log();

  const std::vector<std::string> headers = Records(dir_.ReadFile("RA/FDB/HDR/FDB7.HDR"), 194);
  const std::string texts = dir_.ReadFile("RA/FDB/TXT/FDB7.TXT");
  const std::vector<std::string> index = Records(dir_.ReadFile("RA/FDB/IDX/FDB7.IDX"), 41);
  ASSERT_EQ(headers.size(), 4u);
  ASSERT_EQ(index.size(), 4u);
  std::vector<std::string> names;
  for (const std::string& h : headers) names.push_back(ParseHeader(h).Name);
  EXPECT_THAT(names, ElementsAre("NODELIST.Z22", "README.TXT", "NODEDIFF.Z29", "NODELIST.Z29"));

  // Kept records keep every byte but the description offset, and their text
  // moves to the new text file.
  std::string z22 = HeaderRecord("NODELIST.Z22", 0, "NODELIST");
  EXPECT_EQ(headers[0], z22);
  EXPECT_EQ(std::string(texts.c_str()), "the day 122 list");
  EXPECT_EQ(headers[1], HeaderRecord("README.TXT", -1, ""));
  EXPECT_EQ(ParseIndex(index[0]).KeywordCrcs[0], 0x434AA02Au);  // the keyword NODELIST
  EXPECT_EQ(index[0], IndexRecord(headers[0]));
  EXPECT_EQ(index[1], IndexRecord(headers[1]));
  EXPECT_EQ(ParseIndex(index[1]).TextOffset, -1);

  // New records: the template's text, the file's size and stamp, the FREE
  // attribute, no keywords.
  for (size_t i : {2u, 3u}) {
    const RaHeader h = ParseHeader(headers[i]);
    const RaIndex x = ParseIndex(index[i]);
    const auto offset = static_cast<uint32_t>(h.TextOffset);
    ASSERT_LT(offset, texts.size()) << i;
    const std::string text = texts.c_str() + offset;
    EXPECT_EQ(text, i == 2 ? "FidoNet editfile for day 129 (ZIP)" : "FidoNet nodelist for day 129 (ZIP)");
    EXPECT_EQ(h.Size, dir_.ReadFile("FIDO/BBS/" + names[i]).size());
    EXPECT_THAT(h.Uploader, HasSubstr("Tarnix"));
    EXPECT_EQ(h.UploadDate, h.FileDate);
    EXPECT_NE(h.UploadDate, 0u);
    EXPECT_EQ(h.Attributes, 4);
    EXPECT_EQ(PrefixedText(index[i], 0), names[i]);
    EXPECT_EQ(x.UploadDate, h.UploadDate);
    for (uint32_t crc : x.KeywordCrcs) EXPECT_EQ(crc, 0u);
    EXPECT_EQ(static_cast<uint32_t>(x.TextOffset), offset);
  }
  // An area whose directory had no jobs is not touched.
  EXPECT_EQ(dir_.ReadFile("RA/FDB/HDR/FDB3.HDR"), otherArea);
  EXPECT_FALSE(dir_.Exists("RA/FDB/TXT/FDB3.TXT"));
}

// Every line of a text once.
bool NoLineTwice(const std::string& text) {
  const std::string sorted = SortedLines(text);
  std::vector<std::string> lines;
  for (size_t at = 0, end; at < sorted.size(); at = end + 1) {
    end = sorted.find('\n', at);
    lines.push_back(sorted.substr(at, end - at));
  }
  return std::adjacent_find(lines.begin(), lines.end()) == lines.end();
}

TEST_F(FileAreas, RedescribingEverythingGivesTheSameListsWithNoLineDoubled) {
  ASSERT_EQ(Run({"/U"}).ExitCode, 0) << Log();
  const std::string board = dir_.ReadFile("FIDO/BBS/FILES.BBS");
  const std::string portal = dir_.ReadFile("FIDO/PORTAL/PORTAL.OKF");
  const size_t headers = dir_.ReadFile("RA/FDB/HDR/FDB7.HDR").size();

  RunResult again = Run({"/U", "/Y"});
  ASSERT_EQ(again.ExitCode, 0) << again.Output << Log();
  // FILES.BBS described every file of the lists already, in the template's
  // words: the same lines; DESCRIPT.ION gains the one it lacked.
  EXPECT_EQ(SortedLines(dir_.ReadFile("FIDO/BBS/FILES.BBS")), SortedLines(board));
  EXPECT_THAT(dir_.ReadFile("FIDO/BBS/DESCRIPT.ION"), HasSubstr("NODELIST.Z22 FidoNet nodelist for day 122 (ZIP)\r\n"));
  EXPECT_EQ(dir_.ReadFile("FIDO/PORTAL/PORTAL.OKF"), portal);
  EXPECT_EQ(dir_.ReadFile("RA/FDB/HDR/FDB7.HDR").size(), headers);
  const char* const lists[] = {"FIDO/BBS/FILES.BBS", "FIDO/BBS/DESCRIPT.ION", "FIDO/OLD/FILES.BBS", "FIDO/MAGIC.LST",
                               "FIDO/NODELIST/FILES.BBS"};
  std::vector<std::string> first;
  for (const char* list : lists) {
    first.push_back(dir_.ReadFile(list));
    EXPECT_TRUE(NoLineTwice(first.back())) << list << ":\n" << first.back();
  }
  // A second redescription changes nothing.
  ASSERT_EQ(Run({"/U", "/Y"}).ExitCode, 0) << Log();
  for (size_t i = 0; i < std::size(lists); ++i) EXPECT_EQ(dir_.ReadFile(lists[i]), first[i]) << lists[i];
  EXPECT_EQ(dir_.ReadFile("RA/FDB/HDR/FDB7.HDR").size(), headers);
}

}  // namespace
}  // namespace txtest
