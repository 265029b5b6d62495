// nlsetup run as a script runs it: TARNIX.CFG with its included files and
// every keyword, compiled into TARNIX.BIN, checked byte by byte.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "config/configfile.h"
#include "platform/files.h"
#include "tests/setup/nlsetup_fixture.h"

namespace txtest {
namespace {

using ::testing::Contains;

// Supplies one large configuration spread over three files. The expected values in the tests below
// are worked out from these lines, so a changed line usually means changed numbers there.
class NlsetupRun : public NlsetupTree {
 protected:
  void WriteConfiguration() {
    dir.WriteFile("PATHS.CFG",
                  "NODEPATH c:\\nodelist\n"
                  "INBOUND " + dir.HostPath("fido/in") + "\n"
                  "EXTRAPATH C:\\FIDO\\IN2\n"
                  "PACKPATH C:\\FILES\n"
                  "OLDPATH C:\\FIDO\\OLD\n"
                  "SEMAPHOREPATH C:\\FIDO\\SEM\n"
                  "TEMPPATH C:\\TMP\n"
                  "V7PATH C:\\FIDO\\V7\n"
                  "TERMAILPATH C:\\FIDO\\TM\n"
                  "PORTALPATH C:\\FIDO\\POP\n");
    dir.WriteFile("CFG/TABLES.CFG",
                  "DIAL / 00\n"
                  "  3120 020\n"
                  "  31- ignored\n"
                  "END\n"
                  "COST 10 40\n"
                  "  0031 5 015 ; %G1 %CNetherlands\n"
                  "  3120 0 ; Amsterdam\n"
                  "MSGFEE 2 4\n"
                  "END\n"
                  "BAUDRATE\n"
                  "  V32B 9600\n"
                  "MODEMTYPE\n"
                  "  V32B B3\n"
                  "  HST 2 14400\n"
                  "NODEFLAG\n"
                  "  V32B B9\n"
                  "  XA 32\n"
                  "V7XLATTABLE\n"
                  "  #142 A\n"
                  "  #132 ae\n"
                  "END\n"
                  "EXECUTESWAP XMS\n"
                  "ARCHIVEDEF A\n"
                  "INCLUDEFILE ..\\TARNIX.CFG\n"
                  "SETPHONE 2:280/2 31-20-5678\n");
    // Some lines are there to lose or to be refused: the second ARCHIVER Z line must not replace
    // the first, FOO is no keyword, and LOGLEVEL 0 is out of range. The faulty lines stand last,
    // after everything that must be compiled.
    dir.WriteFile("TARNIX.CFG",
                  "; the configuration of the tests\n"
                  "INCLUDEFILE PATHS.CFG\n"
                  "INCLUDEFILE C:\\CFG\\TABLES.CFG\n"
                  "LOGFILE C:\\FIDO\\TARNIX.LOG\n"
                  "LOGTYPE FRONTDOOR\n"
                  "LOGLEVEL 4\n"
                  "SCRLEVEL 2\n"
                  "COUNTRY 31-20\n"
                  "MAXBAUD 33600\n"
                  "ARCHIVESWAP XMS\n"
                  "EXESWAP EMS HIDE\n"
                  "QUITNOFIND\nADDINTERNET yes\nPOINTS24HOST\nPOINTSDKHOST no\nSTRIPDASH\nCLEARPOINTS\n"
                  "USEROUTING no\nOLDGOLDED\nFIDOUSER yes\nSWEPULSE no\nSYSOPNDX yes\n"
                  "FBBS-DESC\n4DOS-DESC\nRA2X-DESC\nARCHIVENODE\nARCHIVEDIFF\nARCHIVEFORCE\nERASEOLD\nUPDATENODE\n"
                  "RA2X-ATTR FREE\nKEEPNODE 3\nKEEPDIFF 4\nDEFARCHIVER Z\n"
                  "ARCHIVER Z ZIP zip_-9jq unzip_-ojq\n"
                  "ARCHIVER A ARC arc_a arc_x\n"
                  "ARCHIVER Z ZIP pkzip pkunzip\n"
                  "NODELIST 7FG NODELIST 2\n"
                  "USERLIST R USERS.LST\n"
                  "POINTS24 D POINTS24\n"
                  "DK-POINT M DKPOINTS\n"
                  "UPDATE Fido_Net NODELIST NODEDIFF C:\\FILES\\NODELIST Z\n"
                  "UPDATE Points POINTS24 _\n"
                  "LINKFILE NODEDIFF NODEDIFF.* NODEDIFF.!!!\n"
                  "DESCRIBE NODELIST FidoNet nodelist of day %DAY\n"
                  "PREEXEC NODELIST echo_pre\n"
                  "PSTEXEC NODELIST echo post\n"
                  "EXECUTE run-after update\n"
                  "EXECUTE second\n"
                  "MAGICFILE C:\\FILES\\MAGIC.LST @\n"
                  "INCLUDE 2:280/* 7F\n"
                  "EXCLUDE * 7\n"
                  "PASSWORD 2:280/1 secret\n"
                  "PHONE 2:280/1 31-20-1234\n"
                  "SETFLAGS 2:280/1 XA CM\n"
                  "BADPATH C:\\BAD\n"
                  "REPORTDAY 1\nREPORTDUPE\nCLEANNODE\nRAFILEBASE\nRASYSTEMPATH C:\\RA\nSEMAPHORE x\nIGNORECRC\n"
                  "MULTITASKING\nADDALLDESC\nSEMAPHORETIME 30\n"
                  "FOO bar\n"
                  "LOGLEVEL 0\n");
  }
};

// Reads the saved image at literal offsets and not through the program's own decoder, so a layout
// error made alike in writing and reading still shows.
TEST_F(NlsetupRun, CompilesTheTextConfiguration) {
  WriteConfiguration();
  RunResult run = Nlsetup({"-CONFIG"});
  ASSERT_EQ(run.ExitCode, 0) << run.Output;
  std::vector<std::string> lines = Lines(run.Output);
  const std::vector<std::string> reading = {
      "Reading configuration file C:\\TARNIX.CFG",
      "Reading configuration file C:\\PATHS.CFG",
      "Reading configuration file C:\\TARNIX.CFG (cont)",
      "Reading configuration file C:\\CFG\\TABLES.CFG",
      "TABLES.CFG line 24 Circulair config reference",
      "INCLUDEFILE ..\\TARNIX.CFG",
      "Reading configuration file C:\\CFG\\TABLES.CFG (cont)",
      "Reading configuration file C:\\TARNIX.CFG (cont)",
      "TARNIX.CFG line 67 -Invalid",
      "FOO bar",
      "TARNIX.CFG line 68 -Type mismatch \"Invalid log level (1..5)\"",
      "LOGLEVEL 0",
  };
  auto first = std::find(lines.begin(), lines.end(), reading[0]);
  ASSERT_NE(first, lines.end()) << run.Output;
  // The min() keeps the range inside the output when fewer than twelve lines follow; the shorter
  // list then compares unequal and is printed.
  EXPECT_EQ(std::vector<std::string>(first, first + std::min<ptrdiff_t>(lines.end() - first, 12)), reading);
  EXPECT_THAT(lines, ::testing::Not(Contains(::testing::HasSubstr("The editor needs a terminal"))));

  std::vector<uint8_t> bin = Bin();
  // Header.
  EXPECT_EQ(Chars(bin, 0, 7), "Tarnix");
  EXPECT_EQ(bin[7], 0);
  EXPECT_EQ(bin[8], 1);
  EXPECT_EQ(bin[9], 1);
  // Section directory: the record tables without their end records; pair 3 unused.
  EXPECT_EQ(I32(bin, 34), 0);
  EXPECT_EQ(I32(bin, 38), 0);
  // The directory starts at byte 10 with eight bytes a pair, the size first. Pair 4 is at 10 + 4 *
  // 8 = 42 and counts two EXECUTE records of 90 bytes, pair 5 at 50 four lists of 611, and pair 6
  // at 58 one MAGICFILE record of 82.
  EXPECT_EQ(I32(bin, 42), 2 * 90);
  EXPECT_EQ(I32(bin, 50), 4 * 611);
  EXPECT_EQ(I32(bin, 58), 82);
  // ListSummary.
  EXPECT_EQ(U16(bin, 66), 0xBF);
  EXPECT_EQ(U16(bin, 68), 0x1F);
  EXPECT_EQ(bin[70], 1);  // EXCLUDE * 7
  EXPECT_EQ(bin[71], 0);
  EXPECT_EQ(bin[72], 0);
  EXPECT_EQ(bin[73], 0);
  // FlagNames: modem bits 2 and 4, node-flag bits 6 and 10, and the fixed names.
  EXPECT_EQ(Pascal(bin, 74 + 1 * 48), "HST");
  // The slots are 48 bytes each, with the modem bits from slot 0 and the node-flag bits from slot
  // 8. MODEMTYPE V32B B3 lands in slot 3 and NODEFLAG V32B B9 in 8 + 9 = 17. A plain number is a
  // mask: HST 2 is bit 1, slot 1, and XA 32 is bit 5, slot 8 + 5 = 13.
  EXPECT_EQ(Pascal(bin, 74 + 3 * 48), "V32B");
  EXPECT_EQ(Pascal(bin, 74 + 8 * 48), "Hub");
  EXPECT_EQ(Pascal(bin, 74 + 12 * 48), "CM");
  EXPECT_EQ(Pascal(bin, 74 + 13 * 48), "XA");
  EXPECT_EQ(Pascal(bin, 74 + 17 * 48), "V32B");
  EXPECT_EQ(Pascal(bin, 74 + 23 * 48), "Routed");
  // Archivers: ZIP (number 8) and ARC (number 1) in both platforms, the first
  // ARCHIVER line of ZIP kept; ArcSwap in every record.
  EXPECT_EQ(Chars(bin, 2493, 4), "ZIP");
  // Four tables of nine 181-byte records start at 1226: unpack and pack for one platform, then the
  // same for the other. ZIP is record 8, so its first unpack record is at 1226 + 7 * 181 = 2493,
  // with the swap word at +19, the program at +21 and its parameters 80 bytes further on. The pack
  // table follows 9 * 181 = 1629 bytes later, which puts zip at 2514 + 1629 = 4143.
  EXPECT_EQ(bin[2497], 'Z');
  EXPECT_EQ(Chars(bin, 2514, 80), "unzip");
  EXPECT_EQ(Chars(bin, 2594, 80), "-ojq");
  EXPECT_EQ(U16(bin, 2512), 2);
  EXPECT_EQ(Chars(bin, 4143, 80), "zip");
  // The underscore in zip_-9jq separates the program from its parameters, so the two end up in
  // different fields.
  EXPECT_EQ(Chars(bin, 4223, 80), "-9jq");
  EXPECT_EQ(Chars(bin, 5772, 80), "unzip");
  EXPECT_EQ(Chars(bin, 7401, 80), "zip");
  EXPECT_EQ(Chars(bin, 7481, 80), "-9jq");
  // ARC is record 1, so it opens the last table: 1226 + 3 * 1629 + 21 = 6134.
  EXPECT_EQ(Chars(bin, 6134, 80), "arc");
  EXPECT_EQ(Chars(bin, 6214, 80), "a");
  EXPECT_EQ(U16(bin, 6132), 2);
  // SwapOptions.
  EXPECT_EQ(U16(bin, 7742), 2);
  // EXESWAP EMS HIDE gives 4 | 8. The 2 that stands for XMS is absent, although TABLES.CFG says
  // EXECUTESWAP XMS earlier on.
  EXPECT_EQ(U16(bin, 7744), 4 | 8);
  // Paths.
  EXPECT_EQ(Chars(bin, 7746, 80), "C:\\NODELIST\\");
  // Thirteen fields of 80 bytes, from 7746 to 8706. Directories are stored in capitals with a
  // closing backslash, however they were written: "c:\nodelist" becomes "C:\NODELIST\", and the
  // host path given for INBOUND becomes a path on C:. A path without a keyword in the text stays
  // empty.
  EXPECT_EQ(Chars(bin, 7826, 80), "C:\\FIDO\\IN\\");
  EXPECT_EQ(Chars(bin, 7906, 80), "C:\\TMP\\");
  EXPECT_EQ(Chars(bin, 7986, 80), "C:\\FIDO\\V7\\");
  EXPECT_EQ(Chars(bin, 8066, 80), "");
  EXPECT_EQ(Chars(bin, 8146, 80), "");
  EXPECT_EQ(Chars(bin, 8226, 80), "C:\\FIDO\\SEM\\");
  EXPECT_EQ(Chars(bin, 8306, 80), "C:\\FIDO\\TM\\");
  EXPECT_EQ(Chars(bin, 8386, 80), "C:\\FILES\\");
  EXPECT_EQ(Chars(bin, 8466, 80), "C:\\FIDO\\IN2\\");
  EXPECT_EQ(Chars(bin, 8546, 80), "");
  EXPECT_EQ(Chars(bin, 8626, 80), "C:\\FIDO\\OLD\\");
  EXPECT_EQ(Chars(bin, 8706, 80), "C:\\FIDO\\POP\\");
  // A file name, unlike the directories above, gets no closing backslash.
  EXPECT_EQ(Chars(bin, 8786, 80), "C:\\FIDO\\TARNIX.LOG");
  EXPECT_EQ(U16(bin, 8866), 1);
  // LOGLEVEL 4 is stored counted from zero, as 3. The refused LOGLEVEL 0 on the last line must
  // leave it alone.
  EXPECT_EQ(U16(bin, 8868), 3);
  // DialOptions.
  EXPECT_EQ(Chars(bin, 8870, 20), "");
  // In "DIAL / 00" the slash divides the two fields: nothing before it, "00" after it.
  EXPECT_EQ(Chars(bin, 8890, 20), "00");
  // Only the number before the dash of COUNTRY 31-20 is kept. The next four words are the pairs
  // from COST 10 40 and MSGFEE 2 4.
  EXPECT_EQ(U16(bin, 8910), 31);
  EXPECT_EQ(U16(bin, 8912), 10);
  EXPECT_EQ(U16(bin, 8914), 40);
  EXPECT_EQ(U16(bin, 8916), 2);
  EXPECT_EQ(U16(bin, 8918), 4);
  // Switches.
  const uint16_t switches[14] = {1, 0, 1, 0, 1, 0, 1, 1, 0, 1, 1, 1, 0, 33600};
  // The last of the fourteen words is MaxBaud, at 8920 + 2 * 13 = 8946. Its 33600 is above 32767,
  // so the field has to be read as unsigned.
  for (size_t i = 0; i < 14; ++i) EXPECT_EQ(U16(bin, 8920 + 2 * i), switches[i]) << "switch " << i;
  // V7XlatTable: the two translations and the alphabet.
  EXPECT_EQ(U16(bin, 8948 + 2 * 142), 'A');
  // An entry is two bytes, with the first letter in the low one, and "ae" is stored in capitals.
  // The 256 entries take 512 bytes and end at 9460, where the reserved block begins.
  EXPECT_EQ(U16(bin, 8948 + 2 * 132), 'A' | 'E' << 8);
  EXPECT_EQ(U16(bin, 8948 + 2 * 'e'), 'E');
  EXPECT_EQ(U16(bin, 8948 + 2 * '9'), '9');
  EXPECT_EQ(U16(bin, 8948 + 2 * '!'), 0);
  // ReservedBlock.
  for (size_t i = 9460; i < 10092; ++i) ASSERT_EQ(bin[i], 0) << "reserved byte " << i;
  // NodelistTemplate.
  EXPECT_EQ(U16(bin, 10150), 3);
  // DEFARCHIVER Z gives 8, the number of ZIP, and not the 1 of ARC that ARCHIVEDEF A in TABLES.CFG
  // names earlier. The letter is used one line before the first ARCHIVER Z line defines it.
  EXPECT_EQ(U16(bin, 10152), 8);
  EXPECT_EQ(U16(bin, 10180), 4);
  EXPECT_EQ(U16(bin, 10182), 8);
  EXPECT_EQ(Chars(bin, 10344, 80), "%NET nodelist for day %DAY (%Arc)");
  EXPECT_EQ(Chars(bin, 10424, 80), "%NET editfile for day %DAY (%Arc)");
  EXPECT_EQ(U16(bin, 10664), 0xBF);
  EXPECT_EQ(U16(bin, 10668), 0x1F);
  EXPECT_EQ(U16(bin, 10670), 7);
  EXPECT_EQ(U16(bin, 10672), 0x1F);
  EXPECT_EQ(U16(bin, 10674), 4);
  // The first source list: the modem entries, CM first.
  EXPECT_EQ(Chars(bin, 10703, 12), "CM");
  // Entries are 16 bytes long. Byte 14 holds the node-flag number and byte 15 the modem number,
  // both counted from 1, with 0 for none. CM, in flag slot 12, is node flag 12 - 8 + 1 = 5 and no
  // modem.
  EXPECT_EQ(bin[10717], 5);
  EXPECT_EQ(bin[10718], 0);
  EXPECT_EQ(Chars(bin, 10719, 12), "HST");
  // The speed is at byte 12 of the entry: 10719 + 12 = 10731. It comes from the third word of "HST
  // 2 14400".
  EXPECT_EQ(U16(bin, 10731), 14400);
  EXPECT_EQ(bin[10734], 2);
}

// The same configuration seen through the decoder, which covers the record tables that the byte
// checks above only measure. The option is written /config here, so a slash and small letters must
// work like -CONFIG.
TEST_F(NlsetupRun, TheTablesAsTarnixReadsThem) {
  WriteConfiguration();
  RunResult run = Nlsetup({"/config"});
  ASSERT_EQ(run.ExitCode, 0) << run.Output;
  std::vector<uint8_t> bin = Bin();
  tx::Configuration cfg;
  ASSERT_EQ(tx::DecodeConfiguration(bin, cfg), tx::DecodeResult::Ok);

  // The records come back ordered by list name, DKPOINTS, NODELIST, POINTS24, USERS.LST, and not
  // in the order of the text, where NODELIST is first and DKPOINTS last.
  ASSERT_EQ(cfg.NodelistTable.size(), 4u);
  const tx::NodelistDef& dk = cfg.NodelistTable[0];
  EXPECT_EQ(dk.ListName, "DKPOINTS");
  EXPECT_EQ(dk.ListKind, 3);
  EXPECT_EQ(dk.UpdateFlags, 1);
  // The option letters become bits: M is 0x10 here, and below 7FG gives 7, D 0x08 and R 0x20,
  // while 0x80 is set in all four. Together they make 0xBF, the word checked at byte 66 of the
  // image.
  EXPECT_EQ(dk.Options, 0x90);
  const tx::NodelistDef& fido = cfg.NodelistTable[1];
  // In an UPDATE line an underscore stands for a space, since spaces divide its words.
  EXPECT_EQ(fido.DefName, "Fido Net");
  EXPECT_EQ(fido.ListName, "NODELIST");
  // LINKFILE's patterns are stored with a fixed width: the star becomes three question marks, and
  // "!!!" becomes "===".
  EXPECT_EQ(fido.DiffName, "NODEDIFF.???");
  EXPECT_EQ(fido.DiffArcName, "NODEDIFF.===");
  EXPECT_EQ(fido.OwnBbsPath, "C:\\FILES\\NODELIST\\");
  EXPECT_EQ(fido.Options, 0x87);
  EXPECT_EQ(fido.Zone, 2);
  EXPECT_EQ(fido.ListArchiver, 8);
  EXPECT_EQ(fido.KeepNode, 3);
  EXPECT_EQ(fido.KeepDiff, 4);
  EXPECT_EQ(fido.ArchiveFlags, 1 | 2 | 0x10 | 0x20);  // the nodediff pattern takes the diff's archive bits
  EXPECT_EQ(fido.UpdateFlags, 7);
  EXPECT_EQ(fido.DescFlags, 0x1F);
  EXPECT_EQ(fido.RaAttr, 4);
  EXPECT_EQ(fido.ListDescTemplate, "FidoNet nodelist of day %DAY");
  // DESCRIBE named only the list, so the text for the diff is still the one from the template.
  EXPECT_EQ(fido.DiffDescTemplate, "%NET editfile for day %DAY (%Arc)");
  // PREEXEC keeps its underscore, unlike the name in the UPDATE line.
  EXPECT_EQ(fido.PreApplyCommand, "echo_pre");
  EXPECT_EQ(fido.PostUpdateCommand, "echo post");
  const tx::NodelistDef& points = cfg.NodelistTable[2];
  EXPECT_EQ(points.DefName, "Points");
  EXPECT_EQ(points.ListKind, 2);
  EXPECT_EQ(points.Options, 0x88);
  // The lone underscore in "UPDATE Points POINTS24 _" holds the place of a name that is left out.
  EXPECT_EQ(points.DiffName, "");
  const tx::NodelistDef& users = cfg.NodelistTable[3];
  EXPECT_EQ(users.ListName, "USERS.LST");
  EXPECT_EQ(users.ListKind, 1);
  EXPECT_EQ(users.Options, 0xA0);

  ASSERT_EQ(cfg.ExecTable.size(), 2u);
  // Only the first word of the command is put in capitals; its arguments stay as typed.
  EXPECT_EQ(cfg.ExecTable[0].Command, "RUN-AFTER update");
  EXPECT_EQ(cfg.ExecTable[0].Ordinal, "1");
  // 12 is 4 | 8, the EXESWAP value, carried into the record.
  EXPECT_EQ(cfg.ExecTable[0].Swap, 12);
  EXPECT_EQ(cfg.ExecTable[1].Command, "SECOND");
  ASSERT_EQ(cfg.MagicTable.size(), 1u);
  EXPECT_EQ(cfg.MagicTable[0].File, "C:\\FILES\\MAGIC.LST");
  // Set by the "@" at the end of the MAGICFILE line.
  EXPECT_EQ(cfg.MagicTable[0].At, 1);

  EXPECT_EQ(cfg.ModemTable.size(), 4u);  // CM, HST, V32B, XA
  // PASSWORD, PHONE and SETFLAGS for 2:280/1 share one record. EXCLUDE * 7 makes none; it shows as
  // the 1 at byte 70 of the image.
  EXPECT_EQ(cfg.NodeTable.size(), 3u);   // 2:280/* include, 2:280/1 and 2:280/2 overrides
  // The index is the archiver number less one: 7 for ZIP, 0 for ARC.
  EXPECT_EQ(cfg.Archivers[tx::kOwnPack][7].Program, "zip");
  EXPECT_EQ(cfg.Archivers[tx::kOwnUnpack][0].Program, "arc");
  EXPECT_FALSE(cfg.DialTable.Entries.empty());
}

TEST_F(NlsetupRun, WithoutATerminalSaysTheEditorNeedsOneAndSavesAllTheSame) {
  WriteConfiguration();
  RunResult run = Nlsetup({});
  ASSERT_EQ(run.ExitCode, 0) << run.Output;
  EXPECT_THAT(Lines(run.Output),
              Contains("The editor needs a terminal; the configuration is compiled and saved as with the option CONFIG."));
  EXPECT_TRUE(dir.Exists("TARNIX.BIN"));
}

TEST_F(NlsetupRun, ExistingFileIsLoadedAndWrittenBack) {
  WriteConfiguration();
  ASSERT_EQ(Nlsetup({"-CONFIG"}).ExitCode, 0);
  std::vector<uint8_t> first = Bin();
  dir.WriteFile("TARNIX.CFG", "COUNTRY 44\n");  // not read again: TARNIX.BIN is there
  RunResult again = Nlsetup({"-CONFIG"});
  ASSERT_EQ(again.ExitCode, 0) << again.Output;
  EXPECT_THAT(Lines(again.Output), ::testing::Not(Contains("Reading configuration file C:\\TARNIX.CFG")));
  // Loading and saving must lose nothing, down to the last byte.
  EXPECT_EQ(Bin(), first);
}

// A missing TARNIX.CFG is no failure: the output names the path, and the defaults are saved with
// exit code 0.
TEST_F(NlsetupRun, WithoutTarnixCfgANewConfigurationIsSaved) {
  RunResult run = Nlsetup({"-CONFIG"});
  ASSERT_EQ(run.ExitCode, 0) << run.Output;
  EXPECT_THAT(Lines(run.Output), Contains("C:\\TARNIX.CFG"));
  std::vector<uint8_t> bin = Bin();
  EXPECT_EQ(U16(bin, 8910), 1);     // Country of a new configuration
  EXPECT_EQ(U16(bin, 8946), 9600);  // MaxBaud
}

// The addresses run from 2:0/0 to 2:29/99 without a repeat, so no two passwords can share a record
// and the table has to hold 3000.
TEST_F(NlsetupRun, TableOverItsLimitEndsWith114) {
  std::string text;
  for (int i = 0; i < 3000; ++i)
    text += "PASSWORD 2:" + std::to_string(i / 100) + "/" + std::to_string(i % 100) + " password" + std::to_string(i) + "\n";
  dir.WriteFile("TARNIX.CFG", text);
  RunResult run = Nlsetup({"-CONFIG"});
  EXPECT_EQ(run.ExitCode, 114);
  std::vector<std::string> lines = Lines(run.Output);
  EXPECT_THAT(lines, Contains("To many include/exclude/phone/password supplied"));
  EXPECT_THAT(lines, Contains("or the config size is bigger than 64000 bytes"));
  EXPECT_THAT(lines, Contains("PRG error: Invalid config-file"));
}

TEST_F(NlsetupRun, AComspecThatNamesNothingRunnableEndsWith109) {
  std::vector<std::string> argv{dir.HostPath("nlsetup"), "-CONFIG"};
  RunResult run = RunProgram(argv, {"COMSPEC=/no/such/sh", "TARNIX_DRIVE_C=" + dir.Host()}, {}, dir.Host(), 60);
  EXPECT_EQ(run.ExitCode, 109);
  EXPECT_THAT(Lines(run.Output), Contains("COMSPEC /no/such/sh is not a program that can be run"));
  EXPECT_THAT(Lines(run.Output), Contains("PRG error: Missing command interpretor"));
  EXPECT_FALSE(dir.Exists("TARNIX.BIN"));
}

// "COMSPEC=" with nothing after it removes the variable, so the program has to find a shell of its
// own and still finish.
TEST_F(NlsetupRun, WithoutComspecTheHostShellIsTheInterpreter) {
  WriteConfiguration();
  std::vector<std::string> argv{dir.HostPath("nlsetup"), "-CONFIG"};
  RunResult run = RunProgram(argv, {"COMSPEC=", "TARNIX_DRIVE_C=" + dir.Host()}, {}, dir.Host(), 60);
  EXPECT_EQ(run.ExitCode, 0) << run.Output;
  EXPECT_TRUE(dir.Exists("TARNIX.BIN"));
}

TEST_F(NlsetupRun, MissingLanguageFileEndsWith0) {
  std::filesystem::remove(dir.HostPath("nlsetup.lng"));
  RunResult run = Nlsetup({"-CONFIG"});
  EXPECT_EQ(run.ExitCode, 0);
  EXPECT_THAT(Lines(run.Output), Contains("Could not find the language file C:\\nlsetup.lng"));
  EXPECT_FALSE(dir.Exists("TARNIX.BIN"));
}

TEST_F(NlsetupRun, LockedTarnixBinEndsWith120) {
  WriteConfiguration();
  ASSERT_EQ(Nlsetup({"-CONFIG"}).ExitCode, 0);
  // Held as tarnix holds it while it loads the file.
  plat::File holder;
  // The test process keeps the file open with a mode that denies others both reading and writing,
  // so the child meets the lock while loading. The run before this made the file that is held.
  ASSERT_EQ(plat::Open(holder, "C:\\TARNIX.BIN", plat::Access::Read, plat::Share::DenyReadWrite), 0);
  RunResult run = Nlsetup({"-CONFIG"});
  // Released before the checks, once the child has ended.
  plat::Close(holder);
  EXPECT_EQ(run.ExitCode, 120) << run.Output;
  EXPECT_THAT(Lines(run.Output), Contains("Tarnix is currently running"));
  EXPECT_THAT(Lines(run.Output), Contains("PRG error: Program already running"));
}

}  // namespace
}  // namespace txtest

