// The editor driven by keys as a sysop drives it, in a tmux terminal; what
// was typed is then read back from TARNIX.BIN field by field.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "config/configfile.h"
#include "tests/setup/terminal_fixture.h"

namespace txtest {
namespace {

// Three definitions (in list order NODELIST, OTHERNET, ZONENET), a flag and
// a country.
constexpr char kConfiguration[] =
    "COUNTRY 31\n"
    "LSTPATH C:\\NL\n"
    "UPDATE Fidonet NODELIST NODEDIFF\n"
    "UPDATE Othernet OTHERNET\n"
    "UPDATE Zonenet ZONENET\n"
    "MODEMTYPE\n"
    "  HST B2 9600\n"
    "END\n";

// Each test starts from a TARNIX.BIN made out of kConfiguration, drives the editor with keys and
// checks the screen and the files left behind. Menu entries and fields are reached by counted key
// presses, so adding or moving one in the editor means adapting the numbers given to OpenMenu and
// Down.
class EditorOnTerminal : public NlsetupOnTerminalTest {
 protected:
  void SetUp() override {
    NlsetupOnTerminalTest::SetUp();
    // Returning from the base SetUp does not end this one, so a skip or fatal failure there has to
    // be checked before the configuration is made.
    if (IsSkipped() || HasFatalFailure()) return;
    MakeBin(kConfiguration);
  }

