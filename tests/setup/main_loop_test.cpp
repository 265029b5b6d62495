// The main loop and RunWindow in a screen session of their own (ncurses on
// /dev/null, the keys from a list): what happens after a window that does
// not fit, and that no change is left unasked.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <stdexcept>

#include "common/exit_codes.h"
#include "common/exitproc.h"
#include "setup/editor/editor_context.h"
#include "setup/editor/run_window.h"
#include "setup/main_loop.h"
#include "setup/screen/ui_keys.h"
#include "setup/screen/ui_screen.h"
#include "tests/setup/editor_fixture.h"

namespace txtest {
namespace {

std::deque<int> keys;
int keysAfterTheLast = 0;

// The keys of the test, then Esc a while (every dialog ends on it), then a
// failure: a loop that never ends is a fault of the program.
int NextKey() {
  if (!keys.empty()) {
    int key = keys.front();
    keys.pop_front();
    return key;
  }
  if (++keysAfterTheLast > 200) throw std::runtime_error("the program keeps asking for keys");
  return tx::ui::kKeyEsc;
}

class OwnSession : public EditorModelTest {
 protected:
  void SetUp() override {
    setenv("LINES", "24", 1);
    setenv("COLUMNS", "80", 1);
    out = std::fopen("/dev/null", "w");
    in = std::fopen("/dev/null", "r");
    ASSERT_TRUE(out && in);
    ASSERT_TRUE(tx::ui::StartScreenOn(out, in, "vt100"));
    keys.clear();
    keysAfterTheLast = 0;
    tx::ui::SetKeySource(&NextKey);
    state.ProgramDirectory = "C:\\";
    state.BinPath = "C:\\TARNIX.BIN";
    tx::SetNewConfigurationDefaults(state.Config);
  }
  void TearDown() override {
    tx::ui::SetKeySource(nullptr);
    tx::ui::StopScreen();
    if (out) std::fclose(out);
    if (in) std::fclose(in);
    unsetenv("LINES");
    unsetenv("COLUMNS");
  }

