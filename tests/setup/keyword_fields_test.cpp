// What accepted keyword lines store: fields, template bits, archivers,
// translations and the entries of the source lists.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/fileops.h"
#include "platform/paths.h"
#include "tests/setup/reader_fixture.h"

namespace txtest {
namespace {

using tx::Configuration;

// One keyword line and the setting it must fill. The table form lets a single test body cover many
// path keywords and their aliases.
struct PathCase {
  const char* name;
  const char* line;
  // A pointer to a member of Configuration: it names the field without an object, and the test
  // applies it to its own setup.
  std::string Configuration::*field;
  const char* expected;
};

// Lets the test framework print a case by its name in failure reports. It must stay in the
// namespace of PathCase to be found.
std::ostream& operator<<(std::ostream& os, const PathCase& c) { return os << c.name; }

// Joins the reader fixture, with its Read, Messages and setup, to the parameter of the case.
class PathKeywordTest : public ReaderTest, public ::testing::WithParamInterface<PathCase> {};

// Stored paths are in upper case, with backslashes and with dots resolved: C:\FIDO\X\..\IN2
// becomes C:\FIDO\IN2\. An accepted line gives no message.
TEST_P(PathKeywordTest, StoresTheDosForm) {
  const PathCase& c = GetParam();
  Read(std::string(c.line) + "\n");
  EXPECT_TRUE(Messages().empty());
  // The plain dot binds tighter than .*, so this reads the field that c.field selects from
  // setup.Blocks.
  EXPECT_EQ(setup.Blocks.*c.field, c.expected);
}

// Directories come out with exactly one closing backslash, whether or not it was typed; the log
// file, being a file name, gets none. Aliases store into the same field as their main keyword, as
// NODEPATH does with LstPath.
const PathCase kPathCases[] = {
    {"LowerCaseDosPath", "LSTPATH c:\\nodelist", &Configuration::LstPath, "C:\\NODELIST\\"},
    {"TrailingBackslashKept", "NODEPATH C:\\FIDO\\NODELIST\\", &Configuration::LstPath, "C:\\FIDO\\NODELIST\\"},
    {"ForwardSlashes", "INBOUND c:/fido/in", &Configuration::Inbound, "C:\\FIDO\\IN\\"},
    {"DotsResolved", "INBOUND2 C:\\FIDO\\X\\..\\IN2", &Configuration::Inbound2, "C:\\FIDO\\IN2\\"},
    {"Alias", "PACKPATH C:\\FILES", &Configuration::BbsPath, "C:\\FILES\\"},
    {"OldPath", "OLDPATH C:\\OLD", &Configuration::OldPath, "C:\\OLD\\"},
    {"SemaphoreAlias", "SEMAPHOREPATH C:\\SEM", &Configuration::SemPath, "C:\\SEM\\"},
    {"TempAlias", "TEMPPATH C:\\TMP", &Configuration::TmpPath, "C:\\TMP\\"},
    {"V7Path", "V7PATH C:\\V7", &Configuration::V7Path, "C:\\V7\\"},
    {"TermailAlias", "TERMAILPATH C:\\TM", &Configuration::TerPath, "C:\\TM\\"},
    {"PortalAlias", "PORTALPATH C:\\POP", &Configuration::PopPath, "C:\\POP\\"},
    {"LogFile", "LOGFILE c:\\fido\\tarnix.log", &Configuration::LogFile, "C:\\FIDO\\TARNIX.LOG"},
};

// The name of a case becomes part of the test name, so it must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Forms, PathKeywordTest, ::testing::ValuesIn(kPathCases),
                         [](const ::testing::TestParamInfo<PathCase>& info) { return std::string(info.param.name); });

// The scratch directory acts as drive C: here, so its own host path disappears from the result and
// just the part below it remains.
TEST_F(ReaderTest, HostPathGoesThroughTheDriveTable) {
  std::string host = dir.HostPath("home/fido/nodelist");
  Read("LSTPATH " + host + "\n");
  EXPECT_EQ(setup.Blocks.LstPath, "C:\\HOME\\FIDO\\NODELIST\\");
}

// Does not use the reader fixture, because that maps C: to the scratch directory. With C: as the
// host root, /home/fido/nodelist keeps its whole path, and the setup, sink and prompts have to be
// made by hand.
TEST(PathKeywordDefaultDrives, HostAndRelativePaths) {
  ScratchDir dir(false);  // C: is the host root, as on a sysop's machine
  std::string cfg = plat::HostToDos(dir.HostPath("TARNIX.CFG"));
  // The reader is given a DOS path; an empty conversion would make the checks below meaningless.
  ASSERT_FALSE(cfg.empty());
  dir.WriteFile("TARNIX.CFG", "LSTPATH /home/fido/nodelist\nINBOUND inbound\n");
  tx::SetupConfiguration setup;
  tx::SetNewConfigurationDefaults(setup);
  RecordingSink out;
  RecordingPrompts prompts;
  tx::ReadTextConfiguration(cfg, setup, prompts);
  EXPECT_EQ(setup.Blocks.LstPath, "C:\\HOME\\FIDO\\NODELIST\\");
  std::string current;
  // A relative path is completed with the current directory, which depends on where the tests run.
  // The expected text is therefore computed instead of written out.
  ASSERT_EQ(plat::GetCurrentDir(0, current), 0);
  EXPECT_EQ(setup.Blocks.Inbound, tx::UpperCase(tx::AddBackslash(current)) + "INBOUND\\");
}

// Log levels are typed from 1 but stored from 0, so 4 becomes 3. COUNTRY stops at the first
// character that is not a digit, giving 31 from 31-20. Swap words are bits that add up, in any
// case of letters: XMS is 2 and EMS 4, together 6, and HIDE is 8.
TEST_F(ReaderTest, LogAndNumberSettings) {
  Read("LOGTYPE frontdoor\nLOGLEVEL 4\nCOUNTRY 31-20\nMAXBAUD 33600\nARCHIVESWAP hide\nEXESWAP XMS ems\n");
  EXPECT_TRUE(Messages().empty());
  const Configuration& c = setup.Blocks;
  EXPECT_EQ(c.LogType, 1);
  EXPECT_EQ(c.LogLevel, 3);
  EXPECT_EQ(c.Country, 31);
  EXPECT_EQ(c.MaxBaud, 33600);
  EXPECT_EQ(c.ArcSwap, 8);
  EXPECT_EQ(c.ExeSwap, 6);
}

// LOGLEVEL 1 is stored as 0, which lets the next line take over, and SCRLEVEL 3 is stored as 2 by
// the same shift.
TEST_F(ReaderTest, ScrLevelCountsOnlyWhileTheLogLevelIsOne) {
  Read("LOGLEVEL 1\nSCRLEVEL 3\n");
  EXPECT_EQ(setup.Blocks.LogLevel, 2);
}

// Without a word there is no bit to set, so the keyword alone switches swapping off.
TEST_F(ReaderTest, ExeSwapAloneClearsIt) {
  Read("EXESWAP\n");
  EXPECT_EQ(setup.Blocks.ExeSwap, 0);
}

// Text without a leading digit counts as 0 and is accepted without a message.
TEST_F(ReaderTest, CountryTakesTheLeadingDigits) {
  Read("COUNTRY abc\n");
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(setup.Blocks.Country, 0);
}

// A switch with no word after it means yes, and "no" gives 0. Both words are read without regard
// to case.
TEST_F(ReaderTest, Switches) {
  Read("QUITNOFIND\nADDINTERNET yes\nPOINTS24HOST YES\nPOINTSDKHOST\nSTRIPDASH\nCLEARPOINTS\nUSEROUTING no\n"
       "OLDGOLDED\nFIDOUSER yes\nSWEPULSE Yes\nSYSOPNDX NO\n");
  EXPECT_TRUE(Messages().empty());
  const Configuration& c = setup.Blocks;
  for (uint16_t v : {c.QuitNoFind, c.AddInternet, c.Points24Host, c.PointsDkHost, c.StripDash, c.ClearPoints,
                     c.OldGolded, c.FidoUser, c.SwePulse})
    EXPECT_EQ(v, 1);
  EXPECT_EQ(c.UseRouting, 0);
  EXPECT_EQ(c.SysopNdx, 0);
}

// These lines fill the template for definitions, not a definition itself. Bit fields are compared
// as whole values, so a stray extra bit fails as much as a missing one.
TEST_F(ReaderTest, TemplateDefaults) {
  Read("FBBS-DESC\n4DOS-DESC no\nRA2X-DESC 0\nARCHIVENODE\nARCHIVEFORCE\nERASEOLD yes\nUPDATENODE\n"
       "RA2X-ATTR free NOTIME\nKEEPNODE 3\nKEEPDIFF 4\nDEFARCHIVER z\nPOPPATH C:\\POP\nMAGICFILE C:\\FIDO\\\n");
  EXPECT_TRUE(Messages().empty());
  const tx::NodelistDef& t = setup.Blocks.NodelistTemplate;
  EXPECT_EQ(t.DescFlags, 1 | 2 | 4 | 0x10);
  EXPECT_EQ(t.ArchiveFlags, 1 | 2 | 8 | 0x10);
  EXPECT_EQ(t.UpdateFlags, 7);
  EXPECT_EQ(t.RaAttr, 4 | 0x40);
  EXPECT_EQ(t.KeepNode, 3);
  EXPECT_EQ(t.KeepDiff, 4);
  // Archivers count from 1 here: Z is 8, and its programs sit in slot 7 of the archiver tables.
  // The one keyword sets the archiver for lists and for difference files.
  EXPECT_EQ(t.ListArchiver, 8);
  EXPECT_EQ(t.DiffArchiver, 8);
  EXPECT_EQ(t.Options, 0x80);
  EXPECT_EQ(t.ListDescTemplate, "%NET nodelist for day %DAY (%Arc)");
  EXPECT_EQ(t.DiffDescTemplate, "%NET editfile for day %DAY (%Arc)");
}

// The unknown letter Q leaves the archiver at 1, as set by the line before. The flags are checked
// after both lines.
TEST_F(ReaderTest, DefArchiverForceAndUnknownLetter) {
  Read("DEFARCHIVER A\nDEFARCHIVER Q force\n");
  const tx::NodelistDef& t = setup.Blocks.NodelistTemplate;
  EXPECT_EQ(t.ListArchiver, 1);
  EXPECT_EQ(t.ArchiveFlags, 2 | 8);
}

// One line fills slot 7 of four sets: packing and unpacking, for DOS and for the own platform. The
// underscore parts program from arguments, so zip_-9jq gives "zip" and "-9jq". The second line for
// Z finds the slots filled and changes nothing. The swap mode comes from the line before.
TEST_F(ReaderTest, ArchiverFillsBothPlatformsAndTheFirstLineCounts) {
  Read("ARCHIVESWAP XMS\nARCHIVER Z ZIP zip_-9jq unzip_-ojq\nARCHIVER Z zip pkzip_-a pkunzip\n");
  EXPECT_TRUE(Messages().empty());
  for (tx::ArchiverSet set : {tx::kDosPack, tx::kOwnPack}) {
    const tx::ArchiverDef& pack = setup.Blocks.Archivers[set][7];
    EXPECT_EQ(pack.Program, "zip");
    EXPECT_EQ(pack.Arguments, "-9jq");
    EXPECT_EQ(pack.Swap, 2);
  }
  for (tx::ArchiverSet set : {tx::kDosUnpack, tx::kOwnUnpack}) {
    const tx::ArchiverDef& unpack = setup.Blocks.Archivers[set][7];
    EXPECT_EQ(unpack.Program, "unzip");
    EXPECT_EQ(unpack.Arguments, "-ojq");
  }
}

// Filling is decided per set: the DOS unpacker already has a program and keeps LHARC, while the
// empty sets beside it still take theirs from the same line.
TEST_F(ReaderTest, ArchiverLhaIsLzhAndKeepsAProgramGivenBefore) {
  setup.Blocks.Archivers[tx::kDosUnpack][2].Program = "LHARC";
  Read("ARCHIVER L lha lha_a lha_x\n");
  EXPECT_EQ(setup.Blocks.Archivers[tx::kDosUnpack][2].Program, "LHARC");
  EXPECT_EQ(setup.Blocks.Archivers[tx::kOwnUnpack][2].Program, "lha");
  EXPECT_EQ(setup.Blocks.Archivers[tx::kOwnUnpack][2].Arguments, "x");
  EXPECT_EQ(setup.Blocks.Archivers[tx::kDosPack][2].Program, "lha");
}

// The first command of the line must not be stored either, although the DOS and own packers would
// be filled by an accepted line.
TEST_F(ReaderTest, RejectedArchiverLineChangesNothing) {
  Read("ARCHIVER A ARC arc_a C:\\BIN\\ARC_x\n");
  EXPECT_TRUE(setup.Blocks.Archivers[tx::kDosPack][0].Program.empty());
  EXPECT_TRUE(setup.Blocks.Archivers[tx::kOwnPack][0].Program.empty());
}

// The reverse order of the archiver test above: a swap mode given later still reaches archivers
// already defined, and also slots that have no program.
TEST_F(ReaderTest, ArcSwapReachesEveryArchiver) {
  Read("ARCHIVER Z ZIP zip unzip\nARCHIVESWAP EMS\n");
  for (const auto& set : setup.Blocks.Archivers)
    for (const tx::ArchiverDef& def : set) EXPECT_EQ(def.Swap, 4);
}

// Code 142 is 0x8E. Its first line wins, so B is dropped, and the line for "e" neither changes the
// alphabet nor adds an entry. That leaves two translations, sorted by code: 0x84 before 0x8E.
TEST_F(ReaderTest, XlatTableAddsACodeOnceAndKeepsTheAlphabet) {
  Read("XLATTABLE any words\n  #142 A\n  #142 B\n  \x84 ae\n  e X\nEND\n");
  EXPECT_TRUE(Messages().empty());
  const auto& xlat = setup.Blocks.V7XlatTable;
  EXPECT_EQ(xlat[142], 'A');
  // Two replacement letters share one number, the first in the low byte and the second in the high
  // byte; the shift is done before the or. Both are stored in upper case.
  EXPECT_EQ(xlat[0x84], 'A' | 'E' << 8);
  EXPECT_EQ(xlat['e'], 'E');
  ASSERT_EQ(setup.Translations.size(), 2u);
  EXPECT_EQ(setup.Translations[0].Char, "\x84");
  EXPECT_EQ(setup.Translations[0].Replacement, "AE");
  EXPECT_EQ(setup.Translations[1].Char, "\x8E");
  EXPECT_EQ(setup.Translations[1].Replacement, "A");
}

// The slash divides the header: nothing before it, so the domestic prefix is empty, and 00 after
// it. The line for 31- makes no entry. The others are sorted as text, the second 3120 is dropped
// in favour of the first, and 0800 without a replacement keeps an empty one.
TEST_F(ReaderTest, DialBlock) {
  Read("COUNTRY 31\nDIAL / 00\n  31- ignored\n  3120 020\n  31 0\n  3120 999\n  0800\nEND\n");
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(setup.Blocks.DialDomestic, "");
  EXPECT_EQ(setup.Blocks.DialInternational, "00");
  ASSERT_EQ(setup.Dials.size(), 3u);
  EXPECT_EQ(setup.Dials[0].Pattern, "0800");
  EXPECT_EQ(setup.Dials[0].Replacement, "");
  EXPECT_EQ(setup.Dials[1].Pattern, "31");
  EXPECT_EQ(setup.Dials[2].Pattern, "3120");
  EXPECT_EQ(setup.Dials[2].Replacement, "020");
}

// Amounts are kept as text: a cost of 0 becomes empty and a fee of 015 becomes "15". After the
// semicolon, %G supplies the code, and the remaining text is the comment, %C included. The block
// may end with the text, without END.
TEST_F(ReaderTest, CostBlockTextsAndComments) {
  Read("COST 10 40\n  0031 0 015 ; %G1 %CNetherlands\n  0032 25 ;  Belgium\n  0033\n");
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(setup.Blocks.CostDomestic, 10);
  EXPECT_EQ(setup.Blocks.CostInternational, 40);
  ASSERT_EQ(setup.Costs.size(), 3u);
  EXPECT_EQ(setup.Costs[0].Cost, "");
  EXPECT_EQ(setup.Costs[0].Fee, "15");
  EXPECT_EQ(setup.Costs[0].Code, "G1");
  EXPECT_EQ(setup.Costs[0].Comment, "%CNetherlands");
  EXPECT_EQ(setup.Costs[1].Cost, "25");
  EXPECT_EQ(setup.Costs[1].Code, "");
  EXPECT_EQ(setup.Costs[1].Comment, "Belgium");
  EXPECT_EQ(setup.Costs[2].Pattern, "0033");
}

// The second header gives one number, which replaces the domestic fee; the international fee keeps
// the 7 of the first.
TEST_F(ReaderTest, MsgFeeHeader) {
  Read("MSGFEE 3 7\nEND\nMSGFEE 4\n");
  EXPECT_EQ(setup.Blocks.FeeDomestic, 4);
  EXPECT_EQ(setup.Blocks.FeeInternational, 7);
}

// Flag names are matched without regard to case, so three blocks fill one V32B entry. CM is there
// although the text does not name it. A bit written with B counts from 0 and is stored one higher:
// B3 becomes 4 and B9 becomes 10, whereas a plain 2 stays 2.
TEST_F(ReaderTest, FlagBlocksShareOneEntryPerFlag) {
  Read("BAUDRATE\n  v32b 9600\nMODEMTYPE\n  V32B B3\n  HST 2 14400\nNODEFLAG\n  V32B B9\n");
  EXPECT_TRUE(Messages().empty());
  ASSERT_EQ(setup.Modems.size(), 3u);
  EXPECT_EQ(setup.Modems[0].Name, "CM");
  EXPECT_EQ(setup.Modems[0].NodeBit, 5);
  EXPECT_EQ(setup.Modems[1].Name, "HST");
  EXPECT_EQ(setup.Modems[1].ModemBit, 2);
  EXPECT_EQ(setup.Modems[1].Baud, 14400);
  const tx::ModemSource& v32b = setup.Modems[2];
  EXPECT_EQ(v32b.Name, "V32B");
  EXPECT_EQ(v32b.Baud, 9600);
  EXPECT_EQ(v32b.ModemBit, 4);
  EXPECT_EQ(v32b.NodeBit, 10);
  // The name table counts from 0: modem bit 4 is entry 3. Node bits follow the eight modem bits,
  // so node bit 10 is entry 8 + 10 - 1 = 17.
  EXPECT_EQ(setup.Blocks.FlagNames[3], "V32B");
  EXPECT_EQ(setup.Blocks.FlagNames[17], "V32B");
  EXPECT_EQ(setup.Blocks.FlagNames[1], "HST");
}

// The lists are sorted by address, not by line order, which is why the last PASSWORD line gives
// the first override. Repeated lines for one node share an entry: a bare INCLUDE sets four target
// bits, 0x0F, and the later F adds nothing. PASSWORD, PHONE and SETFLAGS for 2:280/2 likewise fill
// one override, whose address gains .0. Flags are put in upper case and joined by commas; the
// password stays as typed.
TEST_F(ReaderTest, NodeEntries) {
  Read("EXCLUDE * 7\nINCLUDE 2:280/1\nINCLUDE 2:280/1 F\nINCLUDE 1:* MRT\nPASSWORD 2:280/2 secret\n"
       "PHONE 2:280/2 31-20-1\nSETFLAGS 2:280/2 xa cm\nPASSWORD 2:280/1 other\n");
  EXPECT_TRUE(Messages().empty());
  ASSERT_EQ(setup.InclExcl.size(), 3u);
  EXPECT_EQ(setup.InclExcl[0].Address, "*");
  EXPECT_EQ(setup.InclExcl[0].Exclude, 1);
  EXPECT_EQ(setup.InclExcl[0].Targets, 1);
  EXPECT_EQ(setup.InclExcl[1].Address, "1:*");
  EXPECT_EQ(setup.InclExcl[1].Targets, 0);  // only the first four targets count
  EXPECT_EQ(setup.InclExcl[2].Address, "2:280/1.*");  // its points too
  EXPECT_EQ(setup.InclExcl[2].Exclude, 0);
  EXPECT_EQ(setup.InclExcl[2].Targets, 0x0F);
  ASSERT_EQ(setup.Overrides.size(), 2u);
  EXPECT_EQ(setup.Overrides[0].Address, "2:280/1.0");
  EXPECT_EQ(setup.Overrides[0].Password, "other");
  EXPECT_EQ(setup.Overrides[1].Address, "2:280/2.0");
  EXPECT_EQ(setup.Overrides[1].Password, "secret");
  EXPECT_EQ(setup.Overrides[1].Phone, "31-20-1");
  EXPECT_EQ(setup.Overrides[1].FlagList, "XA,CM");
}

// Ordinals are texts and sort as such, so "10" to "12" come before "2". The commands follow that
// order, putting RUN10 second. Each entry takes the swap mode set before it, HIDE, which is 8.
TEST_F(ReaderTest, TwelveExecuteLinesInOrdinalTextOrder) {
  std::string text = "EXESWAP HIDE\n";
  for (int i = 1; i <= 12; ++i) text += "execute run" + std::to_string(i) + " now\n";
  Read(text);
  std::vector<std::string> ordinals, commands;
  for (const tx::ExecEntry& e : setup.Blocks.ExecTable) {
    ordinals.push_back(e.Ordinal);
    commands.push_back(e.Command);
    EXPECT_EQ(e.Swap, 8);
    EXPECT_EQ(e.Phase, 0);
  }
  EXPECT_THAT(ordinals, ::testing::ElementsAre("1", "10", "11", "12", "2", "3", "4", "5", "6", "7", "8", "9"));
  // The program name is put in upper case, while its arguments stay as typed.
  EXPECT_EQ(commands[0], "RUN1 now");
  EXPECT_EQ(commands[1], "RUN10 now");
}

// Commands are compared without regard to case. The first line is the one kept, so its argument
// "me" survives, not "Me".
TEST_F(ReaderTest, SameExecuteCommandInAnyCaseGivesOneEntry) {
  Read("EXECUTE run me\nEXECUTE Run Me\n");
  ASSERT_EQ(setup.Blocks.ExecTable.size(), 1u);
  EXPECT_EQ(setup.Blocks.ExecTable[0].Command, "RUN me");
}

// Files are matched after conversion to DOS form, so the first two lines are one entry. The second
// has no @ but does not clear the mark already set. The entries are sorted by file name, which
// puts ALSO.LST first.
TEST_F(ReaderTest, MagicFiles) {
  Read("MAGICFILE c:\\fido\\magic.lst @\nMAGICFILE C:\\FIDO\\MAGIC.LST\nMAGICFILE C:\\FIDO\\ALSO.LST\n");
  ASSERT_EQ(setup.Blocks.MagicTable.size(), 2u);
  EXPECT_EQ(setup.Blocks.MagicTable[0].File, "C:\\FIDO\\ALSO.LST");
  EXPECT_EQ(setup.Blocks.MagicTable[0].At, 0);
  EXPECT_EQ(setup.Blocks.MagicTable[1].File, "C:\\FIDO\\MAGIC.LST");
  EXPECT_EQ(setup.Blocks.MagicTable[1].At, 1);
  EXPECT_EQ(setup.Blocks.NodelistTemplate.DescFlags & 1, 1);
}

// Reading adds to what setup already holds: the existing replacement for 0800 wins over the one in
// the text, the new pattern is added, and the new command comes after the old one.
TEST_F(ReaderTest, EntriesAreAddedToTheListsThere) {
  setup.Dials.push_back({"0800", "x"});
  setup.Blocks.ExecTable.push_back({"OLD", "1", 1, 0});
  Read("DIAL / 00\n  0800 y\n  0900 z\nEND\nEXECUTE NEW\n");
  ASSERT_EQ(setup.Dials.size(), 2u);
  EXPECT_EQ(setup.Dials[0].Replacement, "x");
  ASSERT_EQ(setup.Blocks.ExecTable.size(), 2u);
  EXPECT_EQ(setup.Blocks.ExecTable[0].Command, "OLD");
  EXPECT_EQ(setup.Blocks.ExecTable[1].Command, "NEW");
}

}  // namespace
}  // namespace txtest
