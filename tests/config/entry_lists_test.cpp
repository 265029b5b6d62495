// The insertion rule of nlsetup's lists: normalise, drop the invalid and the
// equal, insert before the first greater key.
#include <gtest/gtest.h>

#include "config/entry_lists.h"

namespace {

using tx::InsertResult;

// Sets only the three names and leaves the other fields as the type initialises them. An omitted
// diff gives an empty DiffName, which InsertDefinition accepts.
tx::NodelistDef Definition(std::string defName, std::string list, std::string diff = "") {
  tx::NodelistDef d;
  d.DefName = std::move(defName);
  d.ListName = std::move(list);
  d.DiffName = std::move(diff);
  return d;
}

TEST(ExecList, TwelveEntriesComeOutInTheTextOrderOfTheirOrdinals) {
  std::vector<tx::ExecEntry> list;
  // Twelve is enough to tell text order from numeric order: "10", "11" and "12" must land between
  // "1" and "2", because comparison stops at the first differing character.
  for (int i = 1; i <= 12; ++i)
    EXPECT_EQ(tx::InsertExec(list, {"CMD" + std::to_string(i), std::to_string(i), 0, 0}), InsertResult::Inserted);
  std::vector<std::string> ordinals;
  for (const auto& e : list) ordinals.push_back(e.Ordinal);
  EXPECT_EQ(ordinals, (std::vector<std::string>{"1", "10", "11", "12", "2", "3", "4", "5", "6", "7", "8", "9"}));
}

TEST(ExecList, SameCommandInAnyCaseIsOneEntry) {
  std::vector<tx::ExecEntry> list;
  EXPECT_EQ(tx::InsertExec(list, {"C:\\BIN\\RUN.BAT", "1", 0, 0}), InsertResult::Inserted);
  // Differs from the stored command in case and in two trailing blanks, so both must be gone or
  // ignored before the comparison. The other ordinal does not make it a new entry: Ordinal places
  // an entry, Command identifies it.
  EXPECT_EQ(tx::InsertExec(list, {"c:\\bin\\run.bat  ", "2", 1, 0}), InsertResult::Duplicate);
  ASSERT_EQ(list.size(), 1u);
  // A duplicate leaves the stored entry as it was; the ordinal "2" of the rejected one is not
  // copied over.
  EXPECT_EQ(list[0].Ordinal, "1");
}

TEST(ExecList, TrailingBlanksGoAndAnEmptyCommandIsInvalid) {
  std::vector<tx::ExecEntry> list;
  // Trimming has to come before the test for an empty command, otherwise three blanks would pass
  // as a command.
  EXPECT_EQ(tx::InsertExec(list, {"   ", "1", 0, 0}), InsertResult::Invalid);
  EXPECT_EQ(tx::InsertExec(list, {"RUN  ", "1", 0, 0}), InsertResult::Inserted);
  EXPECT_EQ(list.at(0).Command, "RUN");
}

TEST(DefinitionList, ListNameEqualToDiffNameIsInvalid) {
  std::vector<tx::NodelistDef> list;
  tx::DefinitionProblem problem{};
  // The names differ only in case, so the comparison must work on upper-cased names or ignore
  // case.
  EXPECT_EQ(tx::InsertDefinition(list, Definition("Net", "NODELIST", "nodelist"), &problem), InsertResult::Invalid);
  EXPECT_EQ(problem, tx::DefinitionProblem::ListEqualsDiff);
  EXPECT_EQ(tx::InsertDefinition(list, Definition("", "NODELIST"), &problem), InsertResult::Invalid);
  EXPECT_EQ(problem, tx::DefinitionProblem::NoDefName);
  // ListName and DiffName are both empty here and therefore equal, yet the problem reported is the
  // missing ListName and not ListEqualsDiff.
  EXPECT_EQ(tx::InsertDefinition(list, Definition("Net", ""), &problem), InsertResult::Invalid);
  EXPECT_EQ(problem, tx::DefinitionProblem::NoListName);
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(tx::InsertDefinition(list, Definition("Net", "NODELIST", "NODEDIFF"), &problem), InsertResult::Inserted);
  // The problem is written on success as well: it still held NoListName from the call before and
  // must come back as None.
  EXPECT_EQ(problem, tx::DefinitionProblem::None);
}

// Bits 0 and 1 of ArchiveFlags belong to the list, bits 2 and 3 to the diff. A "?" or "*" in
// either the plain name or the archive name of a side clears both bits of that side. Bits 4 and 5
// stay: with wildcards on both sides 0x3F becomes 0x30.
TEST(DefinitionList, WildcardsInANameClearTheArchiveBitsOfItsSide) {
  struct Case {
    const char* List;
    const char* ListArc;
    const char* Diff;
    const char* DiffArc;
    // What is left of ArchiveFlags when it starts as 0x3F, for instance 0x3C after a wildcard on
    // the list side and 0x33 after one on the diff side.
    uint16_t Kept;
  };
  const Case cases[] = {
      {"NODELIST", "", "NODEDIFF", "", 0x3F},
      {"NODE????", "", "NODEDIFF", "", 0x3F & ~3},
      {"NODELIST", "NODE*", "NODEDIFF", "", 0x3F & ~3},
      {"NODELIST", "", "NODED?FF", "", 0x3F & ~12},
      {"NODELIST", "", "NODEDIFF", "ND*", 0x3F & ~12},
      {"N?", "", "D*", "", 0x30},
  };
  for (const auto& c : cases) {
    tx::NodelistDef d = Definition("Net", c.List, c.Diff);
    d.ListArcName = c.ListArc;
    d.DiffArcName = c.DiffArc;
    // All six bits start set, so a bit cleared on the wrong side shows up as well as one that was
    // not cleared.
    d.ArchiveFlags = 0x3F;
    tx::NormaliseDefinition(d);
    EXPECT_EQ(d.ArchiveFlags, c.Kept) << c.List << " " << c.ListArc << " " << c.Diff << " " << c.DiffArc;
  }
}

TEST(DefinitionList, NormalisationUpperCasesNamesAndPathsAndClearsRedundantArchiveNames) {
  tx::NodelistDef d = Definition("fidonet zone 2", "nodelist", "nodediff");
  d.ListArcName = "NodeList";
  d.DiffArcName = "nodediff.z??";
  d.OwnLstPath = "c:\\nl\\";
  d.OwnBbsPath = "c:\\bbs\\";
  tx::NormaliseDefinition(d);
  // Only the first letter of DefName is raised; the rest keeps its case, unlike the file names and
  // paths below.
  EXPECT_EQ(d.DefName, "Fidonet zone 2");
  EXPECT_EQ(d.ListName, "NODELIST");
  // "NodeList" equals the ListName once both are upper-cased, so it adds nothing and is emptied.
  // The diff's archive name survives below because its extension makes it differ from DiffName.
  EXPECT_EQ(d.ListArcName, "");
  EXPECT_EQ(d.DiffName, "NODEDIFF");
  EXPECT_EQ(d.DiffArcName, "NODEDIFF.Z??");
  EXPECT_EQ(d.OwnLstPath, "C:\\NL\\");
  EXPECT_EQ(d.OwnBbsPath, "C:\\BBS\\");

  // Without a DiffName there is no diff to archive, so a DiffArcName given alone is dropped.
  tx::NodelistDef noDiff = Definition("X", "LIST");
  noDiff.DiffArcName = "ARC";
  tx::NormaliseDefinition(noDiff);
  EXPECT_EQ(noDiff.DiffArcName, "");
}

TEST(DefinitionList, EqualByListNameButPlacedByTheLongKey) {
  std::vector<tx::NodelistDef> list;
  // The DefNames are chosen to run against the ListNames: "Zeta" arrives first but must end up
  // last because of POINTS, not because of its own name.
  ASSERT_EQ(tx::InsertDefinition(list, Definition("Zeta", "POINTS")), InsertResult::Inserted);
  ASSERT_EQ(tx::InsertDefinition(list, Definition("Beta", "NODELIST", "NODEDIFF")), InsertResult::Inserted);
  // Same ListName, other DefName and diff: still the same definition.
  EXPECT_EQ(tx::InsertDefinition(list, Definition("Alpha", "nodelist")), InsertResult::Duplicate);
  // The key begins with ListName padded to 13, so "NODE" sorts first.
  ASSERT_EQ(tx::InsertDefinition(list, Definition("Alpha", "NODE")), InsertResult::Inserted);
  // '2' is lower than 'T', so NODELIS2 goes before NODELIST although its DefName "Gamma" is
  // greater than "Beta". Ordering by DefName would swap the two.
  ASSERT_EQ(tx::InsertDefinition(list, Definition("Gamma", "NODELIS2")), InsertResult::Inserted);
  std::vector<std::string> names;
  for (const auto& d : list) names.push_back(d.ListName);
  EXPECT_EQ(names, (std::vector<std::string>{"NODE", "NODELIS2", "NODELIST", "POINTS"}));
}

TEST(DefinitionList, DefNameOrdersDefinitionsWhoseNamesAgreeUpToTheirPadding) {
  // The key pads every name with blanks, so equal names up to the DefName
  // order by DefName; ListName equality then decides duplicates only.
  std::vector<tx::NodelistDef> list;
  tx::NodelistDef a = Definition("Bbb", "LIST1");
  // The blank at the end is the point of the test. Padded to the key's width, "LIST1" and "LIST1 "
  // are the same text, while compared as they stand they differ.
  tx::NodelistDef b = Definition("Aaa", "LIST1 ");
  ASSERT_EQ(tx::InsertDefinition(list, a), InsertResult::Inserted);
  ASSERT_EQ(tx::InsertDefinition(list, b), InsertResult::Inserted);  // "LIST1 " is another ListName
  // The padded list names tie, so "Aaa" goes before "Bbb" although it arrived later. Comparing the
  // bare ListNames would have put the shorter "LIST1" first.
  EXPECT_EQ(list[0].DefName, "Aaa");
  EXPECT_EQ(list[1].DefName, "Bbb");
}

TEST(MagicList, NamesAreUpperCasedAndEqualInAnyCase) {
  std::vector<tx::MagicEntry> list;
  EXPECT_EQ(tx::InsertMagic(list, {"c:\\bbs\\b.txt", 0}), InsertResult::Inserted);
  // Arrives second but sorts before B.TXT, so it must be inserted at the front and not appended.
  EXPECT_EQ(tx::InsertMagic(list, {"C:\\BBS\\A.TXT", 1}), InsertResult::Inserted);
  EXPECT_EQ(tx::InsertMagic(list, {"C:\\bbs\\B.txt", 1}), InsertResult::Duplicate);
  EXPECT_EQ(tx::InsertMagic(list, {"", 1}), InsertResult::Invalid);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].File, "C:\\BBS\\A.TXT");
  EXPECT_EQ(list[1].File, "C:\\BBS\\B.TXT");
  // The first arrival had At 0 and the rejected duplicate At 1, so a 0 here shows that the stored
  // entry was not overwritten.
  EXPECT_EQ(list[1].At, 0);
}

