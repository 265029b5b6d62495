// Typing into the editor's fields: the limits of number fields, the size of
// text fields, the form of directories and file names, choices and check
// boxes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/setup/editor_fixture.h"

namespace txtest {
namespace {

using tx::EditResult;
using tx::FieldId;
using tx::WindowId;

// Each test gets a fresh fixture, so values stored by one test don't reach the next. Type and
// AcceptChoice write through target: settings land in setup, other records in whatever object
// target points at.
class FieldEdit : public EditorModelTest {
 protected:
  // Starts with the settings. Tests that edit a definition, cost entry, translation, archiver pair
  // or flag first set the matching pointer to a local object.
  tx::EditTarget target = Settings();
};

// The rows run in order on one target, so the after value of a row is the starting value of the
// next MaxBaud row. 299 is refused and leaves 9600; 14400 is then stored, and typing it again
// reports Unchanged. Reordering rows changes the expected outcomes.
TEST_F(FieldEdit, NumbersOutsideTheLimitsAreRefusedAndTheFieldKeepsItsValue) {
  const struct {
    WindowId window;
    FieldId field;
    const char* typed;
    EditResult::Kind outcome;
    // The value read back after the edit. For a refused row it repeats the earlier value, which
    // proves that a refusal writes nothing.
    uint16_t after;
    const char* message;
  } cases[] = {
      {WindowId::Switches, FieldId::MaxBaud, "299", EditResult::Refused, 9600, "Value not in 300..65534"},
      {WindowId::Switches, FieldId::MaxBaud, "14400", EditResult::Changed, 14400, ""},
      {WindowId::Switches, FieldId::MaxBaud, "14400", EditResult::Unchanged, 14400, ""},
      {WindowId::Switches, FieldId::MaxBaud, "65535", EditResult::Refused, 14400, "Value not in 300..65534"},
      {WindowId::Switches, FieldId::MaxBaud, "12a", EditResult::Refused, 14400, "Value not in 300..65534"},
      {WindowId::Switches, FieldId::MaxBaud, "", EditResult::Refused, 14400, "Value not in 300..65534"},
      {WindowId::DialDefaults, FieldId::Country, "0", EditResult::Changed, 0, ""},
      {WindowId::DialDefaults, FieldId::Country, "65534", EditResult::Changed, 65534, ""},
  };
  // The typed text is attached to each check, since a bare outcome would not tell which row
  // failed.
  for (const auto& c : cases) {
    EditResult r = Type(target, c.window, c.field, c.typed);
    EXPECT_EQ(r.Outcome, c.outcome) << c.typed;
    // An accepted or unchanged value must come with an empty message, so the message is compared
    // in those rows too.
    EXPECT_EQ(r.Message, c.message) << c.typed;
    EXPECT_EQ(tx::NumberField(target, c.field), c.after) << c.typed;
  }
}

// KEEPNODE takes at most 34; the editor takes up to 999.
TEST_F(FieldEdit, KeepNodeUpTo999InTheEditor) {
  // The record lives on the stack and target holds its address, so d shows directly what the edit
  // stored.
  tx::NodelistDef d;
  target.Definition = &d;
  EXPECT_EQ(Type(target, WindowId::Definition, FieldId::KeepNode, "999").Outcome, EditResult::Changed);
  EXPECT_EQ(d.KeepNode, 999);
  // 1000 is one past the upper limit. The message carries this field's own range, 0..999, and the
  // refused value leaves 999 in d.
  EditResult r = Type(target, WindowId::Definition, FieldId::KeepNode, "1000");
  EXPECT_EQ(r.Message, "Value not in 0..999");
  EXPECT_EQ(d.KeepNode, 999);
}

// A text longer than its field (pasted, say) is cut at the field's size.
TEST_F(FieldEdit, TextIsCutAtTheFieldSize) {
  const struct {
    WindowId window;
    FieldId field;
    // Characters kept, not bytes with a terminator: a TranslationChar field keeps 1 of the 200
    // typed.
    size_t holds;
  } cases[] = {{WindowId::DialDefaults, FieldId::DialDomestic, 19},
               {WindowId::Definition, FieldId::DefName, 31},
               {WindowId::Definition, FieldId::ListName, 12},
               {WindowId::Definition, FieldId::PostUpdateCommand, 79},
               {WindowId::CostEntry, FieldId::CostCode, 4},
               {WindowId::TranslationEntry, FieldId::TranslationChar, 1}};
  // Three records are needed because the rows reach into three kinds besides the settings. They
  // must outlive the loop, as target refers to them by pointer.
  tx::NodelistDef d;
  tx::CostSource cost;
  tx::Translation xlat;
  target.Definition = &d;
  target.Cost = &cost;
  target.Xlat = &xlat;
  for (const auto& c : cases) {
    // 200 characters exceed every size in the table, the largest being 79. The cut is not a
    // refusal: the outcome is still Changed.
    EXPECT_EQ(Type(target, c.window, c.field, std::string(200, 'x')).Outcome, EditResult::Changed);
    // TextField gives a pointer to the text, null when its record is missing; the pointers set
    // above are what make this dereference valid.
    EXPECT_EQ(*tx::TextField(target, c.field), std::string(c.holds, 'x'));
  }
}

TEST_F(FieldEdit, DirectoriesAreStoredAsTheFileHoldsThem) {
  const struct {
    std::string typed;
    EditResult::Kind outcome;
    std::string stored;
  } cases[] = {
      {"c:\\fido\\nodelist", EditResult::Changed, "C:\\FIDO\\NODELIST\\"},
      {"C:\\FIDO\\NODELIST\\", EditResult::Unchanged, "C:\\FIDO\\NODELIST\\"},
      {dir.Host() + "/fido/in", EditResult::Changed, "C:\\FIDO\\IN\\"},
      {"Q:\\NO\\SUCH\\DRIVE", EditResult::Refused, "C:\\FIDO\\IN\\"},
      {"C:\\A*\\", EditResult::Refused, "C:\\FIDO\\IN\\"},
      {"", EditResult::Changed, ""},
  };
  for (const auto& c : cases) {
    EditResult r = Type(target, WindowId::Directories, FieldId::LstPath, c.typed);
    EXPECT_EQ(r.Outcome, c.outcome) << c.typed;
    EXPECT_EQ(setup.Blocks.LstPath, c.stored) << c.typed;
    // A refusal must quote what was typed, so the user can see which text was rejected.
    if (c.outcome == EditResult::Refused) {
      EXPECT_THAT(r.Message, ::testing::HasSubstr(c.typed));
    }
  }
}

// Unlike a directory, the stored name gets no closing backslash. Text that ends in one names a
// directory and is refused, leaving the earlier log file in place.
TEST_F(FieldEdit, TheLogFileIsAFullFileName) {
  EXPECT_EQ(Type(target, WindowId::Log, FieldId::LogFile, "c:\\fido\\tarnix.log").Outcome, EditResult::Changed);
  EXPECT_EQ(setup.Blocks.LogFile, "C:\\FIDO\\TARNIX.LOG");
  EXPECT_EQ(Type(target, WindowId::Log, FieldId::LogFile, "C:\\FIDO\\").Outcome, EditResult::Refused);
  EXPECT_EQ(setup.Blocks.LogFile, "C:\\FIDO\\TARNIX.LOG");
}

// No upper-casing and no path form here, in contrast to directories and the log file: "zip" stays
// "zip".
TEST_F(FieldEdit, ArchiverProgramsAreKeptAsTyped) {
  tx::ArchiverPair pair;
  target.Archiver = &pair;
  EXPECT_EQ(Type(target, WindowId::OwnArchiver, FieldId::PackProgram, "zip").Outcome, EditResult::Changed);
  EXPECT_EQ(Type(target, WindowId::OwnArchiver, FieldId::PackArguments, "-j -q").Outcome, EditResult::Changed);
  EXPECT_EQ(pair.Pack.Program, "zip");
  EXPECT_EQ(pair.Pack.Arguments, "-j -q");
}

// AcceptChoice stores the given number as the field's value, and repeating it reports Unchanged.
// Check boxes that share a field flip one bit each and leave the others alone.
TEST_F(FieldEdit, ChoicesAndCheckBoxes) {
  EXPECT_EQ(tx::AcceptChoice(target, ItemFor(WindowId::Switches, FieldId::MailerType), 3).Outcome, EditResult::Changed);
  EXPECT_EQ(setup.Blocks.MailerType, 3);
  EXPECT_EQ(tx::AcceptChoice(target, ItemFor(WindowId::Switches, FieldId::MailerType), 3).Outcome, EditResult::Unchanged);
  // Pins the starting bits, 2 | 4, on which the sum below rests: toggling 8 sets it, giving 14,
  // and toggling 2 clears it, giving 12, which is 4 | 8.
  EXPECT_EQ(setup.Blocks.ExeSwap, 6);
  // Several boxes edit ExeSwap, so the field alone does not identify an item; the third argument
  // picks the box by its bit.
  tx::ToggleCheck(target, ItemFor(WindowId::Swap, FieldId::ExeSwap, 8));
  tx::ToggleCheck(target, ItemFor(WindowId::Swap, FieldId::ExeSwap, 2));
  EXPECT_EQ(setup.Blocks.ExeSwap, 4 | 8);
  tx::ModemSource flag;
  target.Flag = &flag;
  tx::AcceptChoice(target, ItemFor(WindowId::FlagEntry, FieldId::FlagModemBit), 3);
  tx::AcceptChoice(target, ItemFor(WindowId::FlagEntry, FieldId::FlagNodeBit), 16);
  EXPECT_EQ(flag.ModemBit, 3);
  EXPECT_EQ(flag.NodeBit, 16);
}

// A target with no record attached must be harmless to read and to edit: text reads as null,
// numbers as 0, and typing reports Unchanged instead of following a null pointer.
TEST_F(FieldEdit, AFieldOfARecordNotBeingEditedChangesNothing) {
  tx::EditTarget none;
  EXPECT_EQ(tx::TextField(none, FieldId::DialPattern), nullptr);
  EXPECT_EQ(Type(none, WindowId::DialEntry, FieldId::DialPattern, "1-").Outcome, EditResult::Unchanged);
  EXPECT_EQ(tx::NumberField(none, FieldId::KeepNode), 0);
}

}  // namespace
}  // namespace txtest
