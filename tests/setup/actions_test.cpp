// nlsetup's actions and dialogs as an unattended run meets them: without a
// terminal every dialog takes its first answer and writes its texts as lines.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/exitproc.h"
#include "setup/actions/actions.h"
#include "setup/actions/setup_state.h"
#include "setup/command_line.h"
#include "setup/language/language.h"
#include "setup/screen/ui_dialogs.h"
#include "setup/screen/ui_prompts.h"
#include "tests/setup/reader_fixture.h"

namespace txtest {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;

// Copies the shipped language file from the host to a scratch drive C: and loads it there, so that
// tx::Text in the tests gives the same texts the dialogs write. The configuration starts from the
// new-configuration defaults, in which Country is 1.
class ActionTest : public ::testing::Test {
 protected:
  ActionTest() {
    dir.WriteFile("NLSETUP.LNG", ReadHostFile(BinDir() + "/nlsetup.lng"));
    tx::LoadLanguageFile("C:\\NLSETUP.LNG");
    state.HomeDirectory = "C:\\";
    state.BinPath = "C:\\TARNIX.BIN";
    tx::SetNewConfigurationDefaults(state.Config);
  }

  ScratchDir dir;
  RecordingSink out;
  tx::SetupState state;
  tx::ui::SetupPrompts prompts;
};

TEST_F(ActionTest, ImportReadsTheDefaultFile) {
  dir.WriteFile("TARNIX.CFG", "COUNTRY 44\n");
  EXPECT_TRUE(tx::ImportTextConfiguration(state, prompts));
  EXPECT_TRUE(state.ConfigChanged);
  // 44 differs from the default 1, so the value can only have come from the file.
  EXPECT_EQ(state.Config.Blocks.Country, 44);
  EXPECT_THAT(out.Lines(), Contains("Reading configuration file C:\\TARNIX.CFG"));
}

TEST_F(ActionTest, ImportOfAMissingFileGoesOnWithTheConfiguration) {
  EXPECT_FALSE(tx::ImportTextConfiguration(state, prompts));
  EXPECT_FALSE(state.ConfigChanged);
  EXPECT_EQ(state.Config.Blocks.Country, 1);
  EXPECT_THAT(out.Lines(), Contains("C:\\TARNIX.CFG"));
}

TEST_F(ActionTest, ExportWritesTheFileAndSaysItIsIncomplete) {
  state.Config.Blocks.Country = 31;
  EXPECT_TRUE(tx::ExportTextConfiguration(state));
  // The value starts in column 11, after COUNTRY and three blanks, and the line ends in CR LF.
  EXPECT_THAT(dir.ReadFile("TARNIX.TXT"), HasSubstr("COUNTRY   31\r\n"));
  EXPECT_THAT(out.Lines(), Contains("under development"));
  EXPECT_THAT(out.Lines(), Contains("unfinished!"));
}

TEST_F(ActionTest, ExportOverwritesAnExistingFile) {
  dir.WriteFile("TARNIX.TXT", "old");
  EXPECT_TRUE(tx::ExportTextConfiguration(state));
  EXPECT_THAT(dir.ReadFile("TARNIX.TXT"), HasSubstr("; Configuration Tarnix 2.03i"));
  EXPECT_THAT(out.Lines(), Contains("> " + tx::Text(1, 74)));
}

TEST_F(ActionTest, ExportThatCannotBeWrittenIsReportedAndTheProgramGoesOn) {
  // This directory does not exist on the scratch drive, so the file cannot be created there.
  state.HomeDirectory = "C:\\NO\\SUCH\\";
  EXPECT_FALSE(tx::ExportTextConfiguration(state));
  EXPECT_THAT(out.Lines(), Contains("C:\\NO\\SUCH\\TARNIX.TXT"));
  EXPECT_THAT(out.Text(), HasSubstr("Path not found"));
}

TEST_F(ActionTest, ProgramInformation) {
  tx::ShowProgramInformation();
  std::vector<std::string> lines = out.Lines();
  // ASSERT ends the test here, because lines[1] and lines[2] below would read past the end of a
  // shorter vector.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1], "Tarnix 2.03i 23 Aug");
  EXPECT_THAT(lines[2], ::testing::MatchesRegex("[0-9]+ bytes memory free"));
}

TEST_F(ActionTest, SaveWritesTheFile) {
  EXPECT_EQ(tx::SaveConfiguration(state, prompts), tx::SaveResult::Saved);
  EXPECT_TRUE(dir.Exists("TARNIX.BIN"));
  EXPECT_THAT(out.Lines(), Contains(tx::Text(1, 61)));
}

TEST_F(ActionTest, UnattendedWaitForALockedFileEnds) {
  for (int attempt = 1; attempt < tx::ui::SetupPrompts::kUnattendedAttempts; ++attempt)
    EXPECT_TRUE(prompts.KeepWaiting("Tarnix is currently running;;<Esc>=quit;;", attempt));
  // The literal 10 goes with kUnattendedAttempts: with the constant above 10, the loop would
  // expect true for attempt 10 and this line false.
  EXPECT_FALSE(prompts.KeepWaiting("Tarnix is currently running;;<Esc>=quit;;", 10));
  EXPECT_TRUE(prompts.GaveUp());
  EXPECT_TRUE(prompts.ConfirmAbandon("Loose changes by pressing <esc> again;;"));
  // ElementsAre allows these two lines and no more: the repeated calls write the waiting text
  // once, without its <Esc> part, and the ConfirmAbandon question is not written at all.
  EXPECT_THAT(out.Lines(), ::testing::ElementsAre("Tarnix is currently running", tx::Text(1, 97)));
}

TEST_F(ActionTest, UnattendedDialogsTakeTheirFirstAnswer) {
  EXPECT_EQ(tx::ui::AskSaveChanges(), tx::ui::SaveAnswer::Save);
  EXPECT_TRUE(tx::ui::AskOverwrite("C:\\X"));
  EXPECT_EQ(tx::ui::InputLine("t", "Name:", "C:\\TARNIX.CFG", 79), std::optional<std::string>("C:\\TARNIX.CFG"));
  // The preset text is the answer, cut to the length in the last argument: six characters with a
  // limit of 3 give ABC.
  EXPECT_EQ(tx::ui::InputLine("t", "Name:", "ABCDEF", 3), std::optional<std::string>("ABC"));
}

// Each semicolon ends a line even when the line is empty, so n semicolons give n + 1 lines: the
// three in ;;x; give four.
TEST(SplitLines, SemicolonsSeparateLines) {
  EXPECT_THAT(tx::ui::SplitLines("a;;b"), ::testing::ElementsAre("a", "", "b"));
  EXPECT_THAT(tx::ui::SplitLines(";;x;"), ::testing::ElementsAre("", "", "x", ""));
  EXPECT_THAT(tx::ui::SplitLines("one"), ::testing::ElementsAre("one"));
}

// An option needs its dash or slash and must match as a whole word: CONFIG alone, -CONFIGS and
// /NUM set nothing.
TEST(ReadOptions, DashOrSlashInAnyCase) {
  struct Case {
    std::vector<const char*> args;
    bool number, config;
  } cases[] = {
      {{"nlsetup", "-NUMBER"}, true, false}, {{"nlsetup", "/number"}, true, false},
      {{"nlsetup", "/Config"}, false, true}, {{"nlsetup", "-config", "/NUMBER"}, true, true},
      {{"nlsetup", "CONFIG", "NUMBER"}, false, false}, {{"nlsetup", "-CONFIGS", "/NUM"}, false, false},
  };
  for (const Case& c : cases) {
    // A fresh state for each case keeps a flag set by one case from reaching the next.
    tx::SetupState state;
    tx::ReadOptions(static_cast<int>(c.args.size()), c.args.data(), state);
    EXPECT_EQ(state.ShowTextNumbers, c.number) << c.args[1];
    EXPECT_EQ(state.CompileOnly, c.config) << c.args[1];
  }
}

}  // namespace
}  // namespace txtest