  // Starts the editor and waits for its menu bar.
  void Open(int cols = 100, int rows = 30, const std::string& environment = "") {
    Start("", cols, rows, environment);
    ASSERT_TRUE(Shows("F1=Help  Left/Right=menu")) << Screen();
  }
  // The menu bar's menus: Program, Settings, Tables, Text.
  void OpenMenu(int menu) {
    // Counts from the leftmost menu, 0 being Program, so it relies on the bar standing where Open
    // left it.
    for (int i = 0; i < menu; ++i) Keys({"Right"});
    Keys({"Enter"});
  }
  void Down(int times) {
    for (int i = 0; i < times; ++i) Keys({"Down"});
  }
  // Alt-X, the save question answered with Save, the program's end.
  void LeaveAndSave() {
    // Only for tests that changed something: without a change Alt-X leaves at once and the
    // question waited for here never comes.
    Keys({"M-x"});
    ASSERT_TRUE(Shows("Save the changed configuration?")) << Screen();
    Keys({"Enter"});
    // Waiting for the end of the program makes sure that the file is complete before a test reads
    // it.
    ASSERT_EQ(ExitCode(), 0) << Screen();
  }
};

TEST_F(EditorOnTerminal, MaxBaudRefusesAValueOutsideItsLimitsThenTakesOne) {
  Open();
  OpenMenu(1);
  Down(4);
  Keys({"Enter"});  // Switches
  ASSERT_TRUE(Shows("(MAXBAUD)     9600")) << Screen();
  Down(4);
  Keys({"Enter"});
  // 299 is one below the lower limit of 300. What is typed replaces the old value instead of being
  // added to it, as 14400 after 9600 shows further down.
  Type("299");
  Keys({"Enter"});
  ASSERT_TRUE(Shows("Value not in 300..65534")) << Screen();
  Keys({"Enter"});
  ASSERT_TRUE(Gone("Value not in")) << Screen();
  // The refused value has not touched the field, and the cursor is still on it, so the next Enter
  // opens the same input again.
  EXPECT_TRUE(Shows("(MAXBAUD)     9600")) << Screen();
  Keys({"Enter"});
  Type("14400");
  Keys({"Enter"});
  ASSERT_TRUE(Shows("(MAXBAUD)     14400")) << Screen();
  LeaveAndSave();

  tx::SetupConfiguration bin = ReadBin();
  EXPECT_EQ(bin.Blocks.MaxBaud, 14400);
  // The country from kConfiguration shows that saving one changed field keeps the others.
  EXPECT_EQ(bin.Blocks.Country, 31);
}

TEST_F(EditorOnTerminal, ANodeOverrideAddedAndChanged) {
  Open();
  OpenMenu(2);
  Down(6);
  Keys({"Enter"});  // Node overrides
  ASSERT_TRUE(Shows("Address                          Phone")) << Screen();
  Keys({"IC"});  // Ins
  ASSERT_TRUE(Shows("Node override ")) << Screen();
  const char* typed[] = {"2:280/1", "31-20-555", "Secret", "v32b,xa"};
  // One round for each field, from top to bottom: Enter opens the input, the second Enter accepts
  // the text and Down goes to the next field.
  for (const char* text : typed) {
    Keys({"Enter"});
    Type(text);
    Keys({"Enter", "Down"});
  }
  // Escape closes the entry and keeps it, since each field was already accepted. The list then
  // shows the flags in upper case.
  Keys({"Escape"});
  ASSERT_TRUE(Shows("2:280/1                          31-20-555        Secret           V32B,XA")) << Screen();
  Keys({"Enter"});  // change it: the phone
  // The phone is the second field, one below the address.
  Down(1);
  Keys({"Enter"});
  Type("31-20-777");
  Keys({"Enter", "Escape"});
  ASSERT_TRUE(Shows("2:280/1                          31-20-777")) << Screen();
  LeaveAndSave();

  tx::SetupConfiguration bin = ReadBin();
  ASSERT_EQ(bin.Overrides.size(), 1u);
  EXPECT_EQ(bin.Overrides[0].Address, "2:280/1");
  EXPECT_EQ(bin.Overrides[0].Phone, "31-20-777");
  EXPECT_EQ(bin.Overrides[0].Password, "Secret");
  EXPECT_EQ(bin.Overrides[0].FlagList, "V32B,XA");
  // And compiled for tarnix.
  tx::Configuration loaded;
  std::vector<uint8_t> image = Bin();
  // Decodes the same file a second way: ReadBin gave the override as it was typed, this gives the
  // compiled table, in which the two flags V32B and XA have become two hashes.
  ASSERT_EQ(tx::DecodeConfiguration(image, loaded), tx::DecodeResult::Ok);
  ASSERT_EQ(loaded.NodeTable.size(), 1u);
  EXPECT_EQ(loaded.NodeTable[0].Phone, "31-20-777");
  EXPECT_EQ(loaded.NodeTable[0].Password, "Secret");
  EXPECT_EQ(loaded.NodeTable[0].FlagHashes.size(), 2u);
}

TEST_F(EditorOnTerminal, TwoMarkedDefinitionsGetAFieldCopiedWithF7) {
  Open();
  OpenMenu(2);
  Down(2);
  Keys({"Enter"});  // Nodelist definitions
  ASSERT_TRUE(Shows("Zonenet")) << Screen();
  // Space marks a line and moves to the next, so two presses mark the first two definitions and
  // leave ZONENET alone.
  Keys({"Space", "Space"});  // NODELIST and OTHERNET
  ASSERT_TRUE(Shows("* Othernet")) << Screen();
  Keys({"F3"});  // the template
  ASSERT_TRUE(Shows("Keep nodelists")) << Screen();
  Down(10);
  Keys({"Enter"});
  Type("12");
  // F7 copies the field under the cursor, here the 12 just typed, to the marked definitions; the
  // message counts them as 2/2.
  Keys({"Enter", "F7"});
  ASSERT_TRUE(Shows("2/2 definitions changed")) << Screen();
  Keys({"Enter", "Escape"});
  ASSERT_TRUE(Shows("* Fidonet")) << Screen();
  LeaveAndSave();

  tx::SetupConfiguration bin = ReadBin();
  const std::vector<tx::NodelistDef>& defs = bin.Blocks.NodelistTable;
  ASSERT_EQ(defs.size(), 3u);
  EXPECT_EQ(defs[0].ListName, "NODELIST");
  EXPECT_EQ(defs[0].KeepNode, 12);
  EXPECT_EQ(defs[1].ListName, "OTHERNET");
  EXPECT_EQ(defs[1].KeepNode, 12);
  EXPECT_EQ(defs[2].ListName, "ZONENET");
  // ZONENET was not marked and keeps its 0.
  EXPECT_EQ(defs[2].KeepNode, 0);
  EXPECT_EQ(bin.Blocks.NodelistTemplate.KeepNode, 12);
  // The template holds the typed 12 as well, but has not taken over the name of a definition.
  EXPECT_EQ(bin.Blocks.NodelistTemplate.DefName, "");
}

TEST_F(EditorOnTerminal, F8FindsTheListsOfTheNodelistDirectory) {
  dir.MakeDirs("NL");
  // Two of the five files are new lists. NODELIST is already defined, NODEDIFF.130 is the diff of
  // that definition, and README.TXT is not taken for a list.
  for (const char* name : {"NODELIST.123", "POINTPL.LST", "ZONE2.045", "NODEDIFF.130", "README.TXT"})
    dir.WriteFile(std::string("NL/") + name, "");
  Open();
  OpenMenu(2);
  Down(2);
  Keys({"Enter", "F8"});
  ASSERT_TRUE(Shows("2 nodelist definitions added")) << Screen();
  Keys({"Enter"});
  ASSERT_TRUE(Shows("POINTPL.LST")) << Screen();
  LeaveAndSave();

  tx::SetupConfiguration bin = ReadBin();
  std::vector<std::string> names;
  for (const tx::NodelistDef& d : bin.Blocks.NodelistTable) names.push_back(d.ListName);
  // The new lists are sorted in among the old ones. ZONE2.045 loses its number, while POINTPL.LST
  // keeps its extension.
  EXPECT_THAT(names, ::testing::ElementsAre("NODELIST", "OTHERNET", "POINTPL.LST", "ZONE2", "ZONENET"));
  EXPECT_EQ(bin.Blocks.NodelistTable[2].ListArcName, "POINTL??.===");
  EXPECT_EQ(bin.Blocks.NodelistTable[3].DefName, "ZONE2");
}

TEST_F(EditorOnTerminal, F1ShowsTheHelpOfTheWindow) {
  CopyHelpFiles();
  std::string before = dir.ReadFile("TARNIX.BIN");
  Open();
  OpenMenu(1);
  Down(4);
  Keys({"Enter"});  // Switches
  ASSERT_TRUE(Shows("Highest baud rate")) << Screen();
  Keys({"F1"});
  ASSERT_TRUE(Shows("QUITNOFIND    yes: when a configured list file is missing")) << Screen();
  Keys({"Escape"});
  ASSERT_TRUE(Gone("QUITNOFIND    yes")) << Screen();
  EXPECT_TRUE(Shows("Highest baud rate")) << Screen();
  // Nothing was changed: leaving asks nothing and the file stays as it was.
  Keys({"M-x"});
  // The program ends without the save question; had it been asked, this wait would not see the
  // exit.
  ASSERT_EQ(ExitCode(), 0) << Screen();
  EXPECT_EQ(dir.ReadFile("TARNIX.BIN"), before);
}

TEST_F(EditorOnTerminal, AltJRunsTheShellAndComesBackToTheSameDialog) {
  Open();
  OpenMenu(1);
  Down(4);
  Keys({"Enter"});  // Switches
  ASSERT_TRUE(Shows("Highest baud rate")) << Screen();
  Keys({"M-j"});
  // The dialog must be gone before anything is typed, or the keys would go to the editor instead
  // of the shell.
  ASSERT_TRUE(Gone("Highest baud rate")) << Screen();
  // The exit on the same line ends the shell, which brings the editor back without another key.
  Type("echo typed in the shell > SHELL.OUT; exit");
  Keys({"Enter"});
  ASSERT_TRUE(Shows("Highest baud rate")) << Screen();
  EXPECT_EQ(dir.ReadFile("SHELL.OUT"), "typed in the shell\n");
  // Still the same dialog: the MaxBaud field can be changed.
  Down(4);
  Keys({"Enter"});
  Type("2400");
  Keys({"Enter"});
  ASSERT_TRUE(Shows("(MAXBAUD)     2400")) << Screen();
  LeaveAndSave();
  EXPECT_EQ(ReadBin().Blocks.MaxBaud, 2400);
}

TEST_F(EditorOnTerminal, ANewTerminalSizeKeepsWhatIsBeingTyped) {
  Open(80, 24);
  OpenMenu(1);
  Keys({"Enter"});  // Directories
  ASSERT_TRUE(Shows("Second inbound")) << Screen();
  Keys({"Down", "Enter"});
  Type("C:\\FIDO\\IN");
  // The size changes while the input line is open with half a path in it; 70 by 20 is too small
  // for the editor.
  Resize(70, 20);
  ASSERT_TRUE(Shows("The terminal is too small")) << Screen();
  EXPECT_TRUE(Gone("Second inbound")) << Screen();
  Resize(90, 28);
  ASSERT_TRUE(Shows("C:\\FIDO\\IN")) << Screen();
  // Typed on without reopening the field: IN and BOUND join to INBOUND, so both the text and the
  // cursor position came through. Accepting it adds the closing backslash.
  Type("BOUND");
  Keys({"Enter"});
  ASSERT_TRUE(Shows("C:\\FIDO\\INBOUND\\")) << Screen();
  LeaveAndSave();
  EXPECT_EQ(ReadBin().Blocks.Inbound, "C:\\FIDO\\INBOUND\\");
}

TEST_F(EditorOnTerminal, ATerminalTooSmallSaysSoAndEscLeaves) {
  std::string before = dir.ReadFile("TARNIX.BIN");
  // Start is used instead of Open, because Open waits for a menu bar that does not appear at this
  // size.
  Start("", 60, 16);
  ASSERT_TRUE(Shows("The terminal is too small")) << Screen();
  EXPECT_EQ(Screen().find("Program"), std::string::npos) << Screen();
  Keys({"Escape"});
  ASSERT_EQ(ExitCode(), 0) << Screen();
  EXPECT_EQ(dir.ReadFile("TARNIX.BIN"), before);
}

TEST_F(EditorOnTerminal, EscOnTheSaveQuestionGoesBackAndDiscardLosesTheChange) {
  std::string before = dir.ReadFile("TARNIX.BIN");
  Open();
  OpenMenu(1);
  Down(4);
  Keys({"Enter"});
  Down(4);
  Keys({"Enter"});
  Type("1200");
  Keys({"Enter", "M-x"});
  ASSERT_TRUE(Shows("Save the changed configuration?")) << Screen();
  // Escape takes back the leaving, not the change, so the next Alt-X asks again.
  Keys({"Escape"});
  ASSERT_TRUE(Gone("Save the changed configuration?")) << Screen();
  ASSERT_TRUE(Shows("F1=Help  Left/Right=menu")) << Screen();  // back in the menu
  Keys({"M-x"});
  ASSERT_TRUE(Shows("Save the changed configuration?")) << Screen();
  Keys({"d"});  // Discard
  ASSERT_EQ(ExitCode(), 0) << Screen();
  // The comparison covers the whole file, so a discarded change must not even cause a rewrite with
  // other bytes.
  EXPECT_EQ(dir.ReadFile("TARNIX.BIN"), before);
}

TEST_F(EditorOnTerminal, F7InTheFlagListWritesGoldedFlg) {
  dir.MakeDirs("GE");
  // The variable holds the host path of the scratch directory, and the editor offers it as C:\GE.
  Open(100, 30, "GOLDED='" + dir.HostPath("GE") + "'");
  OpenMenu(2);
  Down(3);
  Keys({"Enter"});  // Flags
  ASSERT_TRUE(Shows("HST")) << Screen();
  Keys({"F7"});
  ASSERT_TRUE(Shows("C:\\GE\\GOLDED.FLG")) << Screen();
  Keys({"Enter"});
  ASSERT_TRUE(Shows("The flag file has been written:")) << Screen();
  Keys({"Enter"});
  // Compared as a whole, with CR LF line ends and an empty line between the two parts. HST comes
  // from the MODEMTYPE block; CM is written although kConfiguration does not name it.
  EXPECT_EQ(dir.ReadFile("GE/GOLDED.FLG"),
            "NODEV7MODEM HST                b2\r\n\r\nNODEV7FLAGS CM                 b4\r\n");
  // Again: the file exists, and "No" keeps it.
  dir.WriteFile("GE/GOLDED.FLG", "kept");
  Keys({"F7"});
  ASSERT_TRUE(Shows("C:\\GE\\GOLDED.FLG")) << Screen();
  Keys({"Enter"});
  ASSERT_TRUE(Shows("Overwrite it?")) << Screen();
  Keys({"n"});
  ASSERT_TRUE(Gone("Overwrite it?")) << Screen();
  EXPECT_EQ(dir.ReadFile("GE/GOLDED.FLG"), "kept");
  Keys({"M-x"});
  // Writing the flag file does not count as a change of the configuration, so the program ends
  // without a question.
  ASSERT_EQ(ExitCode(), 0) << Screen();
}

}  // namespace
}  // namespace txtest
