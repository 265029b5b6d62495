// Next week's lists and nodediffs: the nodediff applied to the old list gives
// the new list byte for byte, the new header states the new date and the CRC
// of the new body, and the reference applier reports each kind of fault.
#include <gmock/gmock.h>

#include <algorithm>
#include <cctype>
#include <functional>

#include "config/configuration.h"
#include "nodelist/nlheader.h"
#include "tests/nlgen/nlgen_fixture.h"

namespace txtest {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Two checks that complement each other. ExpectApplies shows that the nodediff leads to the new
// list by way of the generator's own applier, while ExpectDiffForm reads the commands without it.
// Names are relative to the scratch directory, and each call of ExpectApplies overwrites APPLIED.
class NextWeek : public NlgenTest {
 protected:
  // Applies DIFF to OLD and expects exactly NEW, without notes.
  void ExpectApplies(const std::string& oldName, const std::string& diffName, const std::string& newName) {
    nlgen::ApplyResult r = nlgen::ApplyDiff(Path(oldName), Path(diffName), Path("APPLIED"));
    EXPECT_EQ(r.Code, 0) << oldName << " + " << diffName;
    EXPECT_THAT(r.Notes, IsEmpty());
    // Compared inside EXPECT_TRUE, so that a mismatch prints the names and not two whole lists.
    EXPECT_TRUE(Read("APPLIED") == Read(newName)) << oldName << " + " << diffName << " is not " << newName;
  }
  // The nodediff is a copy of the old header followed by well-formed commands
  // whose counts cover both lists.
  void ExpectDiffForm(const std::string& oldName, const std::string& diffName, const std::string& newName) {
    std::vector<std::string> diff = CrLfLines(Read(diffName));
    std::vector<std::string> old = CrLfLines(Read(oldName)), now = CrLfLines(Read(newName));
    ASSERT_FALSE(diff.empty());
    EXPECT_EQ(diff[0], old[0]);
    EXPECT_TRUE(Read(diffName).ends_with("\r\n\x1A"));
    uint64_t copied = 0, deleted = 0, added = 0;
    for (size_t i = 1; i < diff.size(); ++i) {
      const std::string& c = diff[i];
      ASSERT_TRUE(c.size() >= 2 && (c[0] == 'A' || c[0] == 'C' || c[0] == 'D')) << "line " << i + 1 << ": " << c;
      ASSERT_EQ(c.find_first_not_of("0123456789", 1), std::string::npos) << c;
      uint64_t n = std::stoull(c.substr(1));
      ASSERT_GE(n, 1u);
      // A single command's count must fit in 16 bits.
      ASSERT_LE(n, 65535u);
      (c[0] == 'A' ? added : c[0] == 'C' ? copied : deleted) += n;
      // The lines that follow an A command are text, not commands, and may themselves begin with
      // A, C or D. With A2 at line index 1, i moves to 3 and the loop's step to 4, the next
      // command.
      if (c[0] == 'A') i += n;
    }
    // Every old line, the header included, is either copied or deleted, and every new line is
    // either copied or added; a count that is off by one breaks one of the two sums.
    EXPECT_EQ(copied + deleted, old.size());
    EXPECT_EQ(copied + added, now.size());
  }
};

TEST_F(NextWeek, TheNodediffGivesTheNewListWhoseHeaderStatesDateAndCrc) {
  std::string old = Nodelist(20000);
  // Default options: of 20000 entries they change 200, which is 1 percent, and remove and add 60
  // each, so the number of entries stays the same.
  nlgen::WeekResult week = nlgen::WriteNextWeek(Path(old), {});
  EXPECT_EQ(week.ListPath, Path("NODELIST.129"));
  EXPECT_EQ(week.DiffPath, Path("NODEDIFF.129"));
  EXPECT_EQ(week.NewDayNumber, 129);
  EXPECT_EQ(week.Changed, 200u);
  EXPECT_EQ(week.Removed, 60u);
  EXPECT_EQ(week.Added, 60u);
  ExpectApplies(old, "NODEDIFF.129", "NODELIST.129");
  ExpectDiffForm(old, "NODEDIFF.129", "NODELIST.129");

  std::string text = Read("NODELIST.129");
  // The length leaves out the final end-of-file character, which the CRC does not cover.
  tx::NodelistHeader h = tx::ParseHeaderBlock(reinterpret_cast<const uint8_t*>(text.data()), text.size() - 1);
  EXPECT_EQ(h.DayNumber, 129);
  EXPECT_EQ(h.StatedCrc, h.RunningCrc);
  EXPECT_EQ(text.substr(0, text.find("\r\n")), nlgen::HeaderText("FidoNet", "Nodelist", {2014, 5, 9}, h.StatedCrc));
  ParsedList parsed = ParseWithProjectParser(text, tx::kListNodelist);
  EXPECT_THAT(parsed.Malformed, IsEmpty());
  EXPECT_EQ(parsed.Entries, 20000u);
  EXPECT_EQ(parsed.DuplicateAddresses, 0u);
}

TEST_F(NextWeek, AChainOfWeeksAcrossTheYearsEnd) {
  std::string first = Nodelist(4000, 2, 3, {2026, 12, 18});
  nlgen::WeekOptions o;
  o.OutDir = Path("weeks");
  std::string list = Path(first);
  // December 18, 2026 is day 352, so the weeks after it are day 359, then January 1 as day 1, then
  // day 8.
  std::vector<std::string> names = {"NODELIST.359", "NODELIST.001", "NODELIST.008"};
  for (size_t w = 0; w < names.size(); ++w) {
    nlgen::WeekResult r = nlgen::WriteNextWeek(list, o);
    ASSERT_EQ(r.ListPath, Path("weeks/" + names[w]));
    // Only the first list lies in the scratch directory itself; the later ones are read from the
    // output directory.
    std::string oldName = w == 0 ? first : "weeks/" + names[w - 1];
    std::string diffName = "weeks/NODEDIFF." + names[w].substr(9);
    ExpectApplies(oldName, diffName, "weeks/" + names[w]);
    // Each week is made from the list just written, so an error in one week is carried into the
    // next.
    list = r.ListPath;
  }
  nlgen::HeaderInfo h = nlgen::ReadHeaderInfo(list);
  EXPECT_EQ(h.DateStated, (nlgen::Date{2027, 1, 8}));
  EXPECT_TRUE(h.CrcOk());
}

TEST_F(NextWeek, TheRealListGetsItsNextWeek) {
  dir_.WriteFile("NODELIST.122", ReadTestData("real/NODELIST.122"));
  nlgen::WeekResult week = nlgen::WriteNextWeek(Path("NODELIST.122"), {});
  // The exact numbers depend on the size of the real list, so only the presence of each sort of
  // change is required.
  EXPECT_GT(week.Changed, 0u);
  EXPECT_GT(week.Removed, 0u);
  EXPECT_GT(week.Added, 0u);
  ExpectApplies("NODELIST.122", "NODEDIFF.129", "NODELIST.129");
  ExpectDiffForm("NODELIST.122", "NODEDIFF.129", "NODELIST.129");
  std::string text = Read("NODELIST.129");
  // The text ends before the CRC, which is checked separately by comparing the stated with the
  // running one.
  EXPECT_EQ(text.rfind(";A FidoNet Nodelist for Friday, May 9, 2014 -- Day number 129 : ", 0), 0u);
  tx::NodelistHeader h = tx::ParseHeaderBlock(reinterpret_cast<const uint8_t*>(text.data()), text.size() - 1);
  EXPECT_EQ(h.StatedCrc, h.RunningCrc);
  ParsedList parsed = ParseWithProjectParser(text, tx::kListNodelist, 2);
  EXPECT_THAT(parsed.Malformed, IsEmpty());
  EXPECT_EQ(parsed.DuplicateAddresses, 0u);
}

TEST_F(NextWeek, NothingChangedButTheHeader) {
  std::string old = Nodelist(500);
  nlgen::WeekOptions o;
  // With no entries touched, the new date still changes the header line.
  o.Change = o.Remove = o.Add = 0;
  nlgen::WeekResult week = nlgen::WriteNextWeek(Path(old), o);
  std::vector<std::string> diff = CrLfLines(Read("NODEDIFF.129"));
  // The five lines are the old header, D1, A1, the new header and one C command for all the lines
  // after it. The assertion also guards the indexing below.
  ASSERT_EQ(diff.size(), 5u);
  EXPECT_EQ(diff[1], "D1");
  EXPECT_EQ(diff[2], "A1");
  EXPECT_EQ(diff[4], "C" + std::to_string(CrLfLines(Read(old)).size() - 1));
  EXPECT_EQ(week.Changed + week.Removed + week.Added, 0u);
  ExpectApplies(old, "NODEDIFF.129", "NODELIST.129");
}

TEST_F(NextWeek, PointListsAreRefused) {
  std::string nodelist = Nodelist(500);
  for (auto form : {nlgen::PointForm::Points24, nlgen::PointForm::DkPoint, nlgen::PointForm::Boss}) {
    nlgen::PointlistOptions o;
    o.Form = form;
    o.Entries = 50;
    o.NodelistPath = Path(nodelist);
    nlgen::WritePointlist(o, Path("POINTS.122"));
    // EXPECT_THROW looks only at the type of the exception. The inner handler therefore checks the
    // message and throws the same exception on, without which the outer check would see none.
    EXPECT_THROW(
        {
          try {
            nlgen::WriteNextWeek(Path("POINTS.122"), {});
          } catch (const nlgen::Error& e) {
            EXPECT_THAT(e.what(), HasSubstr("point list"));
            throw;
          }
        },
        nlgen::Error);
    EXPECT_FALSE(dir_.Exists("POINTS.129"));
  }
}

// A list made from another by a transformation of its lines.
std::string Transformed(const std::string& text, const std::function<void(std::vector<std::string>&)>& change) {
  // The splitter drops the end-of-file character, and the return below puts exactly one back. The
  // header is not recomputed, so after a change it may state a CRC that the body no longer has.
  std::vector<std::string> lines = CrLfLines(text);
  change(lines);
  std::string out;
  for (const auto& l : lines) out += l + "\r\n";
  return out + "\x1A";
}

TEST_F(NextWeek, TheGenericNodediffReproducesAnyNewList) {
  std::string old = Nodelist(6000, 4);
  nlgen::WriteNextWeek(Path(old), {});
  // The second week is made from the first, which gives NODELIST.136 and a nodediff that does not
  // start from the oldest list.
  nlgen::WriteNextWeek(Path("NODELIST.129"), {});
  std::string base = Read(old);
  struct Case {
    const char* Name;
    std::string Text;
    bool MostlyCopied;
  };
  nlgen::NodelistOptions other;
  other.Entries = 3000;
  other.Seed = 77;
  nlgen::WriteNodelist(other, Path("OTHER"));
  const Case cases[] = {
      {"two weeks later", Read("NODELIST.136"), true},
      {"the same list", base, true},
      {"two nets swapped", Transformed(base, [](auto& l) { std::rotate(l.begin() + 100, l.begin() + 160, l.begin() + 300); }), true},
      {"every line doubled", Transformed(base, [](auto& l) {
         std::vector<std::string> d;
         for (auto& x : l) d.push_back(x), d.push_back(x);
         l = d;
       }), false},
      {"only the header", Transformed(base, [](auto& l) { l.resize(1); }), false},
      {"another list", Read("OTHER"), false},
  };
  for (const auto& c : cases) {
    dir_.WriteFile("NEW", c.Text);
    nlgen::DiffCounts counts = nlgen::WriteDiff(Path(old), Path("NEW"), Path("DIFF"));
    nlgen::ApplyResult r = nlgen::ApplyDiff(Path(old), Path("DIFF"), Path("APPLIED"));
    // Only the header bit is tested, because several of the new lists keep a header whose CRC does
    // not match their body.
    EXPECT_FALSE(r.Code & nlgen::kHeaderMismatch) << c.Name;
    EXPECT_THAT(r.Notes, IsEmpty()) << c.Name;
    EXPECT_TRUE(Read("APPLIED") == c.Text) << c.Name;
    ExpectDiffForm(old, "DIFF", "NEW");
    if (c.MostlyCopied) {
      // Copied lines must outnumber the deleted and added ones more than nine to one, so a
      // nodediff that replaces the whole list would fail although it applies correctly. For the
      // same list the right side is 0.
      EXPECT_GT(counts.Copied, 9 * (counts.Deleted + counts.Added)) << c.Name;
    }
  }
}

TEST_F(NextWeek, TheApplierReportsEachFault) {
  std::string old = Nodelist(2000);
  nlgen::WriteNextWeek(Path(old), {});
  nlgen::WriteNextWeek(Path("NODELIST.129"), {});
  std::string text = Read(old), diff = Read("NODEDIFF.129");
  std::string editedBody = text;
  // Starting from the middle keeps the edit in the body and away from the header line.
  size_t letter = text.size() / 2;
  while (!std::isalpha(static_cast<unsigned char>(text[letter]))) ++letter;
  // The choice between two letters makes sure the byte really changes, while the length stays the
  // same.
  editedBody[letter] = text[letter] == 'x' ? 'y' : 'x';
  std::string editedDiff = diff;
  // The first A1 adds the new header; searching from one byte after it finds the next one, which
  // adds an entry. The pattern is 6 bytes long, so the insertion below goes at the start of the
  // added line.
  size_t added = editedDiff.find("\r\nA1\r\n", diff.find("\r\nA1\r\n") + 1);  // the first added entry
  ASSERT_NE(added, std::string::npos);
  editedDiff.insert(added + 6, "X");
  std::string noted = diff;
  // Placed directly after the header line, where the first command is expected; neither line
  // begins with A, C or D.
  noted.insert(noted.find("\r\n") + 2, "; a comment line\r\nB12\r\n");
  struct Case {
    const char* Name;
    std::string List, Diff;
    int Code;
    const char* Note;  // expected in the notes; "" none; nullptr not looked at
  };
  // Faults are bits that can be joined. An edit in the old list shows in both CRCs, since the
  // edited line is carried over to the new list, whereas a changed added line spoils the new CRC
  // alone. Lines that are no commands are noted but leave the code at 0.
  const Case cases[] = {
      {"the nodediff of the week after", text, Read("NODEDIFF.136"), nlgen::kHeaderMismatch | nlgen::kNewCrcFails, nullptr},
      {"an old list edited after it was made", editedBody, diff, nlgen::kOldCrcFails | nlgen::kNewCrcFails, ""},
      {"an added line changed", text, editedDiff, nlgen::kNewCrcFails, ""},
      {"lines that are no commands", text, noted, 0, "no command, skipped"},
      {"a nodediff that stops early", text, diff.substr(0, diff.find("\r\nC") + 2) + "\x1A", nlgen::kNewCrcFails,
       "neither copied nor deleted"},
  };
  for (const auto& c : cases) {
    dir_.WriteFile("L", c.List);
    dir_.WriteFile("D", c.Diff);
    nlgen::ApplyResult r = nlgen::ApplyDiff(Path("L"), Path("D"), "");
    // Compared as a whole, so a fault reported beyond the expected ones fails too.
    EXPECT_EQ(r.Code, c.Code) << c.Name;
    std::string notes;
    for (const auto& n : r.Notes) notes += n + "\n";
    if (c.Note == nullptr) continue;  // whatever the commands meet in a list they were not made for
    if (*c.Note == 0)
      EXPECT_EQ(notes, "") << c.Name;
    else
      EXPECT_THAT(notes, HasSubstr(c.Note)) << c.Name;
  }
}

TEST(NlgenNames, TheAppliedListTakesTheNodediffsDayNumber) {
  // Only a numeric extension is exchanged, and the letter case of the list's own name is kept; a
  // name ending in TXT or without an extension stays as it is.
  EXPECT_EQ(nlgen::AppliedName("NODELIST.016", "NODEDIFF.023"), "NODELIST.023");
  EXPECT_EQ(nlgen::AppliedName("nodelist.016", "nodediff.023"), "nodelist.023");
  EXPECT_EQ(nlgen::AppliedName("NODELIST.TXT", "NODEDIFF.023"), "NODELIST.TXT");
  EXPECT_EQ(nlgen::AppliedName("NODELIST", "NODEDIFF.023"), "NODELIST");
}

}  // namespace
}  // namespace txtest
