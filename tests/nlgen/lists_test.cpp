// Generated lists: their form byte for byte, their headers and CRCs as the
// project's header code reads them, and every line through the project's
// parser without a malformed-line status.
#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <sstream>

#include "common/dates.h"
#include "config/configuration.h"
#include "nodelist/nlheader.h"
#include "tests/nlgen/nlgen_fixture.h"

namespace txtest {
namespace {

using ::testing::HasSubstr;

// A list with a header: CR LF lines, one final end-of-file character, and a
// header whose CRC the body has, by the generator's, the project's and a
// bitwise reckoning.
void ExpectListForm(const std::string& text, const std::string& what, const nlgen::Date& date) {
  // An assertion that ends the function, since back() on an empty string is undefined.
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text.back(), '\x1A');
  EXPECT_EQ(std::count(text.begin(), text.end(), '\x1A'), 1);
  std::string_view body(text.data(), text.size() - 1);
  ASSERT_TRUE(body.ends_with("\r\n"));
  // Equal counts, together with the loop below that finds a CR before each LF, leave no room for a
  // CR standing alone.
  EXPECT_EQ(std::count(body.begin(), body.end(), '\n'), std::count(body.begin(), body.end(), '\r'));
  for (size_t at = body.find('\n'); at != std::string_view::npos; at = body.find('\n', at + 1))
    ASSERT_EQ(body[at - 1], '\r') << "a line end without CR at byte " << at;

