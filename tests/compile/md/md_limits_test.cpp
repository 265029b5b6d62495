// What does not fit the Maindoor records: line offsets of 16 MB and more (in
// a list file or in MDPOINTS.LST) and list numbers above 255. Such entries
// are left out, the first of a list named with its line and the others
// counted in one line, each line a warning; none gets a wrapped pointer.
#include <regex>

#include "bench/nlgen/nlgen.h"
#include "tests/compile/md/md_fixture.h"

namespace txtest {
namespace {

// 16777216, the first offset that needs a 25th bit.
constexpr size_t kLimit = size_t{1} << 24;

struct ListLine {
  size_t Offset;
  int Number;  // from 1, comment lines counted
  std::string Text;
};

// Blank lines and comments are not returned but still raise the number, so it matches the one in
// the log: after two comment lines the first entry has Number 3. A last line without CR LF is
// taken up to the end of the text.
std::vector<ListLine> EntryLines(const std::string& text) {
  std::vector<ListLine> lines;
  int number = 0;
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find("\r\n", at);
    if (end == std::string::npos) end = text.size();
    ++number;
    std::string line = text.substr(at, end - at);
    if (!line.empty() && line[0] != ';' && line[0] != '\x1A') lines.push_back({at, number, line});
    at = end + 2;
  }
  return lines;
}

// Lines "1" + list + " (#" + number + ") " + text.
size_t CountRefusals(const std::vector<std::string>& log, const std::string& list, const std::string& text) {
  static const std::regex number(R"(\d+)");
  const std::string head = "1" + list + " (#", tail = ") " + text;
  size_t n = 0;
  for (const auto& line : log) {
    // The line must be longer than head and tail together, which leaves at least one character for
    // the number and keeps the two from overlapping.
    if (line.size() <= head.size() + tail.size() || line.compare(0, head.size(), head) != 0 ||
        line.compare(line.size() - tail.size(), tail.size(), tail) != 0)
      continue;
    n += std::regex_match(line.substr(head.size(), line.size() - head.size() - tail.size()), number);
  }
  return n;
}

TEST_F(CompileMd, EntriesOfAListPast16MbAreLeftOutNotWrapped) {
  nlgen::NodelistOptions options;
  options.Entries = 190000;
  options.Seed = 3;
  nlgen::WriteNodelist(options, dir_.HostPath("NL/NODELIST.005"));
  AddMdList("NODELIST");
  std::vector<std::string> log = Compile();

  const std::string list = File("NODELIST.005");
  // Makes sure that the generated list really crosses the limit, by more than a million bytes.
  ASSERT_GT(list.size(), kLimit + 1000000);
  std::vector<ListLine> lines = EntryLines(list);
  size_t below = 0, past = 0;
  const ListLine* firstPast = nullptr;
  for (const ListLine& l : lines) {
    // Where a line starts decides: one that begins below the limit and ends past it still counts
    // as below.
    if (l.Offset < kLimit) {
      ++below;
    } else {
      if (!firstPast) firstPast = &l;
      ++past;
    }
  }
  ASSERT_GT(past, 1000u);
  ASSERT_NE(firstPast, nullptr);
  EXPECT_EQ(CountRefusals(log, "NODELIST.005", "Offset past 16 MB, left out of the MD index"), 1u);
  EXPECT_TRUE(log_.Has("1NODELIST.005 (#" + std::to_string(firstPast->Number) +
                       ") Offset past 16 MB, left out of the MD index"));
  // The first refused entry has its own line, so the summary counts one less.
  EXPECT_TRUE(log_.Has("1NODELIST.005: " + std::to_string(past - 1) + " more entries past 16 MB left out of the MD index"));
  EXPECT_EQ(run_.WarningCount, 2);
  EXPECT_EQ(ctx_.Counters.Included, below);
  EXPECT_EQ(ctx_.Counters.Excluded, past);

  // Every entry below the limit is there, found from the root, and every
  // pointer lands on its own line.
  const std::vector<std::string> keys = Keys(Door());
  // Zones, regions and hosts have a second entry under class Z or O, so only the N keys are
  // compared with the line count.
  size_t nodeKeys = 0;
  for (const std::string& key : keys) nodeKeys += key[0] == 'N';
  EXPECT_EQ(nodeKeys, below);
  EXPECT_EQ(ExpectPointersLand(), keys.size());
  // The vector holds the lines in file order, so the element before is the last entry that still
  // fits.
  const ListLine* lastBelow = firstPast - 1;
  EXPECT_EQ(lastBelow->Text[0], ',') << "a node line";
  bool found = false;
  for (const MdIndexEntry& e : Door().Walk()) found |= e.Data == lastBelow->Offset;
  EXPECT_TRUE(found) << "the last line below 16 MB: " << lastBelow->Text;
}

TEST_F(CompileMd, PointsPastTheFirst16MbOfMdpointsLstAreLeftOut) {
  // Boss sections of 200 points with long fields: about 200 bytes a line.
  std::string list;
  const std::string field(60, 'x');
  size_t count = 0;
  // 90000 points at a little over 200 bytes make about 19 million bytes, well past the limit.
  for (int boss = 1; boss <= 450; ++boss) {
    list += "Boss,2:201/" + std::to_string(boss) + "\r\n";
    for (int point = 1; point <= 200; ++point, ++count)
      list += "," + std::to_string(point) + ",S" + field + ",L" + field + ",Op_" + field + ",-Unpublished-,300\r\n";
  }
  WriteList("POINTS.005", list);
  AddMdList("POINTS");
  std::vector<std::string> log = Compile();

  const std::string points = File("MDPOINTS.LST");
  std::vector<ListLine> written = EntryLines(points);
  // The last point written may start below the limit and end past it, so the size is checked to
  // within about a line on either side.
  ASSERT_GT(points.size(), kLimit - 300);
  EXPECT_LT(written.back().Offset, kLimit) << "the last line starts below 16 MB";
  EXPECT_LE(points.size(), kLimit + 257);
  const size_t past = count - written.size();
  ASSERT_GT(past, 1000u);
  EXPECT_EQ(CountRefusals(log, "POINTS.005", "MDPOINTS.LST past 16 MB, point left out of the MD index"), 1u);
  // Its line: a Boss line every 201 lines, the first line number 1.
  const size_t first = written.size();
  EXPECT_TRUE(log_.Has("1POINTS.005 (#" + std::to_string(first + first / 200 + 2) +
                       ") MDPOINTS.LST past 16 MB, point left out of the MD index"))
      << log_.Text().substr(0, 2000);
  EXPECT_TRUE(log_.Has("1POINTS.005: " + std::to_string(past - 1) +
                       " more points past 16 MB of MDPOINTS.LST left out of the MD index"));
  EXPECT_EQ(run_.WarningCount, 2);
  EXPECT_EQ(ctx_.Counters.Included, written.size());
  EXPECT_EQ(ExpectPointersLand(), written.size());
}

TEST_F(CompileMd, ListsBeyondTheNumbersOfAByteAreLeftOut) {
  for (int k = 1; k <= 257; ++k) {
    char name[8];
    std::snprintf(name, sizeof name, "L%03d", k);
    AddMdList(name);
    // Each list is one Zone line with its own number, so no two lists share an address.
    WriteList(std::string(name) + ".001", "Zone," + std::to_string(k) + ",Z,Town,Op_" + name + ",-Unpublished-,300\r\n");
  }
  std::vector<std::string> log = Compile();
  EXPECT_TRUE(log_.Has("1MD index takes at most 256 lists, L257.001 left out")) << log_.Text().substr(0, 2000);
  EXPECT_EQ(run_.WarningCount, 1);
  const std::string fileIdx = File("FILEIDX.MDX");
  // List numbers start at 0, so 256 lists use up 0 to 255 and L256 gets 255.
  EXPECT_EQ(std::count(fileIdx.begin(), fileIdx.end(), '\n'), 256);
  EXPECT_NE(fileIdx.find("\nL256.001 255\r\n"), std::string::npos);
  EXPECT_EQ(fileIdx.find("L257"), std::string::npos);
  EXPECT_EQ(ctx_.Counters.Included, 256u);
  EXPECT_EQ(ctx_.Counters.Excluded, 1u);
  EXPECT_TRUE(Door().FindAddress("N" + MdAddressText(256, 256, 0, 0)));
  EXPECT_EQ(Door().FindAddress("Z" + MdAddressText(256, 256, 0, 0))->Key, "Z00256:00256/00000 255 0 Z");
  EXPECT_FALSE(Door().FindAddress("N" + MdAddressText(257, 257, 0, 0)));
  // Two entries for each of the 256 zones, one under N and one under Z.
  EXPECT_EQ(ExpectPointersLand(), 512u);
}

}  // namespace
}  // namespace txtest