TEST(TranslationList, ReplacementUpperCasedAndCharacterCaseIgnored) {
  std::vector<tx::Translation> list;
  EXPECT_EQ(tx::InsertTranslation(list, {"\x84", "ae"}), InsertResult::Inserted);
  EXPECT_EQ(tx::InsertTranslation(list, {"\x81", "UE"}), InsertResult::Inserted);
  // Char alone is the key: another replacement for the same character is a duplicate, not an
  // update.
  EXPECT_EQ(tx::InsertTranslation(list, {"\x84", "A"}), InsertResult::Duplicate);
  EXPECT_EQ(tx::InsertTranslation(list, {"", "A"}), InsertResult::Invalid);
  // Both halves are required; a character without a replacement is refused just like a replacement
  // without a character.
  EXPECT_EQ(tx::InsertTranslation(list, {"\x99", ""}), InsertResult::Invalid);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].Char, "\x81");
  EXPECT_EQ(list[1].Replacement, "AE");
}

TEST(ModemList, NamesUpperCasedOrderedAndUnique) {
  std::vector<tx::ModemSource> list;
  EXPECT_EQ(tx::InsertModem(list, {"v32b", 14400, 9, 0}), InsertResult::Inserted);
  EXPECT_EQ(tx::InsertModem(list, {"HST", 9600, 0, 2}), InsertResult::Inserted);
  // Equal to the first entry only after that one's name was upper-cased on its way in. Speed and
  // bit numbers play no part in the comparison.
  EXPECT_EQ(tx::InsertModem(list, {"V32B", 0, 10, 0}), InsertResult::Duplicate);
  EXPECT_EQ(tx::InsertModem(list, {"", 0, 10, 0}), InsertResult::Invalid);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].Name, "HST");
  EXPECT_EQ(list[1].Name, "V32B");
  // Still the 9 of the first V32B and not the 10 of the duplicate.
  EXPECT_EQ(list[1].NodeBit, 9);
}

