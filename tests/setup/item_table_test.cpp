// The start-up check of the editor's item table: a layout fault, a missing
// text or a target that names nothing is caught here, not by a sysop.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "setup/items/fields.h"
#include "setup/items/item_layout.h"
#include "setup/items/item_table.h"
#include "setup/items/window_records.h"
#include "setup/help/help_index.h"
#include "setup/language/language.h"
#include "setup/language/text_numbers.h"
#include "tests/support/scratch.h"

namespace txtest {
namespace {

// Loads the language file before each test, because the table holds text numbers and the checks
// for labels, titles and choice lists look those up in the loaded texts.
class ItemTableCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    // The file is copied to the scratch directory, which serves as drive C:, so that it can be
    // loaded by a DOS path.
    dir.WriteFile("NLSETUP.LNG", ReadHostFile(BinDir() + "/nlsetup.lng"));
    tx::LoadLanguageFile("C:\\NLSETUP.LNG");
  }
  ScratchDir dir;
  // The editor's own table, read through a const reference; tests that need a broken one work on a
  // copy made by Changed.
  const tx::ItemTable& table = tx::EditorItems();
};

// CheckItemTable returns its faults as texts. An empty result is the pass, and a failure prints
// the faults themselves.
TEST_F(ItemTableCheck, EveryWindowFitsEveryTextExistsEveryTargetExists) {
  EXPECT_THAT(tx::CheckItemTable(table), ::testing::IsEmpty());
}

}  // namespace
}  // namespace txtest

