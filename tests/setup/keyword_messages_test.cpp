// Which lines the keywords refuse, and with which message: the reader's
// first line of the report (file, line number, main text, detail), or
// nothing for an accepted line.
#include <gtest/gtest.h>

#include "tests/setup/reader_fixture.h"

namespace txtest {
namespace {

// Small configuration texts go through the reader one at a time, and the first line of the report
// each leaves is compared with the expected one. The parameterised fixture takes its cases from
// the array, and a case's name serves both in the test's name and as its printed form. An empty
// expected message stands for a text accepted in full, with an error count of zero and no report
// at all. A separate test without parameters builds a long line in a loop, to fix the number of
// words up to which a line is still judged.
struct MessageCase {
  // Ends up in the test's name through the lambda given to the instantiation below, so it must be
  // unique within the table, must not be empty and may hold only what GoogleTest allows there:
  // letters, digits and underscores.
  const char* name;
  const char* text;
  // Compared for equality, so file name, line number, blanks and quotes all matter. The detail in
  // quotes tells which rule refused the line: under NODEFLAG, 96 is 64 + 32, two bits at once, and
  // gives "Invalid value", while 4096 is the single bit 12 and gives "Reserved value". Some
  // refusals have no detail and end after the main text.
  const char* message;  // "" when every line is accepted
};

// GoogleTest prints a parameter with this operator and finds it by argument-dependent lookup, so
// it has to stay in the namespace of the struct. Without it a failing case would be shown as the
// raw bytes of three pointers instead of its name.
std::ostream& operator<<(std::ostream& os, const MessageCase& c) { return os << c.name; }

// Joins the reader's fixture with GoogleTest's access to the parameter. GoogleTest makes a new
// fixture object for each case, so a case about a repeated or conflicting definition has to hold
// both definitions in its own text.
class KeywordMessageTest : public ReaderTest, public ::testing::WithParamInterface<MessageCase> {};

// Two results are checked against each other: the count that Read returns and the messages it
// leaves. A line that is counted but not reported, or reported but not counted, fails in either
// branch.
TEST_P(KeywordMessageTest, ReportsTheRejectedLine) {
  const MessageCase& c = GetParam();
  // A refusal case expects a count of exactly one, so its text may hold only one bad line; a
  // second one would fail the case even if the first message were right.
  int errors = Read(c.text);
  // Fetched after the read has finished, so the vector holds the report on the whole text, and
  // both branches judge the same copy.
  std::vector<std::string> messages = Messages();
  // The conversion to std::string makes this a question about the characters. Comparing c.message
  // with "" directly would compare two addresses, and the result would depend on how the literals
  // are stored.
  if (std::string(c.message).empty()) {
    EXPECT_EQ(errors, 0);
    // The streamed part is evaluated only when the expectation fails, which is just when the
    // vector has a first element. For an accepted line front() is therefore not called on an empty
    // vector.
    EXPECT_TRUE(messages.empty()) << messages.front();
  } else {
    // A wrong count does not end the test here, so the messages are still compared and a failure
    // shows both.
    EXPECT_EQ(errors, 1);
    // One refused line leaves two messages, and the table describes the first of them; the second
    // is counted but its text is not compared. This has to be an ASSERT, because indexing an empty
    // vector on the next line would be undefined.
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0], c.message);
  }
}

