// nlsetup on a terminal: a tmux session is the terminal, its keys the user.
#include <gtest/gtest.h>

#include "tests/setup/terminal_fixture.h"

namespace txtest {
namespace {

class NlsetupOnTerminal : public NlsetupOnTerminalTest {
 protected:
  // The country is picked out by position, 8910, in what Bin() returns, so a layout change in
  // front of it shows up here as a wrong country.
  uint16_t Country() const { return U16(Bin(), 8910); }
};

TEST_F(NlsetupOnTerminal, ImportQuestionAnsweredByKeys) {
  dir.WriteFile("TARNIX.CFG", "COUNTRY 44\nLOGLEVEL 9\n");
  Start();
  ASSERT_TRUE(Shows("There is no TARNIX.BIN in the program directory.")) << Screen();
  ASSERT_TRUE(Shows("Import")) << Screen();
  ASSERT_TRUE(Shows("Continue")) << Screen();
  Keys({"Enter"});
  ASSERT_TRUE(Shows("Text configuration to import:")) << Screen();
  ASSERT_TRUE(Shows("C:\\TARNIX.CFG")) << Screen();
  Keys({"Enter"});
  ASSERT_TRUE(Shows("Import finished")) << Screen();
  EXPECT_TRUE(Shows("TARNIX.CFG line 2 -Type mismatch \"Invalid log level (1..5)\"")) << Screen();
  Keys({"x"});
  // The editor opens on the imported configuration; leaving it asks to save.
  ASSERT_TRUE(Shows("F1=Help  Left/Right=menu")) << Screen();
  Keys({"M-x"});
  ASSERT_TRUE(Shows("Save the changed configuration?")) << Screen();
  Keys({"Enter"});
  // ExitCode waits for the program to end, so Country does not look before the save is done.
  ASSERT_EQ(ExitCode(), 0) << Screen();
  EXPECT_EQ(Country(), 44);
}

TEST_F(NlsetupOnTerminal, ContinueKeepsTheNewConfiguration) {
  dir.WriteFile("TARNIX.CFG", "COUNTRY 44\n");
  Start("-CONFIG");
  ASSERT_TRUE(Shows("There is no TARNIX.BIN in the program directory.")) << Screen();
  // Enter alone takes Import, as the test above shows; Right first moves to Continue.
  Keys({"Right", "Enter"});
  ASSERT_EQ(ExitCode(), 0) << Screen();
  // 1 is the country of a new configuration; 44 here would mean that TARNIX.CFG had been imported
  // after all.
  EXPECT_EQ(Country(), 1);
}

TEST_F(NlsetupOnTerminal, AnotherFileTypedIntoTheInputLine) {
  dir.WriteFile("OTHER.CFG", "COUNTRY 49\n");
  Start("-CONFIG");
  ASSERT_TRUE(Shows("There is no TARNIX.BIN in the program directory.")) << Screen();
  Keys({"i"});
  ASSERT_TRUE(Shows("C:\\TARNIX.CFG")) << Screen();
  // Ten backspaces for the ten characters of TARNIX.CFG: "C:\" stays, and the name typed next
  // makes it C:\OTHER.CFG.
  Keys({"BSpace", "BSpace", "BSpace", "BSpace", "BSpace", "BSpace", "BSpace", "BSpace", "BSpace", "BSpace"});
  Type("OTHER.CFG");
  Keys({"Enter"});
  ASSERT_TRUE(Shows("Import finished")) << Screen();
  Keys({"Enter"});
  ASSERT_EQ(ExitCode(), 0) << Screen();
  EXPECT_EQ(Country(), 49);
}

TEST_F(NlsetupOnTerminal, MissingFileIsAskedAgainAndEscAbandons) {
  Start("-CONFIG");
  ASSERT_TRUE(Shows("There is no TARNIX.BIN in the program directory.")) << Screen();
  Keys({"Enter"});
  ASSERT_TRUE(Shows("Text configuration to import:")) << Screen();
  // This test writes no TARNIX.CFG, so accepting the proposed name must fail.
  Keys({"Enter"});
  ASSERT_TRUE(Shows("The text configuration was not found:")) << Screen();
  Keys({"Enter"});
  ASSERT_TRUE(Shows("Text configuration to import:")) << Screen();
  Keys({"Escape"});
  // Giving up the import is no error: the program ends with 0 and saves the new configuration with
  // country 1.
  ASSERT_EQ(ExitCode(), 0) << Screen();
  EXPECT_EQ(Country(), 1);
}

TEST_F(NlsetupOnTerminal, NumberPutsTheTextNumberOnTheStatusLine) {
  Start("/number -CONFIG");
  ASSERT_TRUE(Shows("There is no TARNIX.BIN in the program directory.")) << Screen();
  // One copy of the screen serves both the search and the cut, so the position fits the text.
  std::string screen = Screen();
  std::string status = screen.substr(screen.rfind("Left/Right/Tab=choose") - 3, 3);
  EXPECT_EQ(status, " 3 ") << screen;  // free memory, the number of the status text, then the text
  Keys({"Escape"});
  ASSERT_EQ(ExitCode(), 0) << Screen();
}

}  // namespace
}  // namespace txtest