TEST(DialList, SecondLineWithTheSamePatternIsDropped) {
  std::vector<tx::DialSource> list;
  EXPECT_EQ(tx::InsertDial(list, {"1-", "1"}), InsertResult::Inserted);
  // The replacement is not part of the key, so for one pattern the first line wins.
  EXPECT_EQ(tx::InsertDial(list, {"1-", "2"}), InsertResult::Duplicate);
  EXPECT_EQ(tx::InsertDial(list, {"", "2"}), InsertResult::Invalid);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].Replacement, "1");
}

TEST(CostList, CostAndFeeLoseLeadingZerosAndAllTextsTrailingBlanks) {
  struct Case {
    const char* Cost;
    const char* Fee;
    const char* CostAfter;
    const char* FeeAfter;
  };
  // Only leading zeros go: "015" becomes "15", but "10 " keeps its zero and loses just the blank.
  // A text of nothing but zeros ends up empty, so "0" and "" are stored alike.
  const Case cases[] = {{"0", "0", "", ""}, {"015", "007", "15", "7"}, {"10 ", "0 ", "10", ""}, {"", "", "", ""}};
  for (const auto& c : cases) {
    // Each round inserts the same pattern, so it starts with a fresh list and can expect Inserted
    // every time.
    std::vector<tx::CostSource> list;
    ASSERT_EQ(tx::InsertCost(list, {"31- ", c.Cost, c.Fee, "Netherlands  ", "NL "}), InsertResult::Inserted);
    EXPECT_EQ(list[0].Cost, c.CostAfter) << c.Cost;
    EXPECT_EQ(list[0].Fee, c.FeeAfter) << c.Fee;
    EXPECT_EQ(list[0].Pattern, "31-");
    EXPECT_EQ(list[0].Comment, "Netherlands");
    EXPECT_EQ(list[0].Code, "NL");
  }
}