// Many cases stand in pairs around a limit: KEEPNODE takes 34 and refuses 35, and bit numbers end
// at 15 for NODEFLAG but at 7 for MODEMTYPE. A cost of 12345 is too long while 0001234 fits, so
// leading zeros do not count. A repeat with the same value is accepted, also in other case (V32,
// v32), and one with a different value is refused on the later line. Addresses are compared by
// meaning: 2:280/1 and 2:280/1.0 are the same. CM B6 is refused without an earlier CM in the text,
// so that flag is defined before reading starts.
const MessageCase kCases[] = {
    {"LogLevelZero", "LOGLEVEL 0\n", "TARNIX.CFG line 1 -Type mismatch \"Invalid log level (1..5)\""},
    {"LogLevelSix", "LOGLEVEL 6\n", "TARNIX.CFG line 1 -Type mismatch \"Invalid log level (1..5)\""},
    {"LogLevelFive", "LOGLEVEL 5\n", ""},
    {"LogLevelWord", "LOGLEVEL high\n", "TARNIX.CFG line 1 -Type mismatch \"Invalid log level (1..5)\""},
    {"ScrLevelWhileLogLevelOne", "LOGLEVEL 1\nSCRLEVEL 9\n", "TARNIX.CFG line 2 -Type mismatch \"Invalid screen level (1..5)\""},
    {"ScrLevelIgnoredOtherwise", "LOGLEVEL 2\nSCRLEVEL 9\n", ""},
    {"LogTypeUnknown", "LOGTYPE OPUS\n", "TARNIX.CFG line 1 -Type mismatch \"Invalid log type (Dbridge/Frontdoor/Binkley)\""},
    {"KeepNode35", "KEEPNODE 35\n", "TARNIX.CFG line 1 -Type mismatch"},
    {"KeepNode34", "KEEPNODE 34\n", ""},
    {"KeepDiffNotANumber", "KEEPDIFF -1\n", "TARNIX.CFG line 1 -Type mismatch"},
    {"MaxBaudWord", "MAXBAUD fast\n", "TARNIX.CFG line 1 -Type mismatch \"Invalid baudrate\""},
    {"MaxBaudTooLarge", "MAXBAUD 65536\n", "TARNIX.CFG line 1 -Type mismatch \"Invalid baudrate\""},
    {"SwitchWord", "QUITNOFIND maybe\n", "TARNIX.CFG line 1 -Type mismatch"},
    {"SwitchAlone", "QUITNOFIND\nSTRIPDASH no\n", ""},
    {"FidoUserNeedsValue", "FIDOUSER\n", "TARNIX.CFG line 1 -Invalid syntax"},
    {"Ra2xAttrUnknown", "RA2X-ATTR FREE LATE\n", "TARNIX.CFG line 1 -Type mismatch"},
    {"Ra2xDescNumber", "RA2X-DESC 3\n", ""},
    {"ExeSwapUnknownWord", "EXESWAP XMS DISK\n", "TARNIX.CFG line 1 -Type mismatch"},
    {"ExecuteSwapNeedsWord", "EXECUTESWAP\n", "TARNIX.CFG line 1 -Invalid syntax"},
    {"DefArchiverTwoLetters", "DEFARCHIVER ZI\n", "TARNIX.CFG line 1 -Type mismatch"},
    {"DefArchiverSecondWord", "DEFARCHIVER Z NOW\n", "TARNIX.CFG line 1 -Type mismatch"},
    {"NodeflagReservedBit", "NODEFLAG\n  XX B4\n", "TARNIX.CFG line 2 -Type mismatch \"Reserved value\""},
    {"NodeflagBitFive", "NODEFLAG\n  XX B5\n", ""},
    {"NodeflagBitSixteen", "NODEFLAG\n  XX B16\n", "TARNIX.CFG line 2 -Type mismatch \"Invalid bit value (0..15)\""},
    {"NodeflagTwoBits", "NODEFLAG\n  XX 96\n", "TARNIX.CFG line 2 -Type mismatch \"Invalid value\""},
    {"NodeflagPointBit", "NODEFLAG\n  XX 4096\n", "TARNIX.CFG line 2 -Type mismatch \"Reserved value\""},
    {"NodeflagThreeWords", "NODEFLAG\n  XX B5 9600\n", "TARNIX.CFG line 2 -Type mismatch \"Invalid value\""},
    {"NodeflagHeaderWithWord", "NODEFLAG now\n", "TARNIX.CFG line 1 -Type mismatch"},
    {"NodeflagDifferentRepeat", "NODEFLAG\n  XX B5\n  XX B6\n", "TARNIX.CFG line 3 -Type mismatch \"Nodeflag already different defined\""},
    {"NodeflagCmAgain", "NODEFLAG\n  CM B6\n", "TARNIX.CFG line 2 -Type mismatch \"Nodeflag already different defined\""},
    {"ModemtypeBitEight", "MODEMTYPE\n  V32 B8\n", "TARNIX.CFG line 2 -Type mismatch \"Invalid bit value (0..7)\""},
    {"ModemtypeValue256", "MODEMTYPE\n  V32 256\n", "TARNIX.CFG line 2 -Type mismatch \"Invalid value\""},
    {"ModemtypeBaudWord", "MODEMTYPE\n  V32 B1 fast\n", "TARNIX.CFG line 2 -Type mismatch \"Invalid baudrate\""},
    {"ModemtypeNoValue", "MODEMTYPE\n  V32\n", "TARNIX.CFG line 2 -Type mismatch \"Invalid value\""},
    {"ModemtypeDifferentBaud", "BAUDRATE\n  V32 9600\nMODEMTYPE\n  V32 B1 14400\n",
     "TARNIX.CFG line 4 -Type mismatch \"Modemtype already different defined\""},
    {"BaudrateWord", "BAUDRATE\n  V32 fast\n", "TARNIX.CFG line 2 -Type mismatch \"Invalid baudrate\""},
    {"BaudrateDifferentRepeat", "BAUDRATE\n  V32 9600\n  V32 14400\n", "TARNIX.CFG line 3 -Type mismatch \"Baudrate already different defined\""},
    {"BaudrateSameRepeat", "BAUDRATE\n  V32 9600\n  v32 9600\n", ""},
    {"FlagNameTooLong", "BAUDRATE\n  ABCDEFGHIJKL 9600\n", "TARNIX.CFG line 2 -Type mismatch \"Invalid value\""},
    {"XlatCodeTooLarge", "XLATTABLE\n  #256 A\n", "TARNIX.CFG line 2 -Type mismatch \"Invalid character\""},
    {"XlatTwoCharacters", "XLATTABLE\n  ab A\n", "TARNIX.CFG line 2 -Type mismatch \"Invalid character\""},
    {"XlatOutsideAlphabet", "XLATTABLE\n  #142 ?\n", "TARNIX.CFG line 2 -Type mismatch \"Invalid character\""},
    {"XlatThreeLetters", "XLATTABLE\n  #142 AEB\n", "TARNIX.CFG line 2 -Type mismatch \"Invalid character\""},
    {"XlatNoTranslation", "XLATTABLE\n  #142\n", "TARNIX.CFG line 2 -Type mismatch \"Invalid character\""},
    {"IncludeBadAddress", "INCLUDE 2:28a/1\n", "TARNIX.CFG line 1 -Type mismatch \"Invalid address\""},
    {"IncludeBadTargets", "INCLUDE 2:280/1 7X\n", "TARNIX.CFG line 1 -Type mismatch \"Invalid action flags\""},
    {"IncludeThenExclude", "INCLUDE 2:280/1\nEXCLUDE 2:280/1\n", "TARNIX.CFG line 2 -Type mismatch \"Exclude already different defined\""},
    {"ExcludeThenInclude", "EXCLUDE 2:280/*\nINCLUDE 2:280/*\n", "TARNIX.CFG line 2 -Type mismatch \"Include already different defined\""},
    {"PasswordWildcard", "PASSWORD 2:280/* secret\n", "TARNIX.CFG line 1 -Type mismatch \"Invalid address\""},
    {"PasswordDifferent", "PASSWORD 2:280/1 one\nPASSWORD 2:280/1.0 two\n", "TARNIX.CFG line 2 -Type mismatch \"Password already different defined\""},
    {"PasswordSameAgain", "PASSWORD 2:280/1 one\nPASSWORD 2:280/1 one\n", ""},
    {"PhoneDifferent", "PHONE 2:280/1 31-1\nSETPHONE 2:280/1 31-2\n", "TARNIX.CFG line 2 -Type mismatch \"Phone already different defined\""},
    {"SetFlagsDifferent", "SETFLAGS 2:280/1 CM\nSETFLAGS 2:280/1 XA\n", "TARNIX.CFG line 2 -Type mismatch \"Duplicate entry\""},
    {"PasswordTooLong", "PASSWORD 2:280/1 abcdefghijklmnopqrstuvwxyz123456\n", "TARNIX.CFG line 1 -Type mismatch \"Invalid value\""},
    {"UpdateEmptyList", "UPDATE Fido _\n", "TARNIX.CFG line 1 -Type mismatch \"Nodename can't be empty\""},
    {"UpdateListWithExtension", "UPDATE Fido NODELIST.TXT\n", "TARNIX.CFG line 1 -Type mismatch \"Invalid update\""},
    {"UpdateNameTooLong", "UPDATE ABCDEFGHIJKLMNOPQRSTUVWXYZ_123456 NODELIST\n", "TARNIX.CFG line 1 -Type mismatch \"Invalid update\""},
    {"UpdateBadArchiver", "UPDATE Fido NODELIST NODEDIFF C:\\FILES ZZ\n", "TARNIX.CFG line 1 -Type mismatch \"Invalid update\""},
    {"UpdateWildcardDirectory", "UPDATE Fido NODELIST NODEDIFF C:\\FIL*\n", "TARNIX.CFG line 1 -Type mismatch \"Invalid update\""},
    {"UpdateDifferentRepeat", "UPDATE Fido NODELIST NODEDIFF\nUPDATE Zone2 NODELIST NODEDIFF\n", "TARNIX.CFG line 2 -Type mismatch \"Duplicate update\""},
    {"UpdateRepeatAddsArchiver", "UPDATE Fido NODELIST NODEDIFF\nUPDATE Fido NODELIST NODEDIFF C:\\FILES Z\n", ""},
    {"NodelistReservedFile", "NODELIST 7 FdNet.Pvt\n", "TARNIX.CFG line 1 -Type mismatch \"Cannot include this file\""},
    {"NodelistWildcard", "NODELIST 7 NODE*\n", "TARNIX.CFG line 1 -Type mismatch \"Invalid name or no wildcards allowed\""},
    {"NodelistDirectory", "NODELIST 7 C:\\NODELIST\n", "TARNIX.CFG line 1 -Type mismatch \"Invalid name or no wildcards allowed\""},
    {"NodelistBadTargets", "NODELIST 7Q NODELIST\n", "TARNIX.CFG line 1 -Type mismatch \"Invalid action flags\""},
    {"NodelistBadZone", "NODELIST 7 NODELIST two\n", "TARNIX.CFG line 1 -Type mismatch \"Invalid zone number\""},
    {"NodelistDifferentZone", "NODELIST 7 NODELIST 2\nNODELIST F nodelist 3\n", "TARNIX.CFG line 2 -Type mismatch \"Nodelist already different defined\""},
    {"NodelistDifferentKind", "NODELIST 7 POINTS\nPOINTS24 7 POINTS\n", "TARNIX.CFG line 2 -Type mismatch \"Nodelist already different defined\""},
    {"ArchiverDigitId", "ARCHIVER 1 ZIP zip unzip\n", "TARNIX.CFG line 1 -Type mismatch \"Invalid archiver ID\""},
    {"ArchiverUnknownExtension", "ARCHIVER Z ZAP zip unzip\n", "TARNIX.CFG line 1 -Type mismatch \"Invalid archiver extension\""},
    {"ArchiverNoUnpack", "ARCHIVER Z ZIP zip\n", "TARNIX.CFG line 1 -Type mismatch \"Invalid archiver name\""},
    {"ArchiverProgramWithDirectory", "ARCHIVER Z ZIP C:\\BIN\\ZIP unzip\n", "TARNIX.CFG line 1 -Type mismatch \"Invalid archiver name\""},
    {"ArchiverArgumentsTooLong",
     "ARCHIVER Z ZIP zip_-9_aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa unzip\n",
     "TARNIX.CFG line 1 -Type mismatch \"Invalid archiver flags\""},
    {"ArchiverArgumentsFit", "ARCHIVER Z ZIP zip_-9_aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa unzip\n", ""},
    {"ArchiverLha", "ARCHIVER L LHA lha_a lha_x\n", ""},
    {"DialWithoutCountry", "COUNTRY 0\nDIAL / 00\n", "TARNIX.CFG line 2 -Type mismatch \"Country is undefined\""},
    {"DialTwoWords", "DIAL 0\n", "TARNIX.CFG line 1 -Type mismatch \"Invalid dial string\""},
    {"DialInnerBlank", "DIAL 0/1 00\n", "TARNIX.CFG line 1 -Type mismatch \"Invalid dial string\""},
    {"DialDomesticTooLong", "DIAL 12345678901234567890 00\n", "TARNIX.CFG line 1 -Type mismatch \"Invalid dial string\""},
    {"DialPatternTooLong", "DIAL / 00\n  12345678901234567890123456789012 1\n", "TARNIX.CFG line 2 -Type mismatch \"Invalid dial string\""},
    {"CostNotANumber", "COST x\n", "TARNIX.CFG line 1 -Type mismatch \"Invalid cost\""},
    {"CostFourWords", "COST 1 2\n  31 1 2 3\n", "TARNIX.CFG line 2 -Type mismatch \"Invalid cost\""},
    {"CostTextTooLong", "COST 1 2\n  31 12345\n", "TARNIX.CFG line 2 -Type mismatch \"Invalid cost\""},
    {"CostLeadingZerosFit", "COST 1 2\n  31 0001234\n", ""},
    {"MsgFeeWord", "MSGFEE x\n", "TARNIX.CFG line 1 -Type mismatch"},
    {"MsgFeeBodyIgnored", "MSGFEE 1 2\n  anything at all\n", ""},
    {"LinkFileNoExternal", "LINKFILE NODELIST\n", "TARNIX.CFG line 1 -Type mismatch \"Invalid External filename\""},
    {"LinkFileUseNameTooLong", "LINKFILE NODELISTNODELIST NODELIST\n", "TARNIX.CFG line 1 -Type mismatch \"Invalid Usename\""},
    {"LinkFileExternalDirectory", "LINKFILE NODELIST C:\\NODELIST\n", "TARNIX.CFG line 1 -Type mismatch \"Invalid External filename\""},
    {"LinkFileInternalWildcard", "LINKFILE NODELIST NODELIST NODEL*\n", "TARNIX.CFG line 1 -Type mismatch \"Invalid Internal filename\""},
    {"LinkFileDifferentRepeat", "LINKFILE NODELIST NODELIST\nLINKFILE NODELIST POINTS\n", "TARNIX.CFG line 2 -Type mismatch \"Filelink already different defined\""},
    {"DescribeTooLong",
     "DESCRIBE NODELIST aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb\n",
     "TARNIX.CFG line 1 -Type mismatch \"Description to long\""},
    {"DescribeDifferentRepeat", "DESCRIBE NODELIST one\nDESCRIBE nodelist two\n", "TARNIX.CFG line 2 -Type mismatch \"Duplicate entry\""},
    {"DescribeNameWithExtension", "DESCRIBE NODELIST.TXT text\n", "TARNIX.CFG line 1 -Type mismatch"},
    {"ExecuteTooLong",
     "EXECUTE aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb\n",
     "TARNIX.CFG line 1 -Type mismatch \"Line to long\""},
    {"ExecuteSameInOtherCase", "EXECUTE run me\nEXECUTE RUN ME\n", ""},
    {"PreExecTooLong",
     "PREEXEC NODELIST aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb\n",
     "TARNIX.CFG line 1 -Type mismatch \"Line to long\""},
    {"PreExecNameWithDirectory", "PREEXEC C:\\NODELIST run\n", "TARNIX.CFG line 1 -Type mismatch"},
    {"PstExecNeedsCommand", "PSTEXEC NODELIST\n", "TARNIX.CFG line 1 -Invalid syntax"},
    {"MagicFileSecondWord", "MAGICFILE C:\\FIDO\\MAGIC.LST x\n", "TARNIX.CFG line 1 -Type mismatch"},
    {"MagicFileInvalidNameAccepted", "MAGICFILE C:\\FIDO\\\n", ""},
    {"LstPathTooShort", "LSTPATH ab\n", "TARNIX.CFG line 1 -Type mismatch"},
    {"LstPathWildcard", "LSTPATH C:\\NODE*\n", "TARNIX.CFG line 1 -Type mismatch"},
    {"LstPathUnknownDrive", "LSTPATH Q:\\NODELIST\n", "TARNIX.CFG line 1 -Type mismatch"},
    {"LstPathMissing", "LSTPATH\n", "TARNIX.CFG line 1 -Invalid syntax"},
    {"TmpPathWithoutDirectory", "TMPPATH\n", "TARNIX.CFG line 1 -Type mismatch"},
    {"LstPathTooLong",
     "LSTPATH C:\\AAAAAAAA\\BBBBBBBB\\CCCCCCCC\\DDDDDDDD\\EEEEEEEE\\FFFFFFFF\\GGGGGGGG\\HHHHHHHH\\IIIIIIII\n",
     "TARNIX.CFG line 1 -Type mismatch"},
    {"LogFileIsDirectory", "LOGFILE C:\\FIDO\\\n", "TARNIX.CFG line 1 -Type mismatch"},
    {"UnknownKeyword", "NODEPATHS C:\\NL\n", "TARNIX.CFG line 1 -Invalid"},
    {"EndOutsideBlock", "END\n", "TARNIX.CFG line 1 -Invalid"},
    {"EndInsideBlock", "COST 1 2\nEND\n", ""},
    {"IncludeFileMissing", "INCLUDEFILE NOFILE.CFG\n", "TARNIX.CFG line 1 Cannot access file"},
    {"IncludeFileWithoutName", "INCLUDEFILE\n", "TARNIX.CFG line 1 -Invalid syntax"},
    {"KeywordInLowerCase", "lstpath c:\\nodelist\nnodeflag\n  xx b5\nend\n", ""},
    {"IgnoredKeywords", "REPORTDAY 3\nSEMAPHORETIME 40\nBADPATH C:\\BAD\n", ""},
    {"CommentLinesAndTrailingComments", "; a comment\n   ;another\nLOGLEVEL 3;and a comment\n\n", ""},
    {"TooManyWordsSkipped",
     "DIAL 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27 28 29 30 31 32 33 34 35 36 37 38 39 "
     "40 41 42 43 44 45 46 47 48 49 50\n",
     ""},
};

