// The Frontdoor name pass: where each entry's pointer leads, what the private
// list files receive, and the 24-bit limit of the pointers.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "common/buffered_file.h"
#include "common/crc16.h"
#include "compile/fd/fd_name_pass.h"
#include "compile/fd/fd_records.h"
#include "config/configuration.h"
#include "nodelist/parser.h"
#include "tests/support/fdx_reader.h"
#include "tests/support/scratch.h"

namespace txtest {
namespace {

class Report : public tx::RunReport {
 public:
  void Line(std::string_view text) override { Lines.emplace_back(text); }
  void CountError() override {}
  void CountWarning() override { ++Warnings; }
  std::vector<std::string> Lines;
  int Warnings = 0;
};

class FdNamePassTest : public ::testing::Test {
 protected:
  FdNamePassTest() {
    dir_.MakeDirs("W");
    cfg_.DialTable.Index.fill(-1);
    // 2:280/3 gets another phone and flags from the node table.
    cfg_.NodeTable = {{tx::kNodeOverride, "2    280  3    ", "31-30-9999", {tx::KeywordCode("V34")}, ""}};
    for (auto [file, name] : {std::pair{&names_, "NAMES"}, {&nodeDb_, "FDNODE.FDA"}, {&net_, "FDNET.PVT"},
                              {&point_, "FDPOINT.PVT"}})
      EXPECT_EQ(file->Open(std::string("C:\\W\\") + name, tx::kModeWriteNew, 4096), 0);
    parser_.BeginCompilation(tx::kTargetFd, " ", 0);
  }

  // Feeds the lines of one list, as the reading loop would.
  void Feed(const std::string& file, bool main, uint8_t order, const std::vector<std::string>& lines,
            int32_t startOffset = 0, uint16_t listKind = tx::kListNodelist) {
    pass_.BeginList(file, main, order);
    parser_.StartList(listKind, 2);
    int32_t offset = startOffset, number = 0;
    for (const std::string& line : lines) {
      ++number;
      // Lines part three ways: entries go to Entry, lines that parse without being one, such as
      // Boss lines, to Other, and lines in error to neither.
      if (parser_.ParseLine(line.c_str()))
        pass_.Entry(parser_, line, offset, number);
      else if (parser_.State().Status == tx::kParseFine)
        pass_.Other(parser_, line);
      // The 2 stands for the CR LF that the strings leave out; without it the pointers would drift
      // by two bytes per line.
      offset += static_cast<int32_t>(line.size()) + 2;
    }
  }

  struct Name {
    uint32_t Pointer;
    uint16_t Node, Point;
    uint8_t Type, Order;
  };
  // The files are buffered, so they must be closed before they are read. Records come back in the
  // order written, not sorted. Node and point are stored high byte first, unlike the pointer.
  std::vector<Name> Close() {
    pass_.Finish();
    for (tx::BufferedFile* f : {&names_, &nodeDb_, &net_, &point_}) f->Close(true);
    std::vector<Name> out;
    const std::string bytes = dir_.ReadFile("W/NAMES");
    for (size_t at = 0; at + 48 <= bytes.size(); at += 48)
      out.push_back({Le32(bytes, at + 28), static_cast<uint16_t>(static_cast<uint8_t>(bytes[at + 19]) << 8 |
                                                                 static_cast<uint8_t>(bytes[at + 20])),
                     static_cast<uint16_t>(static_cast<uint8_t>(bytes[at + 21]) << 8 |
                                           static_cast<uint8_t>(bytes[at + 22])),
                     static_cast<uint8_t>(bytes[at + 27]), static_cast<uint8_t>(bytes[at + 36])});
    return out;
  }