TEST(OverrideList, FlagListUpperCasedPasswordTrimmedAddressIsTheKey) {
  std::vector<tx::NodeOverrideSource> list;
  EXPECT_EQ(tx::InsertOverride(list, {"2:280/1", "", "Secret  ", "v32b,xa"}), InsertResult::Inserted);
  EXPECT_EQ(tx::InsertOverride(list, {"1:1/1", "1-1", "", ""}), InsertResult::Inserted);
  // The phone number differs but the address does not, and the address alone decides.
  EXPECT_EQ(tx::InsertOverride(list, {"2:280/1", "5", "", ""}), InsertResult::Duplicate);
  EXPECT_EQ(tx::InsertOverride(list, {"", "5", "", ""}), InsertResult::Invalid);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].Address, "1:1/1");
  // The password loses its trailing blanks but keeps its case, while the flag list next to it is
  // upper-cased.
  EXPECT_EQ(list[1].Password, "Secret");
  EXPECT_EQ(list[1].FlagList, "V32B,XA");
}

TEST(InclExclList, OneEntryPerAddressWhateverItsKind) {
  std::vector<tx::NodeInclExclSource> list;
  EXPECT_EQ(tx::InsertInclExcl(list, {0, "2:280/*", 1}), InsertResult::Inserted);
  // An exclude for an address that already has an include is refused, so one address cannot carry
  // both.
  EXPECT_EQ(tx::InsertInclExcl(list, {1, "2:280/*", 1}), InsertResult::Duplicate);
  EXPECT_EQ(tx::InsertInclExcl(list, {1, "*", 1}), InsertResult::Inserted);
  EXPECT_EQ(tx::InsertInclExcl(list, {1, "", 1}), InsertResult::Invalid);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].Address, "*");
  // Exclude is still 0: the include that came first was kept and the later exclude did not change
  // it.
  EXPECT_EQ(list[1].Exclude, 0);
}

TEST(EntryLists, EqualKeysKeepTheirOrderOfArrival) {
  // The editor can give two commands one ordinal: the later one goes after.
  std::vector<tx::ExecEntry> list;
  ASSERT_EQ(tx::InsertExec(list, {"FIRST", "3", 0, 0}), InsertResult::Inserted);
  // No stored key is greater than "3", so this goes to the end, behind FIRST. Inserting before the
  // first key that is not smaller would reverse the two.
  ASSERT_EQ(tx::InsertExec(list, {"SECOND", "3", 0, 0}), InsertResult::Inserted);
  ASSERT_EQ(tx::InsertExec(list, {"ZERO", "1", 0, 0}), InsertResult::Inserted);
  EXPECT_EQ(list[0].Command, "ZERO");
  EXPECT_EQ(list[1].Command, "FIRST");
  EXPECT_EQ(list[2].Command, "SECOND");
}

}  // namespace
