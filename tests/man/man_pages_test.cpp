// The man pages: clean for groff with every warning on, and tarnix.cfg(5)
// names every keyword the configuration reader knows.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "setup/reader/keyword_table.h"
#include "tests/support/scratch.h"

namespace txtest {
namespace {

std::string Page(const std::string& name) { return ReadHostFile(SourceDir() + "/man/" + name); }

TEST(ManPages, GroffFindsNothingToWarnAbout) {
  for (const char* page : {"tarnix.1", "nlsetup.1", "nlquery.1", "tarnix.cfg.5"}) {
    const std::string path = SourceDir() + "/man/" + page;
    // The path goes in as the argument after the command string, which the shell binds to $0;
    // quoted there, a source directory with spaces in its name still reaches groff as one
    // argument.
    RunResult r = RunProgram({"/bin/sh", "-c", "groff -man -ww -z \"$0\"", path});
    EXPECT_EQ(r.ExitCode, 0) << page << "\n" << r.Output;
    // With -z groff formats the page but prints no result, so output here is a diagnostic. The
    // exit code alone is not enough, because groff can warn and still exit with 0.
    EXPECT_EQ(r.Output, "") << page;
  }
}

// The arguments of a macro line, quotes honoured.
std::vector<std::string> MacroArguments(const std::string& line) {
  std::vector<std::string> words;
  std::string word;
  bool quoted = false, any = false;
  // The scan starts on the first space, which ends no word because none has begun. A line without
  // a space gives npos and so no arguments.
  for (size_t i = line.find(' '); i != std::string::npos && i < line.size(); ++i) {
    char c = line[i];
    if (c == '"') {
      quoted = !quoted;
      // A quote alone begins a word, so "" counts as an empty argument and the ones after it keep
      // their even or odd places, on which BoldWords relies.
      any = true;
    } else if (c == ' ' && !quoted) {
      if (any) words.push_back(word);
      word.clear();
      any = false;
    } else {
      word += c;
      any = true;
    }
  }
  if (any) words.push_back(word);
  return words;
}

// Undoes the escapes first, so that a hyphen written as \- compares equal to a plain one and \&
// vanishes, then splits at white space. Closing punctuation is cut off: "Foo)," adds Foo, and a
// word of nothing but punctuation adds nothing.
void AddWords(const std::string& text, std::set<std::string>& words) {
  std::string plain;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text.compare(i, 2, "\\-") == 0) {
      plain += '-';
      ++i;
    } else if (text.compare(i, 2, "\\&") == 0) {
      ++i;
    } else {
      plain += text[i];
    }
  }
  std::istringstream in(plain);
  for (std::string w; in >> w;) {
    while (!w.empty() && std::string(",.;:()").find(w.back()) != std::string::npos) w.pop_back();
    if (!w.empty()) words.insert(w);
  }
}

// Every word set in bold: by .B, the bold halves of .BI .BR .IB .RB, and
// \fB...\fR within a line.
std::set<std::string> BoldWords(const std::string& page) {
  std::set<std::string> words;
  std::istringstream lines(page);
  for (std::string line; std::getline(lines, line);) {
    std::string macro = line.substr(0, line.find(' '));
    std::vector<std::string> args = MacroArguments(line);
    for (size_t i = 0; i < args.size(); ++i) {
      // Arguments count from 0: in ".BR Foo , Bar" Foo and Bar are bold, the comma is not.
      bool bold = macro == ".B" || ((macro == ".BI" || macro == ".BR") && i % 2 == 0) ||
                  ((macro == ".IB" || macro == ".RB") && i % 2 == 1);
      if (bold) AddWords(args[i], words);
    }
    // Any next \f ends the bold stretch, whichever font it selects; without one the stretch runs
    // to the end of the line.
    for (size_t at = line.find("\\fB"); at != std::string::npos; at = line.find("\\fB", at + 3)) {
      size_t end = line.find("\\f", at + 3);
      AddWords(line.substr(at + 3, end == std::string::npos ? std::string::npos : end - at - 3), words);
    }
  }
  return words;
}

TEST(ManPages, TheConfigurationPageNamesEveryKeywordAndAlias) {
  const std::set<std::string> bold = BoldWords(Page("tarnix.cfg.5"));
  ASSERT_GT(bold.size(), 100u) << "the page was not read";
  int names = 0;
  for (const tx::KeywordInfo& keyword : tx::Keywords()) {
    std::vector<std::string> all{std::string(keyword.name)};
    std::istringstream aliases{std::string(keyword.aliases)};
    for (std::string alias; aliases >> alias;) all.push_back(alias);
    for (const std::string& name : all) {
      ++names;
      EXPECT_TRUE(bold.count(name)) << name << " is not in tarnix.cfg(5) (in bold)";
    }
  }
  // An empty or shortened keyword table would let the loop above pass with little or nothing
  // compared.
  EXPECT_GT(names, 80);
}

TEST(ManPages, EveryKeywordHeadingOfTheConfigurationPageIsAKeyword) {
  // The first bold word of each tagged paragraph that starts with a capital
  // names a keyword; a misspelt heading would document nothing.
  std::istringstream lines(Page("tarnix.cfg.5"));
  std::string previous;
  int headings = 0;
  // The previous line is stored in the loop's step, so it is also kept up to date when the body
  // leaves by continue.
  for (std::string line; std::getline(lines, line); previous = line) {
    if (previous != ".TP" || line.rfind(".B", 0) != 0) continue;
    std::vector<std::string> args = MacroArguments(line);
    if (args.empty()) continue;
    std::set<std::string> first;
    AddWords(args[0], first);
    if (first.empty()) continue;
    std::string word = *first.begin();
    if (word.size() < 3 || !std::isupper(static_cast<unsigned char>(word[0]))) continue;
    if (line.rfind(".BR", 0) == 0 && args.size() == 1) continue;  // a value such as ".BR /V7"
    ++headings;
    EXPECT_NE(tx::FindKeyword(word), nullptr) << line;
  }
  EXPECT_GT(headings, 60);
}

}  // namespace
}  // namespace txtest