namespace txtest {
namespace {

// Builds on NlsetupRun for its configuration, so the file that gets damaged has filled tables and
// real directory entries.
class NlsetupDamagedBin : public NlsetupRun {
 protected:
  // A good TARNIX.BIN, then spoiled.
  std::vector<uint8_t> SavedThenSpoiled(const std::function<void(std::vector<uint8_t>&)>& spoil) {
    // The damaged file of the previous case has to go first; otherwise this run would load it and
    // end with 114 instead of compiling a good one.
    std::filesystem::remove(dir.HostPath("TARNIX.BIN"));
    WriteConfiguration();
    // EXPECT and not ASSERT, because a fatal assertion returns without a value and this function
    // returns the image.
    EXPECT_EQ(Nlsetup({"-CONFIG"}).ExitCode, 0);
    std::vector<uint8_t> bin = Bin();
    spoil(bin);
    dir.WriteFile("TARNIX.BIN", std::string(bin.begin(), bin.end()));
    return bin;
  }
};

// What a save on a full disk left (a cut file) or a damaged directory must
// never be replaced by the defaults of a new configuration.
TEST_F(NlsetupDamagedBin, AnUnattendedRunNamesTheFaultEndsWith114AndKeepsTheFile) {
  // The first case keeps 4096 bytes, less than the fixed part of the image. The second sets the
  // third byte of the offset in pair 5: 10 + 5 * 8 is the pair, + 4 its offset, + 2 the byte. 0x7F
  // there adds 0x7F0000, so the table would begin more than 8 million bytes into the file.
  struct Case {
    const char* What;
    std::function<void(std::vector<uint8_t>&)> Spoil;
    const char* Fault;
  } cases[] = {
      {"cut", [](std::vector<uint8_t>& b) { b.resize(4096); }, "- the file is cut short (4096 bytes"},
      {"pair outside", [](std::vector<uint8_t>& b) { b[10 + 5 * 8 + 4 + 2] = 0x7F; }, "- the table of nodelist definitions lies outside the file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    const std::vector<uint8_t> spoiled = SavedThenSpoiled(c.Spoil);
    RunResult run = Nlsetup({"-CONFIG"});
    EXPECT_EQ(run.ExitCode, 114) << run.Output;
    EXPECT_THAT(run.Output, ::testing::HasSubstr(c.Fault));
    // Compared with the bytes as spoiled, so a repair, a cut or a fresh default file would all
    // fail.
    EXPECT_EQ(Bin(), spoiled) << "the damaged file is left for the sysop";
  }
}

// tarnix reads no more than this: nlsetup does not write what tarnix refuses.
TEST_F(NlsetupRun, AConfigurationLargerThanTarnixReadsIsNotSaved) {
  std::string text = "LSTPATH C:\\NODELIST\n";
  // Every list has its own name, so 7000 records of 611 bytes, about 4.2 million bytes, would have
  // to be written.
  for (int i = 0; i < 7000; ++i) text += "NODELIST 7 LIST" + std::to_string(i) + "\n";
  dir.WriteFile("TARNIX.CFG", text);
  RunResult run = Nlsetup({"-CONFIG"});
  EXPECT_EQ(run.ExitCode, 114) << run.Output;
  EXPECT_THAT(Lines(run.Output), Contains("C:\\TARNIX.BIN was not written"));
  // There was no TARNIX.BIN before this run, so a file cut off at the limit would be found here.
  EXPECT_FALSE(dir.Exists("TARNIX.BIN"));
}

TEST_F(NlsetupRun, ASaveLeavesNoTemporaryBehind) {
  WriteConfiguration();
  ASSERT_EQ(Nlsetup({"-CONFIG"}).ExitCode, 0);
  ASSERT_EQ(Nlsetup({"-CONFIG"}).ExitCode, 0);  // the second save replaces the first
  // Only the root is searched, which is where TARNIX.BIN is saved when no home is set.
  for (const auto& entry : std::filesystem::directory_iterator(dir.Host()))
    EXPECT_NE(entry.path().extension(), ".$$$") << "temporary left: " << entry.path();
}

}  // namespace
}  // namespace txtest