  std::FILE* out = nullptr;
  std::FILE* in = nullptr;
  tx::SetupState state;
  tx::ui::SetupPrompts prompts;
  EditorOutput text;
};

TEST_F(OwnSession, AWindowThatDoesNotFitEndsWith112AfterTheSaveQuestion) {
  int runs = 0;
  auto editor = [&](tx::SetupState& s, tx::ui::SetupPrompts&) {
    ++runs;
    s.ConfigChanged = true;
    return tx::EditorEnd{true, 127};
  };
  keys = {tx::ui::kKeyEnter /* Save */, tx::ui::kKeyEnter /* the message */};
  try {
    tx::RunMainLoop(state, prompts, editor);
    ADD_FAILURE() << "the program did not end";
  } catch (const tx::ProgramExit& exit) {
    EXPECT_EQ(exit.code, tx::kExitInternalError);
  }
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(dir.Exists("TARNIX.BIN"));  // the changes were saved first
  EXPECT_THAT(text.Lines(), ::testing::Contains("Invalid window coordinates of ID:127"));
}

TEST_F(OwnSession, BackOnTheSaveQuestionReturnsToTheEditor) {
  int runs = 0;
  auto editor = [&](tx::SetupState& s, tx::ui::SetupPrompts&) {
    ++runs;
    s.ConfigChanged = true;
    return tx::EditorEnd{};
  };
  keys = {tx::ui::kKeyEsc /* Back */, 'd' /* Discard */};
  tx::RunMainLoop(state, prompts, editor);
  EXPECT_EQ(runs, 2);
  EXPECT_FALSE(dir.Exists("TARNIX.BIN"));
}

TEST_F(OwnSession, AnUnchangedConfigurationIsNotAskedForNorSaved) {
  keys = {};
  tx::RunMainLoop(state, prompts, [](tx::SetupState&, tx::ui::SetupPrompts&) { return tx::EditorEnd{}; });
  EXPECT_FALSE(dir.Exists("TARNIX.BIN"));
  EXPECT_TRUE(keys.empty());
  EXPECT_EQ(keysAfterTheLast, 0);  // no question was asked
}

TEST_F(OwnSession, RunWindowRefusesAFrameThatDoesNotFit) {
  const tx::ItemTable& shipped = tx::EditorItems();
  std::vector<tx::Item> items(shipped.Items().begin(), shipped.Items().end());
  std::array<uint32_t, tx::kWindowCount> windows{};
  for (size_t w = 0; w < tx::kWindowCount; ++w) windows[w] = shipped.Window(static_cast<tx::WindowId>(w));
  items[windows[static_cast<size_t>(tx::WindowId::Directories)]].Geometry[2] = 90;
  tx::ItemTable table(std::move(items), windows);
  tx::EditorContext ctx{state, prompts, table, Settings(), nullptr};
  try {
    tx::RunWindow(ctx, 1, table.Window(tx::WindowId::Directories));
    ADD_FAILURE() << "the window was opened";
  } catch (const tx::LayoutFault& fault) {
    EXPECT_EQ(fault.WindowText, 110);
  }
}

// An answer button ends its window with its own text number.
TEST_F(OwnSession, AnAnswerEndsTheWindowWithItsTextNumber) {
  const tx::ItemTable& shipped = tx::EditorItems();
  std::vector<tx::Item> items(shipped.Items().begin(), shipped.Items().end());
  std::array<uint32_t, tx::kWindowCount> windows{};
  for (size_t w = 0; w < tx::kWindowCount; ++w) windows[w] = shipped.Window(static_cast<tx::WindowId>(w));
  uint32_t menu = windows[static_cast<size_t>(tx::WindowId::ProgramMenu)];
  items[menu + 2].Type = tx::kItemAnswer;
  tx::ItemTable table(std::move(items), windows);
  tx::EditorContext ctx{state, prompts, table, Settings(), nullptr};
  keys = {tx::ui::kKeyDown, tx::ui::kKeyEnter};
  tx::WindowResult result = tx::RunWindow(ctx, 1, menu);
  EXPECT_EQ(result.Outcome, tx::WindowResult::Answer);
  EXPECT_EQ(result.AnswerText, table[menu + 2].Text);
}

// Keys the editor does not know do nothing: Ctrl-C, a letter, F12 on the
// menu bar; F7 in the cost list deletes every entry.
TEST_F(OwnSession, UnknownKeysDoNothingAndF7EmptiesTheCosts) {
  using namespace tx::ui;
  state.Config.Costs = {{"31-", "5", "", "", ""}, {"49-", "9", "", "", ""}};
  keys = {3, 'q', FunctionKey(12), kKeyRight, kKeyRight, kKeyEnter, kKeyDown, kKeyEnter,  // Costs
          3, 'q', FunctionKey(7), AltKey('x')};
  tx::RunEditor(state, prompts);
  EXPECT_TRUE(keys.empty());
  EXPECT_TRUE(state.Config.Costs.empty());
  EXPECT_TRUE(state.ConfigChanged);
}

// The editor itself, its keys from the list: MaxBaud refused, then taken.
TEST_F(OwnSession, TheEditorChangesTheConfigurationByItsKeys) {
  using namespace tx::ui;
  keys = {kKeyRight, kKeyEnter,                                  // Settings
          kKeyDown, kKeyDown, kKeyDown, kKeyDown, kKeyEnter,     // Switches
          kKeyDown, kKeyDown, kKeyDown, kKeyDown, kKeyEnter,     // MaxBaud
          '2', '9', '9', kKeyEnter, kKeyEnter,                   // refused, the message
          kKeyEnter, '1', '4', '4', '0', '0', kKeyEnter,         // taken
          AltKey('x')};
  tx::EditorEnd end = tx::RunEditor(state, prompts);
  EXPECT_FALSE(end.LayoutFault);
  EXPECT_TRUE(keys.empty());
  EXPECT_EQ(state.Config.Blocks.MaxBaud, 14400);
  EXPECT_TRUE(state.ConfigChanged);
}

}  // namespace
}  // namespace txtest
