// The "%" words of configured commands.
#include <gtest/gtest.h>

#include <string>

#include "config/configuration.h"
#include "runcontrol/runstate.h"
#include "runner/command_expansion.h"
#include "runner/execute.h"
#include "tests/support/commands/command_fixture.h"

namespace {

tx::CommandValues Values() {
  tx::CommandValues values;
  values.ListDir = "C:\\FIDO\\NODELIST\\";
  values.ComSpec = "C:\\BIN\\SH";
  values.BbsDir = "C:\\BBS\\FILES\\";
  values.Inbound = "C:\\FIDO\\IN\\";
  values.OldPath = "C:\\FIDO\\OLD\\";
  return values;
}

std::string Expand(std::string_view text, std::string_view file, const tx::CommandValues& values = Values()) {
  return tx::ExpandCommandText(text, file, values).Text;
}

struct Case {
  const char* text;
  const char* file;
  const char* expected;
};

TEST(ExpandCommand, WordsAndTheirValues) {
  const Case cases[] = {
      {"%LSTPATH\\CMD.BAT %NODE", "C:\\IN\\NODEDIFF.A23", "C:\\FIDO\\NODELIST\\CMD.BAT C:\\IN\\NODEDIFF.A23"},
      {"X %PATH|%NAME|%FILE|%EXT", "C:\\IN\\NODEDIFF.A23", "X C:\\IN\\|NODEDIFF|NODEDIFF.A23|.A23"},
      {"%comspec /c %Bbspath %inbound %OldPath", "", "C:\\BIN\\SH /c C:\\BBS\\FILES\\ C:\\FIDO\\IN\\ C:\\FIDO\\OLD\\"},
      // The table's order: PATH is tested before anything that follows it.
      {"%PATHX", "C:\\IN\\A.B", "C:\\IN\\X"},
      {"%NODELIST", "C:\\IN\\A.B", "C:\\IN\\A.BLIST"},
      // A "%" before anything else stays.
      {"100% %X %", "", "100% %X %"},
      {"%%NAME", "C:\\IN\\A.B", "%A"},
      // Without a file the file words stay as they are written.
      {"%PATH %NAME %FILE %NODE %EXT", "", "%PATH %NAME %FILE %NODE %EXT"},
      {"%ext", "", "%ext"},
      // A file without extension has no %EXT.
      {"%NAME%EXT", "C:\\IN\\NODELIST", "NODELIST%EXT"},
      // Two backslashes in a row become one, wherever they come from.
      {"A\\\\B %LSTPATH\\\\X", "", "A\\B C:\\FIDO\\NODELIST\\X"},
  };
  for (const auto& c : cases) EXPECT_EQ(Expand(c.text, c.file), c.expected) << c.text;
}

TEST(ExpandCommand, EmptyValues) {
  tx::CommandValues none;
  const Case cases[] = {
      // Replaced by nothing.
      {"[%LSTPATH][%COMSPEC][%BBSPATH]", "", "[][][]"},
      // The "%" goes, the word stays as written.
      {"%INBOUND %inbound", "", "INBOUND inbound"},
      // "%" and word stay.
      {"%OLDPATH", "", "%OLDPATH"},
  };
  for (const auto& c : cases) EXPECT_EQ(Expand(c.text, c.file, none), c.expected) << c.text;
}

TEST(ExpandCommand, OutputIsCutAt128Characters) {
  EXPECT_EQ(Expand(std::string(200, 'a'), ""), std::string(128, 'a'));
  // A value that reaches past the limit is cut too.
  std::string text = std::string(120, 'b') + "%LSTPATH";
  EXPECT_EQ(Expand(text, ""), std::string(120, 'b') + "C:\\FIDO\\");
  // A dropped backslash does not count.
  EXPECT_EQ(Expand(std::string(127, 'c') + "\\\\d", ""), std::string(127, 'c') + "\\");
}

// Values taken from file names are put in so that the shell reads them as
// they are; plain names are left alone.
TEST(ExpandCommand, FileDerivedValuesAreQuotedForTheShell) {
  const Case cases[] = {
      {"ARC x %FILE", "C:\\IN\\NODELIST.Z23", "ARC x NODELIST.Z23"},
      {"ARC x %FILE", "C:\\IN\\A`B`.ZIP", "ARC x 'A`B`.ZIP'"},
      {"ARC x %NAME.ZIP", "C:\\IN\\$(TOUCH).Z23", "ARC x '$(TOUCH)'.ZIP"},
      {"ARC x %EXT", "C:\\IN\\A.$X", "ARC x '.$X'"},
      {"ARC x %FILE", "C:\\IN\\IT'S.ZIP", "ARC x 'IT'\\''S.ZIP'"},
      // Inside a word that is a DOS path the platform quotes the whole word.
      {"ARC x %NODE", "C:\\IN\\A`B`.ZIP", "ARC x C:\\IN\\A`B`.ZIP"},
      {"ARC x %PATH%NAME.ZIP", "C:\\IN\\$(TOUCH).Z23", "ARC x C:\\IN\\$(TOUCH).ZIP"},
      {"ARC x C:\\IN\\%FILE", "C:\\IN\\A`B`.ZIP", "ARC x C:\\IN\\A`B`.ZIP"},
      // In the sysop's own quotes.
      {"ECHO \"%FILE\"", "C:\\IN\\A`B`.ZIP", "ECHO \"\"'A`B`.ZIP'\"\""},
      {"ECHO '%FILE'", "C:\\IN\\A`B`.ZIP", "ECHO 'A`B`.ZIP'"},
      {"ECHO '%FILE'", "C:\\IN\\IT'S.ZIP", "ECHO 'IT'\\''S.ZIP'"},
      // A backslash before the value makes its first character plain.
      {"ECHO \\%FILE", "C:\\IN\\$(X).Z", "ECHO \\$'(X).Z'"},
      // Where the quoting cannot be followed only plain characters go in.
      {"ECHO $(CAT %FILE)", "C:\\IN\\A`B`.ZIP", "ECHO $(CAT A_B_.ZIP)"},
      {"ECHO `CAT %FILE`", "C:\\IN\\$(X).Z", "ECHO `CAT __X_.Z`"},
      {"ECHO $%NAME", "C:\\IN\\{X}.Z", "ECHO $_X_"},
      {"ECHO #it's %FILE", "C:\\IN\\$(X).Z", "ECHO #it's __X_.Z"},
      {"CAT <<E\n%FILE\nE", "C:\\IN\\$(X).Z", "CAT <<E\n__X_.Z\nE"},
      // A DOS path inside the sysop's quotes: the platform's quotes would end them.
      {"ECHO 'A C:\\IN\\%FILE'", "C:\\IN\\$(X).Z", "ECHO 'A C:\\IN\\__X_.Z'"},
      // A colon after the value keeps the platform from quoting the word.
      {"ECHO C:\\IN\\%FILE:X %NAME", "C:\\IN\\$(X).Z", "ECHO C:\\IN\\__X_.Z:X __X_"},
      // A drive that does not exist is not translated either.
      {"ECHO Q:\\%FILE", "C:\\IN\\$(X).Z", "ECHO Q:\\$'(X).Z'"},
  };
  for (const auto& c : cases) EXPECT_EQ(Expand(c.text, c.file), c.expected) << c.text << " / " << c.file;
}

TEST(ExpandCommand, BlanksAndControlCharactersOfAValueNeverSplitTheCommand) {
  EXPECT_EQ(Expand("ARC x %FILE", "C:\\IN\\A B;C.Z"), "ARC x 'A_B;C.Z'");
  EXPECT_EQ(Expand("ARC x %NODE", "C:\\IN\\A\tB\nC.Z"), "ARC x C:\\IN\\A_B_C.Z");
}

// A quoted value that does not fit is left out whole rather than cut open.
TEST(ExpandCommand, QuotedValueIsNeverCutOpen) {
  std::string head(120, 'h');
  EXPECT_EQ(Expand(head + " %FILE", "C:\\IN\\A`B`.ZIP"), head + " ");
  EXPECT_EQ(Expand(head + " %FILE", "C:\\IN\\ABCDEF.ZIP"), head + " ABCDEF.");
}

TEST(ExpandCommand, SpansTellWhereFileValuesLanded) {
  tx::Expansion e = tx::ExpandCommandText("X %NODE %FILE", "C:\\IN\\A`B`.ZIP", Values());
  ASSERT_EQ(e.FileValues.size(), 2u);
  EXPECT_TRUE(e.FileValues[0].InQuotedDosWord);
  EXPECT_EQ(e.Text.substr(e.FileValues[0].Begin, e.FileValues[0].End - e.FileValues[0].Begin),
            "C:\\IN\\A`B`.ZIP");
  EXPECT_FALSE(e.FileValues[1].InQuotedDosWord);
  EXPECT_EQ(e.Text.substr(e.FileValues[1].Begin), "'A`B`.ZIP'");
}

class ExpandCommandInPlace : public txtest::CommandTest {};

TEST_F(ExpandCommandInPlace, UsesTheRunsValues) {
  cfg_.Inbound = "C:\\IN\\";
  run_.ComSpec = "S:\\BIN\\SH";
  ctx_.CommandListDir = "C:\\NL\\";
  ctx_.CommandBbsDir = "C:\\BBS\\";
  std::string text = "%LSTPATH %BBSPATH %INBOUND %COMSPEC %OLDPATH %FILE";
  tx::ExpandCommand(text, "C:\\IN\\NODELIST.123", tx::CommandValuesOf(ctx_));
  EXPECT_EQ(text, "C:\\NL\\ C:\\BBS\\ C:\\IN\\ S:\\BIN\\SH %OLDPATH NODELIST.123");
}

}  // namespace