  ScratchDir dir_;
  tx::Configuration cfg_;
  tx::CompileCounters counters_;
  // Declared after cfg_ and counters_, from which it is built, just as pass_ follows the files and
  // the report: members are constructed in order of declaration.
  tx::NodelistParser parser_{cfg_, counters_};
  tx::BufferedFile names_, nodeDb_, net_, point_;
  Report report_;
  tx::FdNamePass pass_{{names_, nodeDb_, net_, point_}, report_};
};

// Four lines make entries: the host, nodes 1 and 3, and the point; node 3 meets the fixture's
// override. Tests pick lines by position, so a line inserted early would shift kNet[1] and
// kNet[2].
const std::vector<std::string> kNet = {
    ";A comment",
    "Host,280,Net_280,Utrecht,Piet_Pietersen,31-30-1111,9600",
    ",1,First_BBS,Utrecht,John_Smith,31-30-2222,9600,CM",
    ",3,Third,Utrecht,Jan_Jansen,31-30-3333,9600",
    "Boss,2:280/1",
    ";a comment right after the Boss line",
    ",1,My_Point,Utrecht,Kees_Klein,-Unpublished-,9600",
};

// A pointer skips the keyword and number fields. For the host, the comment line takes 10 + 2 bytes
// and "Host,280," another 9, giving 21.
TEST_F(FdNamePassTest, TheMainNodelistIsPointedIntoAtTheSystemField) {
  Feed("NODELIST.130", true, 1, kNet);
  std::vector<Name> n = Close();
  ASSERT_EQ(n.size(), 4u);
  std::string text;
  for (const auto& l : kNet) text += l + "\r\n";
  EXPECT_EQ(n[0].Pointer, text.find("Net_280"));
  EXPECT_EQ(n[1].Pointer, text.find("First_BBS"));
  EXPECT_EQ(n[2].Pointer, 0x01000001u) << "the override's record in FDNODE.FDA";
  EXPECT_EQ(n[3].Pointer, text.find("My_Point"));
  EXPECT_EQ(n[3].Point, 1);
  EXPECT_EQ(n[3].Type, 9);
  EXPECT_EQ(dir_.ReadFile("W/FDNET.PVT"), "");
  EXPECT_EQ(dir_.ReadFile("W/FDPOINT.PVT"), "") << "the main nodelist's Boss lines stay in it";
  const std::string db = dir_.ReadFile("W/FDNODE.FDA");
  ASSERT_EQ(db.size(), 178u);
  EXPECT_EQ(db.substr(56, 10), "31-30-9999") << "the new phone";
  EXPECT_EQ(Le32(db, 19), 0x00010000u) << "V34 from the node table";
  EXPECT_EQ(pass_.NodeRecords(), 1u);
}

TEST_F(FdNamePassTest, OtherListsGoToThePrivateFilesWithTheirBossLines) {
  Feed("REGION.130", false, 2, kNet);
  std::vector<Name> n = Close();
  ASSERT_EQ(n.size(), 4u);
  for (const Name& e : n) EXPECT_EQ(e.Order, 2);
  const std::string net = dir_.ReadFile("W/FDNET.PVT");
  const std::string point = dir_.ReadFile("W/FDPOINT.PVT");
  const std::string head = ";\r\n; Included from REGION.130\r\n;\r\n";
  EXPECT_EQ(net, head + kNet[1] + "\r\n" + kNet[2] + "\r\n") << "node lines as read; the override has its record";
  EXPECT_EQ(point, head + "Boss,2:280/1\r\n,1,My_Point,Utrecht,Kees_Klein,-Unpublished-,9600\r\n")
      << "the comment after the Boss line is no Boss line";
  // Offsets count the head lines too: 3 + 28 + 3 = 34 bytes, then 9 for "Host,280,", so the host's
  // pointer is 0x1000002B.
  EXPECT_EQ(n[0].Pointer & 0xFF000000u, 0x10000000u);
  EXPECT_EQ(net.substr(n[0].Pointer & 0xFFFFFF, 7), "Net_280");
  EXPECT_EQ(net.substr(n[1].Pointer & 0xFFFFFF, 9), "First_BBS");
  EXPECT_EQ(n[2].Pointer, 0x01000001u);
  EXPECT_EQ(n[3].Pointer & 0xFF000000u, 0x20000000u);
  EXPECT_EQ(point.substr(n[3].Pointer & 0xFFFFFF, 8), "My_Point");
}

TEST_F(FdNamePassTest, PointListsAreRebuiltAsPointLines) {
  Feed("POINTS.130", false, 1,
       {"Boss,2:280/1", ",1,Some_Point,Utrecht,Kees_Klein,-Unpublished-,9600", "Hold,2,Held,Here,Jan,-Unpublished-,300"},
       0, tx::kListPoints24);
  std::vector<Name> n = Close();
  ASSERT_EQ(n.size(), 2u);
  const std::string point = dir_.ReadFile("W/FDPOINT.PVT");
  // The line fed in ends in 300 and this one in 9600: it is written anew, not copied, and the
  // pointer has to fit the new text.
  EXPECT_NE(point.find("\r\nHold,2,Held,Here,Jan,-Unpublished-,9600\r\n"), std::string::npos) << point;
  EXPECT_EQ(point.substr(n[1].Pointer & 0xFFFFFF, 4), "Held");
  EXPECT_EQ(n[1].Type, 10) << "point on hold";
  EXPECT_EQ(n[1].Point, 2);
}

TEST_F(FdNamePassTest, OffsetsPastTwentyFourBitsAreRefusedNotWrapped) {
  // In the main nodelist, the system field of the first node lies at the
  // last offset that fits, the second node's past it.
  const std::string host = "Host,280,Net,Utrecht,Piet,-Unpublished-,300";
  const std::string first = ",1,First_BBS,Utrecht,John_Smith,31-30-2222,9600";
  const std::string second = ",2,Second,Utrecht,Jan_Jansen,31-30-3333,9600";
  // The name follows the three bytes ",1," and so starts at 0xFFFFFF.
  const int32_t firstLine = 0xFFFFFF - 3;
  Feed("NODELIST.130", true, 1, {host, first, second}, firstLine - static_cast<int32_t>(host.size()) - 2);
  std::vector<Name> n = Close();
  ASSERT_EQ(n.size(), 2u);
  EXPECT_EQ(n[1].Pointer, 0xFFFFFFu);
  // The second name lies 47 + 2 bytes further on, at 16777264 or 0x1000030. Let through, it would
  // carry into the top byte and read as record 0x30 of FDNODE.FDA.
  const uint32_t refused = 0xFFFFFFu + static_cast<uint32_t>(first.size()) + 2;
  ASSERT_EQ(report_.Lines.size(), 1u);
  EXPECT_EQ(report_.Lines[0], "1NODELIST.130 (#3) left out of the Frontdoor index: offset in NODELIST.130 " +
                                  std::to_string(refused) + " needs more than 24 bits");
  EXPECT_EQ(report_.Warnings, 1);
  EXPECT_EQ(pass_.Refused(), 1u);
}

// 4096 times 4096 bytes are 16777216, one more than 24 bits can hold, so the host, node 1 and the
// point are refused. Node 3 is reached by record number, which the file sizes do not touch.
TEST_F(FdNamePassTest, PrivateFilesPastSixteenMegabytesRefuseTheirEntries) {
  const std::string filler(4096, 'x');  // one buffer at a time
  for (int i = 0; i < 4096; ++i) {
    net_.Write(filler.data(), static_cast<int32_t>(filler.size()));
    point_.Write(filler.data(), static_cast<int32_t>(filler.size()));
  }
  Feed("REGION.130", false, 1, kNet);
  std::vector<Name> n = Close();
  ASSERT_EQ(n.size(), 1u) << "only the override's record";
  EXPECT_EQ(n[0].Pointer, 0x01000001u);
  // Three warnings; the log names the first entry and then the count.
  EXPECT_EQ(report_.Warnings, 3);
  ASSERT_EQ(report_.Lines.size(), 2u);
  EXPECT_EQ(report_.Lines[0].rfind("1REGION.130 (#2) left out of the Frontdoor index: offset in FDNET.PVT 1677", 0), 0u)
      << report_.Lines[0];
  EXPECT_EQ(report_.Lines[1], "1REGION.130: 3 entries in all left out of the Frontdoor index, their pointers past 24 bits");
}

// NamesWritten stays 0 although the file holds 48 bytes, so the count and not the file size tells
// whether there are names. Close() is not used here, as it would return the zeros as an entry.
TEST_F(FdNamePassTest, NothingWrittenGivesOneRecordOfZeroBytes) {
  Feed("NODELIST.130", true, 1, {";only a comment", "Zone,0,Bad,Zone,Nobody,-Unpublished-,300"});
  pass_.Finish();
  for (tx::BufferedFile* f : {&names_, &nodeDb_, &net_, &point_}) f->Close(true);
  EXPECT_EQ(dir_.ReadFile("W/NAMES"), std::string(48, '\0'));
  EXPECT_EQ(pass_.NamesWritten(), 0u);
}

}  // namespace
}  // namespace txtest