  size_t end = body.find("\r\n");
  std::string header(body.substr(0, end));
  // The CRC starts after the header's own line end and stops before the end-of-file character. The
  // header states this number, so it cannot be part of what is summed.
  uint16_t crc = BitwiseCrc(body.substr(end + 2));
  // The whole header is rebuilt from the date and the bitwise CRC, so a wrong weekday, day number
  // or CRC digit in the file shows up as a difference.
  EXPECT_EQ(header, nlgen::HeaderText("FidoNet", what, date, crc));
  tx::NodelistHeader h = tx::ParseHeaderBlock(reinterpret_cast<const uint8_t*>(body.data()), body.size());
  // Compared for equality and not by mask, so a flag too many fails just as a missing one does.
  EXPECT_EQ(h.HeaderFlags, tx::kHeaderHasDate | tx::kHeaderHasDayNumber | tx::kHeaderHasCrc) << header;
  EXPECT_EQ(h.StatedCrc, crc) << header;
  EXPECT_EQ(h.RunningCrc, crc);
  EXPECT_EQ(h.DateKey, tx::DateToJulian(date.Year, date.Month, date.Day));
  EXPECT_EQ(h.DayNumber, nlgen::DayOfYear(date));
  EXPECT_TRUE(nlgen::HeaderOf(text).CrcOk());
}

// Sets the parser's counters against the generator's own, kind by kind, so an entry that parses
// without complaint but as something else than was written is still noticed. Callers must pass
// statistics and parse result of the same list.
void ExpectKinds(const ParsedList& parsed, const nlgen::ListStats& stats) {
  EXPECT_THAT(parsed.Malformed, ::testing::IsEmpty());
  for (int k = 0; k < 14; ++k) EXPECT_EQ(parsed.Kinds[k], stats.Kinds[k]) << "kind " << k;
  EXPECT_EQ(parsed.DuplicateAddresses, 0u);
}

// What one run asks of the generator. Entries may be smaller than Zones, in which case not every
// zone gets a line.
struct NodelistCase {
  uint64_t Entries;
  int Zones;
  nlgen::Date Day;
};

class GeneratedNodelist : public NlgenTest, public ::testing::WithParamInterface<NodelistCase> {};

TEST_P(GeneratedNodelist, HasItsEntriesAndParsesCleanly) {
  const NodelistCase& c = GetParam();
  nlgen::NodelistOptions o;
  o.Entries = c.Entries;
  o.Zones = c.Zones;
  o.ListDate = c.Day;
  // The statistics returned here are the generator's own account; the checks below hold them
  // against the bytes of the file and against the parser.
  nlgen::ListStats stats = nlgen::WriteNodelist(o, Path("LIST"));
  std::string text = Read("LIST");
  ExpectListForm(text, "Nodelist", c.Day);
  EXPECT_EQ(stats.Bytes, text.size());
  EXPECT_EQ(stats.Entries, c.Entries);
  EXPECT_EQ(stats.Crc, nlgen::HeaderOf(text).StatedCrc);
  // Kind 2 is expected once per zone as long as the entries suffice: 1 entry with 4 zones gives 1,
  // 37 entries with 3 zones give 3.
  EXPECT_EQ(stats.Kinds[2], std::min<uint64_t>(c.Entries, static_cast<uint64_t>(c.Zones)));

  ParsedList parsed = ParseWithProjectParser(text, tx::kListNodelist);
  ExpectKinds(parsed, stats);
  EXPECT_EQ(parsed.Entries, c.Entries);
}

// The first case has fewer entries than zones, and the last is dated January 1, so that its header
// states day number 1.
INSTANTIATE_TEST_SUITE_P(Sizes, GeneratedNodelist,
                         ::testing::Values(NodelistCase{1, 4, {2024, 1, 5}}, NodelistCase{37, 3, {2026, 12, 18}},
                                           NodelistCase{5000, 1, {2014, 5, 2}}, NodelistCase{20000, 8, {2027, 1, 1}}));

TEST_F(NlgenTest, ANodelistHasTheOddFieldsOfRealLists) {
  Nodelist(30000);
  // The name follows from the fixture's default date: May 2, 2014 is day 122.
  std::vector<std::string> lines = CrLfLines(Read("NODELIST.122"));
  // Starts at the second line, so the header cannot satisfy a test meant for entries.
  auto any = [&](auto test) { return std::any_of(lines.begin() + 1, lines.end(), test); };
  // Gives the comma-separated field n, counted from 0. Empty fields inside the line keep their
  // place, so in ",1,Node" field 2 is Node. Comment lines and lines with too few fields give an
  // empty string, which none of the tests using it accepts.
  auto field = [](const std::string& line, size_t n) {
    std::vector<std::string> f;
    std::stringstream in(line);
    for (std::string part; std::getline(in, part, ',');) f.push_back(part);
    return n < f.size() && line[0] != ';' ? f[n] : std::string();
  };
  // The cast matters where char is signed: there a byte from 0x80 up is negative and would never
  // compare greater than 0x7F.
  EXPECT_TRUE(any([](const std::string& l) { return std::any_of(l.begin(), l.end(), [](char c) { return static_cast<unsigned char>(c) > 0x7F; }); }))
      << "code page 437 letters";
  EXPECT_TRUE(any([&](const std::string& l) { return field(l, 2).size() > 63; })) << "a system name too long to keep";
  EXPECT_TRUE(any([&](const std::string& l) { return field(l, 4).find('@') != std::string::npos; })) << "a sysop with an at sign";
  EXPECT_TRUE(any([&](const std::string& l) { return field(l, 2).find_first_of("%$`|<>\"*\\") != std::string::npos; }))
      << "shell and path characters";
  EXPECT_TRUE(any([](const std::string& l) { return l.rfind("PVT,", 0) == 0 || l.rfind("pvt,", 0) == 0 || l.rfind("HOLD,", 0) == 0 ||
                                                    l.rfind("hold,", 0) == 0 || l.rfind("DOWN,", 0) == 0 || l.rfind("down,", 0) == 0; }))
      << "a keyword in another letter case";
  EXPECT_TRUE(any([](const std::string& l) {
    size_t at = l.find(",INA:");
    return at != std::string::npos && l.find(',', at + 1) - at - 1 > 31;
  })) << "a flag longer than 31 characters";
  EXPECT_TRUE(any([](const std::string& l) { return l.find(",U,") != std::string::npos; })) << "user flags";
  EXPECT_TRUE(any([](const std::string& l) { return l.find(",UENC") != std::string::npos || l.find(",UNEC") != std::string::npos ||
                                                    l.find(",UREC") != std::string::npos || l.find(",UCDP") != std::string::npos; }))
      << "a user flag written together with its U";
  EXPECT_TRUE(any([](const std::string& l) { return l.find("-Unpublished-,300") != std::string::npos; }));
  EXPECT_TRUE(any([](const std::string& l) { return l.rfind(";E ", 0) == 0 || l.rfind(";S  Net ", 0) == 0; })) << "notes of the segments";
}

struct PointCase {
  nlgen::PointForm Form;
  uint16_t ListKind;
  std::string_view Sign;  // what only this form writes
};

class GeneratedPointlist : public NlgenTest, public ::testing::WithParamInterface<PointCase> {};

TEST_P(GeneratedPointlist, ItsPointsBelongToNodesOfTheNodelistAndParseCleanly) {
  const PointCase& c = GetParam();
  std::string nodelist = Nodelist(3000);
  // The addresses of the nodelist are gathered first, as the reference against which each point is
  // looked up.
  ParsedList nodes = ParseWithProjectParser(Read(nodelist), tx::kListNodelist);
  // One point is the smallest list, 2500 spreads over many nodes; each round writes POINTS anew.
  for (uint64_t n : {1ull, 2500ull}) {
    nlgen::PointlistOptions o;
    o.Form = c.Form;
    o.Entries = n;
    o.NodelistPath = Path(nodelist);
    nlgen::ListStats stats = nlgen::WritePointlist(o, Path("POINTS"));
    std::string text = Read("POINTS");
    // The options set no date, yet the header must carry May 2, 2014, which is the date of the
    // nodelist the points were drawn from.
    ExpectListForm(text, "Pointlist", {2014, 5, 2});
    EXPECT_THAT(text, HasSubstr(c.Sign));
    // The number asked for counts points alone, summed over kinds 10 to 13; lines that name the
    // nodes they belong to come on top of it.
    EXPECT_EQ(stats.Kinds[10] + stats.Kinds[11] + stats.Kinds[12] + stats.Kinds[13], n);
    ParsedList parsed = ParseWithProjectParser(text, c.ListKind);
    ExpectKinds(parsed, stats);
    // Putting 0 in place of the point turns its address into that of its node: 2:5/7.3 is looked
    // up as 2:5/7.0.
    for (const auto& [zone, net, node, point] : parsed.Addresses)
      EXPECT_TRUE(nodes.Addresses.count({zone, net, node, 0})) << zone << ":" << net << "/" << node << "." << point;
  }
}

// The Boss form has no list kind of its own here and is parsed as an ordinary nodelist. The line
// end in two of the signs ties the word to the start of a line, so the same letters inside a field
// do not count.
INSTANTIATE_TEST_SUITE_P(Forms, GeneratedPointlist,
                         ::testing::Values(PointCase{nlgen::PointForm::Points24, tx::kListPoints24, "\r\nRegion,"},
                                           PointCase{nlgen::PointForm::DkPoint, tx::kListDkPoint, "BOSS:"},
                                           PointCase{nlgen::PointForm::Boss, tx::kListNodelist, "\r\nBoss,"}));

TEST_F(NlgenTest, AUserListIsSortedByNameAndItsAddressesAreNodesOrTheirPoints) {
  std::string nodelist = Nodelist(3000);
  ParsedList nodes = ParseWithProjectParser(Read(nodelist), tx::kListNodelist);
  nlgen::UserlistOptions o;
  o.Entries = 4000;
  o.NodelistPath = Path(nodelist);
  nlgen::ListStats stats = nlgen::WriteUserlist(o, Path("USERS.LST"));
  std::string text = Read("USERS.LST");
  // A user list has neither a header nor an end-of-file character, so ExpectListForm cannot be
  // used on it.
  EXPECT_EQ(text.find('\x1A'), std::string::npos);
  EXPECT_TRUE(text.ends_with("\r\n"));
  std::vector<std::string> lines = CrLfLines(text);
  ASSERT_EQ(lines.size(), 4000u);
  EXPECT_EQ(stats.Entries, 4000u);

  ParsedList parsed = ParseWithProjectParser(text, tx::kListUserlist);
  ExpectKinds(parsed, stats);
  EXPECT_EQ(parsed.Entries, 4000u);
  for (const auto& [zone, net, node, point] : parsed.Addresses)
    EXPECT_TRUE(nodes.Addresses.count({zone, net, node, 0})) << zone << ":" << net << "/" << node;
  std::vector<std::string> names;
  int commas = 0;
  for (const auto& line : lines) {
    // The address holds no space, so the last space of the line separates it from the name; the
    // next line strips the padding between them.
    std::string name = line.substr(0, line.find_last_of(' '));
    name.erase(name.find_last_not_of(' ') + 1);
    // A comma and space inside the name mark the form with the last name first; the comparison
    // adds 1 or 0.
    commas += name.find(", ") != std::string::npos;
    // The order is judged on upper-case copies, so names that differ in letter case only do not
    // count as out of order.
    for (char& ch : name) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    names.push_back(name);
  }
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
  EXPECT_GT(commas, 3000);
  EXPECT_LT(commas, 4000) << "some names are written first name first";
}

TEST_F(NlgenTest, TheSameSeedGivesTheSameBytesAndAnotherSeedOthers) {
  // Makes a whole set of files from one seed. The nodelist must come first, because the point
  // list, the user list and the next week are all derived from it.
  auto make = [&](const std::string& dir, uint64_t seed) {
    dir_.MakeDirs(dir);
    nlgen::NodelistOptions o;
    o.Entries = 3000;
    o.Seed = seed;
    nlgen::WriteNodelist(o, Path(dir + "/NODELIST.005"));
    nlgen::PointlistOptions p;
    p.Form = nlgen::PointForm::DkPoint;
    p.Seed = seed;
    p.NodelistPath = Path(dir + "/NODELIST.005");
    nlgen::WritePointlist(p, Path(dir + "/DKPOINT.005"));
    nlgen::UserlistOptions u;
    u.Seed = seed;
    u.NodelistPath = p.NodelistPath;
    nlgen::WriteUserlist(u, Path(dir + "/USERS.LST"));
    nlgen::WeekOptions w;
    w.Seed = seed;
    // The new list and its nodediff land beside the old list, as no output directory is set; day 5
    // plus 7 gives the 012 in the names read below.
    nlgen::WriteNextWeek(p.NodelistPath, w);
  };
  make("a", 9);
  make("b", 9);
  make("c", 10);
  for (const char* f : {"NODELIST.005", "DKPOINT.005", "USERS.LST", "NODELIST.012", "NODEDIFF.012"}) {
    std::string a = Read(std::string("a/") + f);
    EXPECT_EQ(a, Read(std::string("b/") + f)) << f;
    // Comparing with another seed as well keeps a generator that ignores its seed from passing.
    EXPECT_NE(a, Read(std::string("c/") + f)) << f;
  }
}

TEST_F(NlgenTest, ImpossibleRequestsAreRefusedWithAReason) {
  std::string nodelist = Nodelist(40);
  dir_.WriteFile("EMPTY.LST", ";A FidoNet Nodelist for Friday, May 2, 2014 -- Day number 122 : 00000\r\n\x1A");
  struct Case {
    std::function<void()> Make;
    const char* Reason;
  };
  auto nodes = [&](uint64_t n, int zones, std::string net) {
    // The parameters are captured by copy because the returned function runs long after this call
    // has ended; references to them would dangle.
    return [=, this] {
      nlgen::NodelistOptions o;
      o.Entries = n;
      o.Zones = zones;
      o.NetName = net;
      nlgen::WriteNodelist(o, Path("OUT"));
    };
  };
  auto points = [&](uint64_t n, std::string list) {
    return [=, this] {
      nlgen::PointlistOptions o;
      o.Entries = n;
      o.NodelistPath = Path(list);
      nlgen::WritePointlist(o, Path("OUT"));
    };
  };
  // Besides the malformed options, the cases cover a nodelist with a header but no entries, far
  // more points than 40 entries can carry, and a nodelist that does not exist.
  const Case cases[] = {
      {nodes(0, 4, "FidoNet"), "at least 1"},
      {nodes(10, 0, "FidoNet"), "zones"},
      {nodes(10, 4, "Fido,Net"), "commas"},
      {nodes(10, 4, std::string(70, 'N')), "at most 99"},
      {points(10, "EMPTY.LST"), "no nodes"},
      {points(10000000, nodelist), "too many points"},
      {points(10, "MISSING"), "cannot open"},
  };
  for (const auto& c : cases) {
    try {
      c.Make();
      // Reached only if nothing was thrown. It records the failure without leaving the loop, so
      // the remaining cases still run.
      ADD_FAILURE() << "no error, expected: " << c.Reason;
    } catch (const nlgen::Error& e) {
      EXPECT_THAT(e.what(), HasSubstr(c.Reason));
    }
  }
  // The refused requests all name OUT as their output, so one look after the loop covers every
  // case.
  EXPECT_FALSE(dir_.Exists("OUT")) << "nothing is left under the output name";
  for (const auto& entry : std::filesystem::directory_iterator(dir_.Host()))
    EXPECT_EQ(entry.path().filename().string().find(".nlgen."), std::string::npos) << "a temporary is left: " << entry.path();
}

}  // namespace
}  // namespace txtest