// The lambda replaces GoogleTest's running numbers by the case names, as in
// Lines/KeywordMessageTest.ReportsTheRejectedLine/KeepNode35. A single case can then be picked by
// a filter, and inserting an entry in the table does not rename the cases behind it.
INSTANTIATE_TEST_SUITE_P(Lines, KeywordMessageTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<MessageCase>& info) { return std::string(info.param.name); });

// Together with TooManyWordsSkipped in the table this fixes both sides of the word limit. The
// keyword and 49 numbers make 50 words, and the line is still judged and refused; the keyword and
// 50 numbers make 51, and that line passes without a message. A limit that moves by one word in
// either direction makes one of the two tests fail.
TEST_F(ReaderTest, FiftyWordsAreStillALine) {
  // The keyword and the first number are already two words, which is why the loop goes on with 2.
  std::string line = "DIAL 1";
  // i runs from 2 to 49 and adds 48 words to the two above, 50 in all. The blank goes in front of
  // each number, so no blank is left at the end of the line.
  for (int i = 2; i < 50; ++i) line += " " + std::to_string(i);
  // The returned count is not used here; the message alone shows whether the line was judged.
  Read(line + "\n");
  // If the line were skipped for its length there would be no messages, and the test has to end
  // here before the index below.
  ASSERT_EQ(Messages().size(), 2u);
  // The detail is the one that DIAL gives for a wrong number of words, as for "DIAL 0" in the
  // table. It shows that the line was split and handed to its keyword, not dropped before that.
  EXPECT_EQ(Messages()[0], "TARNIX.CFG line 1 -Type mismatch \"Invalid dial string\"");
}

}  // namespace
}  // namespace txtest