namespace txtest {
namespace {

// A copy of the editor's table with one record changed.
tx::ItemTable Changed(const std::function<void(std::vector<tx::Item>&, const tx::ItemTable&)>& change) {
  // The original stays untouched: its records are copied, the change is applied to the copy, and a
  // new table is built from that.
  const tx::ItemTable& table = tx::EditorItems();
  std::vector<tx::Item> items(table.Items().begin(), table.Items().end());
  // Holds, for each window, the index of its first record. These are taken before the change runs,
  // so a change may edit records in place but must not insert or remove any, or the indices would
  // point at the wrong records.
  std::array<uint32_t, tx::kWindowCount> windows{};
  for (size_t w = 0; w < tx::kWindowCount; ++w) windows[w] = table.Window(static_cast<tx::WindowId>(w));
  // The unchanged table goes along so that a change can find a record by window through At.
  change(items, table);
  return tx::ItemTable(std::move(items), windows);
}

// Turns a window and a position within it into an index into the flat list of records. Position 0
// is the window's own frame; its fields or menu items follow from 1. There is no check that the
// position still belongs to the window.
uint32_t At(const tx::ItemTable& table, tx::WindowId window, size_t item = 0) {
  return table.Window(window) + static_cast<uint32_t>(item);
}

// Each case breaks one record and names a fragment of the fault expected for it. In Geometry,
// entry 1 is the row, 2 the width and 3 the height: a width of 81 exceeds 80 columns, and a height
// of 24 leaves no room above the status line.
TEST_F(ItemTableCheck, CatchesTheFaultsOfALayout) {
  using tx::WindowId;
  const struct {
    const char* what;
    std::function<void(std::vector<tx::Item>&, const tx::ItemTable&)> change;
    // Part of the fault's text, not the whole, so the check does not depend on item numbers or
    // other details in the message.
    const char* fault;
  } cases[] = {
      {"a frame wider than 80 columns",
       [](auto& items, auto& t) { items[At(t, WindowId::Directories)].Geometry[2] = 81; }, "does not fit 80 x 24"},
      {"a frame over the status line",
       [](auto& items, auto& t) { items[At(t, WindowId::Switches)].Geometry[3] = 24; }, "does not fit 80 x 24"},
      {"a field past the frame",
       [](auto& items, auto& t) { items[At(t, WindowId::Log, 1)].Geometry[2] = 60; }, "outside its frame"},
      {"two fields on one row",
       [](auto& items, auto& t) { items[At(t, WindowId::Definition, 4)].Geometry[1] = 2; }, "over item"},
      {"a label without text",
       [](auto& items, auto& t) { items[At(t, WindowId::Swap, 1)].Text = 9999; }, "no label text"},
      {"a window without title",
       [](auto& items, auto& t) { items[At(t, WindowId::Swap)].Text = 9998; }, "no title text"},
      {"a menu item that opens no window",
       [](auto& items, auto& t) { items[At(t, WindowId::SettingsMenu, 1)].Target = 2; }, "opens no window"},
      {"a field of another record",
       [](auto& items, auto& t) {
         // LstPath is a real field, but it belongs to the settings, while this window edits a dial
         // entry. The case is therefore distinct from the one with a field number that does not
         // exist.
         items[At(t, WindowId::DialEntry, 1)].Target = static_cast<uint32_t>(tx::FieldId::LstPath);
       },
       "another record"},
      {"a number field on a text",
       [](auto& items, auto& t) { items[At(t, WindowId::DialEntry, 1)].Type = tx::kItemNumber; }, "wrong kind"},
      {"no such field",
       [](auto& items, auto& t) { items[At(t, WindowId::Log, 1)].Target = 5000; }, "no such field"},
      {"a choice without its list",
       [](auto& items, auto& t) { items[At(t, WindowId::Log, 2)].Parameter = 9997; }, "no choice list"},
      {"an action that does not exist",
       [](auto& items, auto& t) { items[At(t, WindowId::ProgramMenu, 1)].Target = 77; }, "no such action"},
      {"a list that does not exist",
       [](auto& items, auto& t) { items[At(t, WindowId::Flags, 1)].Target = 77; }, "no such list"},
      {"marks on a list without them",
       [](auto& items, auto& t) { items[At(t, WindowId::Flags, 1)].Type = tx::kItemMarkedList; },
       "only the definitions have marks"},
      {"a window nothing opens",
       [](auto& items, auto& t) { items[At(t, WindowId::Definition, 3)].Parameter = t.Window(WindowId::UpdateFlags); },
       "nothing opens it"},
  };
  for (const auto& c : cases) {
    tx::ItemTable broken = Changed(c.change);
    // One change can cause further faults, so the expected one need only be among those reported.
    EXPECT_THAT(tx::CheckItemTable(broken), ::testing::Contains(::testing::HasSubstr(c.fault))) << c.what;
  }
}

// A choice is stored as its position in the list, so a list with too few items would leave values
// without a name.
TEST_F(ItemTableCheck, ChoiceListsHoldAnItemForEveryValue) {
  const struct {
    int text;
    // The number of values the field can take, counting 0.
    int items;
  } cases[] = {{tx::kTxtLogTypes, 3},     {tx::kTxtLogLevels, 6}, {tx::kTxtMailerTypes, 4},  {tx::kTxtListKinds, 4},
               {tx::kTxtNoYes, 2},        {tx::kTxtNodeFlagBits, 17}, {tx::kTxtModemBits, 9}, {tx::kTxtInclExcl, 2},
               {tx::kTxtExecPhases, 2},   {tx::kTxtExecPhasesShort, 2}};
  for (const auto& c : cases) {
    std::string list = tx::Text(tx::kTableGeneral, c.text);
    // Items are parted by '^', so four items have three separators; hence the + 1.
    EXPECT_EQ(std::count(list.begin(), list.end(), '^') + 1, c.items) << c.text;
    // Positions count from 0, which makes the item count the first position past the end. It must
    // give the placeholder text.
    EXPECT_EQ(tx::PickFromList(list, c.items), "<undefined>") << c.text;
  }
  // In the two bit lists the item at a position shows that same number, so what the user picks and
  // what is stored agree. 16 and 3 are the values the flag entry test stores.
  EXPECT_EQ(tx::PickFromList(tx::Text(tx::kTableGeneral, tx::kTxtNodeFlagBits), 16), "16");
  EXPECT_EQ(tx::PickFromList(tx::Text(tx::kTableGeneral, tx::kTxtModemBits), 3), "3");
}

// A missing text comes back empty, so emptiness is what to look for. A new message number must be
// added to this list by hand to be covered.
TEST_F(ItemTableCheck, EveryMessageOfTheEditorHasItsText) {
  const int general[] = {tx::kTxtNodeFlagBits,      tx::kTxtModemBits,         tx::kTxtInclExcl,
                         tx::kTxtExecPhases,        tx::kTxtExecPhasesShort,   tx::kTxtScreenTooSmall,
                         tx::kTxtInputErrorTitle,   tx::kTxtNotADirectory,     tx::kTxtNotAFileName,
                         tx::kTxtOwnListDirMissing, tx::kTxtOwnFileDirMissing, tx::kTxtDefinitionsChanged,
                         tx::kTxtCopyTitle,         tx::kTxtFlagFileTitle,     tx::kTxtFlagFileFailed,
                         tx::kTxtHelpTitle,         tx::kTxtHelpDamaged,       tx::kTxtArchiverNone,
                         tx::kTxtArchiverChoiceTitle, tx::kTxtListsFound,      tx::kTxtSearchTitle,
                         tx::kTxtLayoutFaultTitle,  tx::kTxtShellFailed,       tx::kTxtFlagFileWritten,
                         tx::kTxtShellTitle,        tx::kTxtNotSaved,          tx::kTxtEditorNeedsTerminal};
  for (int n : general) EXPECT_FALSE(tx::Text(tx::kTableGeneral, n).empty()) << "general text " << n;
  EXPECT_FALSE(tx::Text(tx::kTableStatus, tx::kStsHelp).empty());
  EXPECT_FALSE(tx::Text(tx::kTableDialog, tx::kDlgFlagFilePrompt).empty());
  // Every window has its status line.
  for (size_t w = 0; w < tx::kWindowCount; ++w) {
    // The Text number of a window's frame serves three lookups: its title among the general texts,
    // its status line in the status table, and its help topic.
    int text = table[table.Window(static_cast<tx::WindowId>(w))].Text;
    EXPECT_FALSE(tx::Text(tx::kTableStatus, text).empty()) << "status line of window " << text;
  }
}

// The help the build puts beside the programs has a topic for every window.
TEST_F(ItemTableCheck, EveryWindowHasItsHelpTopic) {
  // Read from the build's output directory, not from the scratch drive, so the help that was
  // actually built is tested.
  std::string idx = ReadHostFile(BinDir() + "/tarnix.idx");
  std::string doc = ReadHostFile(BinDir() + "/tarnix.doc");
  tx::HelpIndex index;
  // Stops the test here on a bad index; going on would report every window as lacking help and
  // hide the real cause.
  ASSERT_EQ(tx::ParseHelpIndex(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(idx.data()), idx.size()),
                               doc.size(), index),
            tx::HelpFault::None);
  for (size_t w = 0; w < tx::kWindowCount; ++w) {
    const tx::Item& window = table[table.Window(static_cast<tx::WindowId>(w))];
    // The search is needed because TopLineOf answers 0 for an unknown topic, which looks the same
    // as a topic at the start of the document.
    bool found = false;
    for (const tx::HelpTopic& topic : index.Topics) found = found || topic.Topic == window.Text;
    EXPECT_TRUE(found) << "no help for window " << window.Text;
    // The topic starts with the window's title.
    EXPECT_THAT(tx::DocumentLine(doc, index, tx::TopLineOf(index, window.Text)),
                ::testing::StartsWith(tx::Text(tx::kTableGeneral, window.Text)))
        << window.Text;
  }
}

}  // namespace
}  // namespace txtest
