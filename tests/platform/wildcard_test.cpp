/*
 * Table tests for two rules about DOS names: WildcardMatch compares a name with a pattern,
 * treating the parts before and after the dot separately, and IsShortName tells whether a name
 * fits eight characters plus three. A name that is not short fails to match even "*.*".
 */
#include <gtest/gtest.h>

#include "platform/files.h"

namespace {

struct MatchCase {
  const char* name;
  const char* pattern;
  bool matches;
};

TEST(WildcardMatch, DosEightThreeSemantics) {
  // A "?" may match nothing at the end of its part, so N? takes N, but A?B does not take AB
  // because a letter still follows. A pattern ending in a dot asks for a blank extension, and an
  // empty pattern matches nothing.
  const MatchCase cases[] = {
      {"NODELIST.123", "NODELIST.???", true},
      {"NODELIST.12", "NODELIST.???", true},   // "?" matches nothing at the end
      {"NODELIST", "NODELIST.???", true},
      {"NODELIST.1000", "NODELIST.???", false},  // not 8.3
      {"NODEDIFF.123", "NODELIST.???", false},
      {"nodelist.z23", "NODELIST.?23", true},  // without regard to case
      {"NODELIST.Z23", "nodelist.?23", true},
      {"ANYTHING.TXT", "*.*", true},
      {"NOEXT", "*.*", true},
      {"NOEXT", "*", true},
      {"WITH.EXT", "*", false},  // "*" alone leaves the extension blank
      {"$ME$0000", "$ME$*.*", true},
      {"$ME$.$1", "$ME$*.*", true},
      {"$ME.$1", "$ME$*.*", false},
      {"NODELIST.123", "NODE*.1*", true},
      {"NODELIST.123", "NODE*X.*", true},  // the rest of the part after "*" is ignored
      {"NL.123", "N?.123", true},
      {"N.123", "N?.123", true},
      {"NXY.123", "N?.123", false},
      {"AB.TXT", "A?B.TXT", false},
      {"TARNIX.BIN", "TARNIX.BIN", true},
      {"TARNIX.BIN", "TARNIX.BAK", false},
      {"TARNIX", "TARNIX.", true},
      {"TARNIX.BIN", "TARNIX.", false},
      {"LONGNAMEX.TXT", "*.*", false},
      {"A.TXT", "", false},
  };
  for (const MatchCase& c : cases)
    EXPECT_EQ(plat::WildcardMatch(c.name, c.pattern), c.matches) << c.name << " ~ " << c.pattern;
}

struct NameCase {
  const char* name;
  bool isShort;
};

TEST(IsShortName, EightThreeNamesOnly) {
  // Small letters are allowed. An empty part before or after a dot, a second dot, a blank, a plus
  // sign, a wildcard or a byte above 0x7F rules a name out.
  const NameCase cases[] = {
      {"NODELIST.123", true}, {"A", true},          {"12345678.ABC", true}, {"$ME$.$1", true},
      {"files.bbs", true},    {"123456789", false}, {"A.ABCD", false},      {".profile", false},
      {".", false},           {"..", false},        {"NAME.", false},       {"A.B.C", false},
      {"", false},            {"WITH SP", false},   {"A+B", false},         {"A*", false},
      {"A?.TXT", false},      {"\xC3\xA9.TXT", false},
  };
  for (const NameCase& c : cases) EXPECT_EQ(plat::IsShortName(c.name), c.isShort) << c.name;
}

}  // namespace
