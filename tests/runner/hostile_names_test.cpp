// File names that other systems send, through a real shell: whatever they
// hold, the command does what the sysop wrote.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "config/configuration.h"
#include "runner/execute.h"
#include "tests/support/commands/command_fixture.h"

namespace {

// Puts scripts named like the commands hidden in the file names first in PATH. If the shell ever
// runs one, the file PWNED appears, while the recorder SHOW tells which arguments really arrived.
class HostileNamesTest : public txtest::CommandTest {
 protected:
  HostileNamesTest() {
    // Programs that the names try to call: each leaves a file behind.
    for (const char* name : {"TOUCH", "B", "X"}) WriteScript(std::string("evil/") + name, ": > '" + Host("PWNED") + "'");
    const char* oldPath = getenv("PATH");
    // The old path stays behind the new directory so that the shell still finds its usual tools.
    path_.emplace("PATH", Host("evil") + ":" + (oldPath ? oldPath : "/usr/bin:/bin"));
    WriteRecorder("list/show");
    scratch_.MakeDirs("in");
    cfg_.LstPath = "C:\\LIST\\";
  }

  // The arguments SHOW received, without its own name.
  std::vector<std::string> Shown(const std::string& command, const std::string& file) {
    scratch_.WriteFile("CALLS.TXT", "");
    tx::RunCommand(ctx_, command, file, 0);
    std::vector<std::string> calls = Calls();
    EXPECT_FALSE(calls.empty()) << command << "\n" << log_.Text();
    // EXPECT_FALSE does not leave the function, so the list is tested again: erasing from an empty
    // vector is undefined.
    if (!calls.empty()) calls.erase(calls.begin());
    return calls;
  }

  // Held in an optional because its value depends on Host() and the old PATH, which the
  // constructor body works out first.
  std::optional<txtest::ScopedVariable> path_;
};

// A name must arrive as one argument, spelled as it was sent. There are two exceptions: inside
// $(...) special characters become "_", so "$(TOUCH).Z23" arrives as "__TOUCH_.Z23", and a blank
// becomes "_" everywhere. Words that are DOS paths arrive as host paths, hence the expected values
// that begin with the host directory.
TEST_F(HostileNamesTest, NoNameRunsAProgram) {
  const std::string in = Host("in");
  struct Case {
    const char* command;
    const char* file;
    std::vector<std::string> arguments;
  } cases[] = {
      {"SHOW %FILE", "C:\\IN\\$(TOUCH).Z23", {"$(TOUCH).Z23"}},
      {"SHOW %NAME %EXT", "C:\\IN\\$(TOUCH).Z23", {"$(TOUCH)", ".Z23"}},
      {"SHOW %NODE", "C:\\IN\\$(TOUCH).Z23", {in + "/$(TOUCH).Z23"}},
      {"SHOW %PATH%NAME.ZIP", "C:\\IN\\$(TOUCH).Z23", {in + "/$(TOUCH).ZIP"}},
      {"SHOW \"%FILE\" '%FILE' x%FILE", "C:\\IN\\$(TOUCH).Z23", {"$(TOUCH).Z23", "$(TOUCH).Z23", "x$(TOUCH).Z23"}},
      {"SHOW $(echo %FILE)", "C:\\IN\\$(TOUCH).Z23", {"__TOUCH_.Z23"}},
      {"SHOW %FILE", "C:\\IN\\A`B`.ZIP", {"A`B`.ZIP"}},
      {"SHOW %NODE", "C:\\IN\\A`B`.ZIP", {in + "/A`B`.ZIP"}},
      {"SHOW \"%NAME\"", "C:\\IN\\A`B`.ZIP", {"A`B`"}},
      {"SHOW %FILE", "C:\\IN\\A;X.Z", {"A;X.Z"}},
      {"SHOW %FILE", "C:\\IN\\A|X&.Z", {"A|X&.Z"}},
      {"SHOW %FILE", "C:\\IN\\A'$(X)'.Z", {"A'$(X)'.Z"}},
      {"SHOW '%FILE'", "C:\\IN\\A'$(X)'.Z", {"A'$(X)'.Z"}},
      {"SHOW \"%FILE\"", "C:\\IN\\A\"$(X)\".Z", {"A\"$(X)\".Z"}},
      {"SHOW \\%FILE", "C:\\IN\\$(X).Z", {"$(X).Z"}},
      {"SHOW %FILE", "C:\\IN\\A B$(X).Z", {"A_B$(X).Z"}},
      {"SHOW %NODE", "C:\\IN\\A B$(X).Z", {in + "/A_B$(X).Z"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Shown(c.command, c.file), c.arguments) << c.command << " / " << c.file;
    // Checked after each case so that a failure names the command and file that caused it.
    EXPECT_FALSE(scratch_.Exists("PWNED")) << c.command << " / " << c.file;
  }
}

// The sysop's own text may call programs: the trap above is armed.
TEST_F(HostileNamesTest, ConfiguredTextStaysAsWritten) {
  // TOUCH prints nothing, so "$(TOUCH)x" leaves just "x". The file it creates shows that the
  // scripts can be reached, without which the test above would prove little.
  EXPECT_EQ(Shown("SHOW %FILE $(TOUCH)x", "C:\\IN\\$(X).Z"), (std::vector<std::string>{"$(X).Z", "x"}));
  EXPECT_TRUE(scratch_.Exists("PWNED"));
}

TEST_F(HostileNamesTest, PlainNamesReachTheProgramUnchanged) {
  EXPECT_EQ(Shown("SHOW -x %FILE %NAME%EXT", "C:\\IN\\NODEDIFF.A23"),
            (std::vector<std::string>{"-x", "NODEDIFF.A23", "NODEDIFF.A23"}));
  // A name of ordinary characters gets no quotes, so the log shows the command as a user would
  // type it.
  EXPECT_TRUE(log_.Has("3Executing C:\\LIST\\SHOW -x NODEDIFF.A23 NODEDIFF.A23"));
}

}  // namespace
