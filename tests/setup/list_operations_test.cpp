// The list windows' operations on the entry lists: Enter, Ins, Del, F6, the
// marks, and what the definitions and the flags offer beyond them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "setup/items/definition_tools.h"
#include "setup/items/flag_file.h"
#include "setup/items/window_records.h"
#include "setup/language/text_numbers.h"
#include "tests/setup/editor_fixture.h"

namespace txtest {
namespace {

using tx::FieldId;
using tx::ListId;
using tx::WindowId;

// Entry lists are made over the settings of the fixture and changed by the edit, copy, insert and
// delete operations, with a lambda in the place of the dialog. An operation writes through to the
// settings and moves the cursor and marks in the view, so the tests compare the stored entries and
// the view after it. A derived fixture adds three definitions for the tools that copy fields,
// search for lists and check directories. The tests at the end need no list: they cover the text,
// the default name and the writing of the flag file.
class ListOperations : public EditorModelTest {
 protected:
  std::unique_ptr<tx::EntryList> List(ListId id) { return tx::MakeEntryList(id, setup); }
  // The operations and Type share this object: while the dialog lambda runs, it leads to the copy
  // being edited, so what Type enters lands in the entry and not in the list.
  tx::EditTarget target = Settings();
  // Kept from one operation to the next within a test, so the cursor and marks that one call
  // leaves are the starting point of the following call.
  tx::ListView view;
};

// Reduces the entries to their keys in list order, so one comparison shows order, duplicates and
// missing entries together.
std::vector<std::string> Patterns(const std::vector<tx::DialSource>& dials) {
  std::vector<std::string> patterns;
  for (const tx::DialSource& d : dials) patterns.push_back(d.Pattern);
  return patterns;
}

// Enter on the dial entries, by what the dialog does to the copy.
TEST_F(ListOperations, EnterPutsTheChangedEntryBackByTheRule) {
  // One edit on the list 1-, 31-, 49- and the state it must leave. With the cursor on 0 and 50-
  // typed, 1- is taken out, 31- and 49- move up, and the changed entry goes in behind them at
  // index 2, where the cursor follows it.
  struct Case {
    const char* what;
    size_t cursor;
    const char* pattern;  // typed into the pattern field; nullptr: not touched
    const char* replacement;
    std::vector<std::string> after;
    // When the edited entry is dropped for an equal one, the cursor goes to that one. When it is
    // dropped for its empty key, the cursor keeps its index and so stands on the entry that moved
    // up, here 49-.
    size_t cursorAfter;
    // Also true when the edited entry was dropped, since the list is then shorter; it is false
    // here only where the dialog touched nothing.
    bool changed;
  } cases[] = {
      {"nothing changed", 1, nullptr, nullptr, {"1-", "31-", "49-"}, 1, false},
      {"the replacement only", 1, nullptr, "0", {"1-", "31-", "49-"}, 1, true},
      {"a pattern that sorts elsewhere", 0, "50-", nullptr, {"31-", "49-", "50-"}, 2, true},
      // The changed entry equals another: it is dropped, the other stays and
      // the cursor stands on it.
      {"the pattern of another entry", 0, "49-", nullptr, {"31-", "49-"}, 1, true},
      {"the pattern of the entry before it", 2, "31-", nullptr, {"1-", "31-"}, 1, true},
      // A copy without its key is invalid and dropped.
      {"the pattern cleared", 1, "", nullptr, {"1-", "49-"}, 1, true},
  };
  for (const Case& c : cases) {
    // Filled again in each round, because the edit of the round before has changed the settings
    // themselves.
    setup.Dials = {{"1-", "1"}, {"31-", "31"}, {"49-", "49"}};
    auto list = List(ListId::Dials);
    view = tx::ListView{};
    view.Cursor = c.cursor;
    tx::ListChange change = tx::EditEntry(*list, view, target, [&] {
      // A null pointer and an empty string differ here: null leaves the field alone, while "" is
      // typed and clears the key.
      if (c.pattern) Type(target, WindowId::DialEntry, FieldId::DialPattern, c.pattern);
      if (c.replacement) Type(target, WindowId::DialEntry, FieldId::DialReplacement, c.replacement);
    });
    EXPECT_EQ(Patterns(setup.Dials), c.after) << c.what;
    EXPECT_EQ(view.Cursor, c.cursorAfter) << c.what;
    EXPECT_EQ(change.Changed, c.changed) << c.what;
  }
}

// Right after the copy the list holds two entries with the key 1-. Enter on the copy applies the
// rule for equal keys, and since only the replacement was typed, the copy is dropped together with
// its 9.
TEST_F(ListOperations, CopyThenEnterWithoutChangingTheKeyDropsTheCopy) {
  setup.Dials = {{"1-", "1"}, {"31-", "31"}};
  auto list = List(ListId::Dials);
  view.Cursor = 0;
  EXPECT_TRUE(tx::CopyEntry(*list, view).Changed);
  EXPECT_EQ(Patterns(setup.Dials), (std::vector<std::string>{"1-", "1-", "31-"}));
  EXPECT_EQ(view.Cursor, 1u);  // on the copy, directly behind
  tx::EditEntry(*list, view, target, [&] { Type(target, WindowId::DialEntry, FieldId::DialReplacement, "9"); });
  EXPECT_EQ(Patterns(setup.Dials), (std::vector<std::string>{"1-", "31-"}));
  // Still the original's value: the copy was dropped, not merged into the entry it equals.
  EXPECT_EQ(setup.Dials[0].Replacement, "1");
  EXPECT_EQ(view.Cursor, 0u);
}

// Ins and then Esc without a field accepted: the empty entry is invalid in
// every list, so nothing is added.
TEST_F(ListOperations, InsertThenEscAddsNothingToAnyList) {
  // Goes over the list numbers up to Count, so a list added before Count is tested without a
  // change here.
  for (uint32_t id = 0; id < static_cast<uint32_t>(ListId::Count); ++id) {
    auto list = List(static_cast<ListId>(id));
    size_t before = list->Size();
    // A new view for each list, so that no cursor or marks from a list of another length are
    // carried over.
    view = tx::ListView{};
    tx::ListChange change = tx::NewEntry(*list, view, target, [] {});
    EXPECT_EQ(list->Size(), before) << "list " << id;
    EXPECT_FALSE(change.Changed) << "list " << id;
  }
  // A new definition starts from the template, which has no name: the rule
  // says why it was left out.
  auto definitions = List(ListId::Definitions);
  EXPECT_EQ(tx::NewEntry(*definitions, view, target, [] {}).Problem, tx::DefinitionProblem::NoDefName);
}

// HST sorts between CM and V32B, so both the entry and the cursor have to end at index 1, although
// the cursor started at 0.
TEST_F(ListOperations, InsertPutsTheNewEntryInOrderAndTheCursorOnIt) {
  setup.Modems = {{"CM", 0, 5, 0}, {"V32B", 0, 0, 0}};
  auto list = List(ListId::Flags);
  tx::ListChange change = tx::NewEntry(*list, view, target, [&] {
    Type(target, WindowId::FlagEntry, FieldId::FlagName, "hst");
    Type(target, WindowId::FlagEntry, FieldId::FlagBaud, "9600");
  });
  EXPECT_TRUE(change.Changed);
  ASSERT_EQ(setup.Modems.size(), 3u);
  EXPECT_EQ(setup.Modems[1].Name, "HST");  // upper-cased by the list's rule
  EXPECT_EQ(setup.Modems[1].Baud, 9600);
  EXPECT_EQ(view.Cursor, 1u);
}

// The three rounds work on one list, each on what the last one left. Deleting 49- at the end moves
// the cursor back from 2 to 1, deleting 1- at the front leaves it at 0 on the entry that moved up,
// and deleting the last entry leaves it at 0 in an empty list.
TEST_F(ListOperations, DeleteTakesTheEntryUnderTheCursorWithoutAsking) {
  setup.Dials = {{"1-", "1"}, {"31-", "31"}, {"49-", "49"}};
  auto list = List(ListId::Dials);
  const struct {
    size_t cursor;
    std::vector<std::string> after;
    size_t cursorAfter;
  } cases[] = {{2, {"1-", "31-"}, 1}, {0, {"31-"}, 0}, {0, {}, 0}};
  for (const auto& c : cases) {
    view.Cursor = c.cursor;
    EXPECT_TRUE(tx::DeleteEntry(*list, view).Changed);
    EXPECT_EQ(Patterns(setup.Dials), c.after);
    EXPECT_EQ(view.Cursor, c.cursorAfter);
  }
  EXPECT_FALSE(tx::DeleteEntry(*list, view).Changed);  // nothing left to delete
}

// Marks are kept by position, beside the list and not in the entries, so a move or an insertion
// has to be made in both. Otherwise a mark would end up on a neighbour, and the copying into
// marked definitions would change the wrong one.
TEST_F(ListOperations, MarksFollowTheirEntries) {
  // Emptied first, so that AAA, BBB and CCC have the indices 0 to 2 used below.
  setup.Blocks.NodelistTable = {};
  for (const char* name : {"AAA", "BBB", "CCC"}) {
    tx::NodelistDef d;
    d.DefName = name;
    d.ListName = name;
    tx::InsertDefinition(setup.Blocks.NodelistTable, d);
  }
  auto list = List(ListId::Definitions);
  tx::FitView(view, list->Size());
  tx::ToggleMark(view, list->Size());  // AAA, the cursor goes down
  EXPECT_EQ(view.Cursor, 1u);
  EXPECT_EQ(tx::MarkedCount(view), 1u);
  // AAA renamed to ZZZ moves to the end, its mark with it.
  view.Cursor = 0;
  // Only the list name is typed, and the definition moves to the end by it. Its mark goes from
  // index 0 to index 2, and BBB and CCC move up without one.
  tx::EditEntry(*list, view, target, [&] { Type(target, WindowId::Definition, FieldId::ListName, "ZZZ"); });
  EXPECT_EQ(setup.Blocks.NodelistTable[2].ListName, "ZZZ");
  EXPECT_EQ(view.Marks, (std::vector<bool>{false, false, true}));
  EXPECT_EQ(view.Cursor, 2u);
  tx::CopyEntry(*list, view);  // the copy is not marked
  EXPECT_EQ(view.Marks, (std::vector<bool>{false, false, true, false}));
  tx::MarkAll(view, list->Size());
  EXPECT_EQ(tx::MarkedCount(view), 4u);
  tx::ClearMarks(view, list->Size());
  EXPECT_EQ(tx::MarkedCount(view), 0u);
}

// A dialog that ends the editor (a window that does not fit) keeps the entry
// it had taken out.
TEST_F(ListOperations, AnEntryTakenOutComesBackWhenTheDialogFails) {
  setup.Dials = {{"1-", "1"}, {"31-", "31"}};
  auto list = List(ListId::Dials);
  view.Cursor = 1;
  // The exception has to leave EditEntry as it was thrown, so the entry must be put back on the
  // way out. A return to the list by the normal path alone would lose it, as it is out of the list
  // while the dialog runs.
  EXPECT_THROW(tx::EditEntry(*list, view, target,
                             [&] {
                               Type(target, WindowId::DialEntry, FieldId::DialReplacement, "0");
                               // Thrown after the field was typed, so the test can tell that the
                               // entry comes back with the new replacement 0 and not with the old
                               // 31.
                               throw 1;
                             }),
               int);
  EXPECT_EQ(Patterns(setup.Dials), (std::vector<std::string>{"1-", "31-"}));
  EXPECT_EQ(setup.Dials[1].Replacement, "0");
}

// Starts each test with three definitions at known indices, nothing marked and the archive bit
// 0x10 set, so that a copied bit can be told from one that was there before.
class DefinitionTools : public ListOperations {
 protected:
  // push_back does not sort, so the names are given in the order that the list keeps.
  DefinitionTools() {
    for (const char* name : {"AAA", "BBB", "CCC"}) {
      tx::NodelistDef d;
      d.DefName = name;
      d.ListName = name;
      d.ArchiveFlags = 0x10;
      setup.Blocks.NodelistTable.push_back(d);
    }
    tx::FitView(view, 3);
  }
  // The result has two kinds of nothing: 0 means that the field can be copied but no definition is
  // marked, and an empty optional means that the field is not one to copy. bits selects the item
  // for one bit of a flag field.
  std::optional<size_t> Copy(FieldId field, uint32_t bits = 0) {
    return tx::CopyToMarked(setup.Blocks.NodelistTable, view, source, ItemFor(WindowId::Definition, field, bits));
  }
  // Stands for the definition open in the dialog. It is not in the table, so its values can reach
  // the table only by the copy.
  tx::NodelistDef source;
};

TEST_F(DefinitionTools, F7WithNoMarksReportsNoneChanged) {
  EXPECT_EQ(Copy(FieldId::KeepNode), 0u);
  EXPECT_EQ(tx::CopiedMessage(0), "0/0 definitions changed");
}

TEST_F(DefinitionTools, F7CopiesTheFieldUnderTheCursorIntoTheMarked) {
  // The middle definition stays unmarked as a check that the copy leaves it alone.
  view.Marks = {true, false, true};
  source.KeepNode = 999;
  source.OwnLstPath = "C:\\OWN\\";
  source.ArchiveFlags = 0x01;  // bit 0x10 clear in the source
  source.DescFlags = 0x10;
  source.RaAttr = 0x44;
  source.DefName = "Other";
  EXPECT_EQ(Copy(FieldId::KeepNode), 2u);
  EXPECT_EQ(Copy(FieldId::OwnLstPath), 2u);
  // The marked definitions hold 0x10 and the source 0x01. Taking over the one bit gives 0x11;
  // copying the whole field would give 0x01 and lose a setting that the cursor was not on.
  EXPECT_EQ(Copy(FieldId::ArchiveFlags, 0x01), 2u);  // the bit alone
  EXPECT_EQ(Copy(FieldId::DescFlags), 2u);           // with the RA attributes
  // The names are not copied, and F7 says nothing on them.
  for (FieldId name : {FieldId::DefName, FieldId::ListName, FieldId::ListArcName, FieldId::DiffName, FieldId::DiffArcName})
    EXPECT_EQ(Copy(name), std::nullopt);
  const auto& d = setup.Blocks.NodelistTable;
  for (size_t i : {0u, 2u}) {
    EXPECT_EQ(d[i].KeepNode, 999);
    EXPECT_EQ(d[i].OwnLstPath, "C:\\OWN\\");
    EXPECT_EQ(d[i].ArchiveFlags, 0x11);  // 0x10 stays
    EXPECT_EQ(d[i].DescFlags, 0x10);
    EXPECT_EQ(d[i].RaAttr, 0x44);
    EXPECT_EQ(d[i].DefName, i == 0 ? "AAA" : "CCC");
  }
  EXPECT_EQ(d[1].KeepNode, 0);
  EXPECT_EQ(d[1].ArchiveFlags, 0x10);
}

// Only the five names are cleared. The other settings, such as KeepNode, have to survive, because
// they are what a new definition takes from the template.
TEST_F(DefinitionTools, F3StartsTheTemplateWithoutNames) {
  tx::NodelistDef& t = setup.Blocks.NodelistTemplate;
  t.DefName = "x";
  t.ListName = t.ListArcName = t.DiffName = t.DiffArcName = "y";
  t.KeepNode = 3;
  tx::ClearTemplateNames(t);
  EXPECT_TRUE(t.DefName.empty() && t.ListName.empty() && t.ListArcName.empty() && t.DiffName.empty() &&
              t.DiffArcName.empty());
  EXPECT_EQ(t.KeepNode, 3);
}

// The extension decides what counts as a list: three digits as in .123 or .045, or .LST.
// NODEDIFF.130 gets no definition of its own, BBB is in the table already, and the other names
// have a wrong extension: OLD.0 has one digit, AB.12X has a letter and 400 is no day of a year.
TEST_F(DefinitionTools, F8MakesADefinitionForEveryListNotDefinedYet) {
  dir.MakeDirs("NL");
  for (const char* name : {"NODELIST.123", "POINTPL.LST", "NODEDIFF.130", "ZONE2.045", "README.TXT", "NET5.400",
                           "BBB.001", "OLD.0", "AB.12X"})
    dir.WriteFile(std::string("NL/") + name, "");
  setup.Blocks.LstPath = "C:\\NL\\";
  setup.Blocks.NodelistTemplate.KeepNode = 4;
  std::vector<tx::DefinitionProblem> refused;
  // The callback would receive a definition that the rules refuse, with the reason; collecting the
  // reasons shows that none of the files was turned down that way.
  size_t added = tx::SearchLists(setup, view, [&](tx::DefinitionProblem p, const tx::NodelistDef&) { refused.push_back(p); });
  EXPECT_EQ(added, 3u);  // NODELIST, POINTPL.LST, ZONE2; BBB is defined already
  EXPECT_TRUE(refused.empty());
  std::vector<std::string> names;
  for (const tx::NodelistDef& d : setup.Blocks.NodelistTable) names.push_back(d.ListName);
  EXPECT_THAT(names, ::testing::ElementsAre("AAA", "BBB", "CCC", "NODELIST", "POINTPL.LST", "ZONE2"));
  const tx::NodelistDef& nodelist = setup.Blocks.NodelistTable[3];
  EXPECT_EQ(nodelist.DiffName, "NODEDIFF");
  EXPECT_EQ(nodelist.DefName, "NODELIST");
  EXPECT_EQ(nodelist.KeepNode, 4);  // from the template
  const tx::NodelistDef& points = setup.Blocks.NodelistTable[4];
  EXPECT_EQ(points.ListArcName, "POINTL??.===");
  EXPECT_EQ(points.ListKind, 1);
  // Three marks for the old definitions and three for the new ones: the search has to keep the
  // view in step with the table it extends.
  EXPECT_EQ(view.Marks.size(), 6u);
  EXPECT_EQ(tx::SearchLists(setup, view, nullptr), 0u);  // a second search adds nothing
}

// An empty path means that the definition has no directory of its own, so it is not looked for. A
// path that is given must exist, and the result tells by its text number whether the list or the
// file directory is missing.
TEST_F(DefinitionTools, OwnDirectoriesMustExist) {
  dir.MakeDirs("OWN");
  const struct {
    const char* lists;
    const char* files;
    int text;  // 0: nothing missing
  } cases[] = {{"", "", 0},
               {"C:\\OWN\\", "", 0},
               {"C:\\NOPE\\", "", tx::kTxtOwnListDirMissing},
               {"C:\\OWN\\", "C:\\NOPE\\", tx::kTxtOwnFileDirMissing},
               {"", "C:\\OWN\\", 0}};
  for (const auto& c : cases) {
    tx::NodelistDef d;
    d.OwnLstPath = c.lists;
    d.OwnBbsPath = c.files;
    std::optional<tx::MissingDirectory> missing = tx::MissingOwnDirectory(d);
    // Zero is free to mean that nothing is missing, because no text has that number: zero ends a
    // language table.
    EXPECT_EQ(missing ? missing->Text : 0, c.text) << c.lists << " " << c.files;
  }
}

// The stored bits count from one with zero for none, and the file counts from zero, so 3 becomes
// b2 and 9 becomes b8. The entry without a name is left out. Modem flags come first and the other
// flags after an empty line, whatever their order in the input.
TEST(FlagFile, ModemBitThreeGivesB2AfterTheNamePaddedToColumn30) {
  std::vector<tx::ModemSource> flags = {
      {"HST", 9600, 0, 3}, {"", 0, 1, 1}, {"CM", 0, 5, 0}, {"V32B", 0, 9, 0}, {"A_VERY_LONG_", 0, 0, 8}};
  std::string text = tx::FlagFileText(flags);
  EXPECT_EQ(text,
            "NODEV7MODEM HST                b2\r\n"
            "NODEV7MODEM A_VERY_LONG_       b7\r\n"
            "\r\n"
            "NODEV7FLAGS CM                 b4\r\n"
            "NODEV7FLAGS V32B               b8\r\n");
  // The word and its blank take 12 columns and the padded name 18, so the blank before the bit is
  // at index 30, also for a name of 12 characters.
  EXPECT_EQ(text.find(" b2"), 30u);
}

TEST(FlagFile, TheNameOfferedComesFromGolded) {
  ScratchDir dir;
  const char* saved = std::getenv("GOLDED");
  // The environment belongs to the whole process, so the old value is put back at the end. It is
  // copied here because the pointer from getenv may no longer be valid after setenv.
  std::string keep = saved ? saved : "";
  const struct {
    const char* value;  // nullptr: unset
    std::string name;
  } cases[] = {{nullptr, "GOLDED.FLG"},
               {"", "GOLDED.FLG"},
               {"c:\\golded", "C:\\GOLDED\\GOLDED.FLG"},
               {"C:\\GE\\", "C:\\GE\\GOLDED.FLG"}};
  // Unset and empty both give the bare file name. Otherwise the directory is put into capitals and
  // gets a backslash only where it has none at its end.
  for (const auto& c : cases) {
    if (c.value)
      setenv("GOLDED", c.value, 1);
    else
      unsetenv("GOLDED");
    // The fallback text is needed because streaming a null char pointer is undefined.
    EXPECT_EQ(tx::DefaultFlagFileName(), c.name) << (c.value ? c.value : "(unset)");
  }
  setenv("GOLDED", (dir.Host() + "/golded").c_str(), 1);
  EXPECT_EQ(tx::DefaultFlagFileName(), "C:\\GOLDED\\GOLDED.FLG");  // a host path, in DOS form
  // A variable that was not set before is removed again, not left behind as an empty one.
  if (saved)
    setenv("GOLDED", keep.c_str(), 1);
  else
    unsetenv("GOLDED");
}

// An existing file is replaced completely, and no GOLDED.$$$ may be left beside it afterwards. A
// directory that does not exist gives a result other than 0, which the caller can report.
TEST(FlagFile, WrittenWholeOrNotAtAll) {
  ScratchDir dir;
  dir.WriteFile("GOLDED.FLG", "old");
  EXPECT_EQ(tx::WriteFlagFile("C:\\GOLDED.FLG", "new\r\n"), 0);
  EXPECT_EQ(dir.ReadFile("GOLDED.FLG"), "new\r\n");
  EXPECT_FALSE(dir.Exists("GOLDED.$$$"));
  EXPECT_NE(tx::WriteFlagFile("C:\\NO\\SUCH\\GOLDED.FLG", "x"), 0);
}

}  // namespace
}  // namespace txtest
