// The update phase on real files: recognition, duplicates, the state file,
// the missing-week explanations, the header and CRC checks, the keep rules,
// repacking, and bad input that must leave the old list as it was.
#include <gmock/gmock.h>
#include <signal.h>
#include <sys/resource.h>
#include <utime.h>

#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <map>

#include "common/dates.h"
#include "platform/fault_injection.h"
#include "tests/update/update_fixture.h"
#include "update/apply_diff.h"
#include "update/driver.h"
#include "update/files/state_file.h"
#include "update/recognition.h"
#include "update/scan.h"
#include "update/update_phase.h"

namespace txtest {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// std::tm counts years from 1900 and months from 0. The time is noon local time, so an hour's
// shift for daylight saving can't move the stamp to another day.
void SetStamp(const std::string& host, int year, int month, int day) {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = 12;
  utimbuf times{std::mktime(&t), std::mktime(&t)};
  utime(host.c_str(), &times);
}

class PhaseTest : public UpdateTest {
 protected:
  // The line end belongs to the header returned, and the text must contain one.
  std::string Header(const std::string& text) const { return text.substr(0, text.find("\r\n") + 2); }
};

// Today is part of each case because a three-digit extension names a day without its year, which
// has to be found from the current date.
struct RecognitionCase {
  const char* what;
  const char* name;
  std::string content;
  uint16_t flags;
  int kind;
  int todayYear, todayMonth, todayDay;
  int32_t key;
  const char* logged;  // "" for no warning
};

TEST_F(PhaseTest, RecognitionByHeaderExtensionAndStamp) {
  const std::string list = Gen("NODELIST.122");
  const std::string header = Header(list);
  // A date in the header wins over the extension: NODELIST.123 with the header of 2 May gets day
  // 122. If the header gives no usable date, the extension is counted back from today, so day 366
  // seen on 3 January 2005 is 31 December 2004. A fixed name without a header date falls back on
  // the file's stamp, 1 March. With flag 0x20 a numeric extension is enough and garbage as content
  // doesn't matter.
  const RecognitionCase cases[] = {
      {"the header's date", "NODELIST.122", list, 0, 1, 2014, 5, 16, Key(2014, 5, 2), ""},
      {"a nodediff: the date it makes", "NODEDIFF.129", Gen("NODEDIFF.129"), 0, 2, 2014, 5, 16, Key(2014, 5, 9), ""},
      {"the extension, not read", "NODELIST.005", "garbage", 0x20, 1, 1996, 1, 9, Key(1996, 1, 5), ""},
      {"day 366", "NODELIST.366", "garbage", 0x20, 1, 2005, 1, 3, Key(2004, 12, 31), ""},
      {"a fixed name: the stamp", "NODELIST.TXT", "no header\r\n", 0, 1, 2014, 5, 16, Key(2014, 3, 1), ""},
      {"no date in the header", "NODELIST.122", ";A FidoNet Nodelist\r\n", 0, 1, 2014, 5, 16, Key(2014, 5, 2), ""},
      {"a two-digit year", "NODELIST.122", ";A FidoNet Nodelist for Friday, May 2, 14 -- Day number 122 : 22374\r\n", 0,
       1, 2014, 5, 16, Key(2014, 5, 2), "1Corrupt NODELIST.122, header line incorrect"},
      {"extension and header apart", "NODELIST.123", list, 0, 1, 2014, 5, 16, Key(2014, 5, 2),
       "3 -file extension is: 123 -day in fileheader is: 122"},
      {"a day number of another day", "NODELIST.122",
       ";A FidoNet Nodelist for Friday, May 2, 2014 -- Day number 123 : 22374\r\n", 0, 1, 2014, 5, 16, Key(2014, 5, 2),
       "3 -Daynr is not corresponding with internal date"},
  };
  for (const RecognitionCase& c : cases) {
    log_.Clear();
    // Log and counter are shared by all cases, so both start afresh; otherwise an earlier warning
    // would count for this case.
    run_.WarningCount = 0;
    SetToday(c.todayYear, c.todayMonth, c.todayDay);
    Put(std::string("FIDO/INBOUND/") + c.name, c.content);
    // The stamp is set after the file is written, since writing renews it, and before GetFileTime
    // picks it up for the record.
    SetStamp(Host(std::string("FIDO/INBOUND/") + c.name), 2014, 3, 1);
    tx::UpdateContext u(ctx_);
    tx::SelectDefinition(u, Def());
    // The flags go in after the definition is selected, so that the selection can't replace them.
    u.Def.ArchiveFlags = c.flags;
    tx::NodelistFile file;
    file.FileName = c.name;
    plat::GetFileTime(std::string("C:\\FIDO\\INBOUND\\") + c.name, file.FileTime);
    tx::RecognisePlainFile(u, file, c.kind, "C:\\FIDO\\INBOUND\\");
    EXPECT_EQ(file.DateKey, c.key) << c.what;
    if (*c.logged) {
      EXPECT_TRUE(log_.Has(c.logged)) << c.what << "\n" << log_.Text();
      EXPECT_GE(run_.WarningCount, 1) << c.what;
    } else {
      EXPECT_EQ(run_.WarningCount, 0) << c.what << "\n" << log_.Text();
    }
    std::filesystem::remove(Host(std::string("FIDO/INBOUND/") + c.name));
  }
}

TEST_F(PhaseTest, WhatIsNeverConsideredAndTheUnpackCheck) {
  Put("FIDO/NODELIST/NODELIST.122", Gen("NODELIST.122"));
  // Three digits fit the pattern for a day, but no year has a day 400. Such a file is neither
  // recorded nor removed.
  Put("FIDO/NODELIST/NODELIST.400", "not a day");
  Put("FIDO/NODELIST/NODELIST.Z22", ReadTestData("real/NODELIST.Z22"));  // an archive in the list directory
  // The same archive lies in two directories. The inbound copy is checked and moved to the board,
  // while the one in the list directory stays where it is.
  Put("FIDO/INBOUND/NODELIST.Z22", ReadTestData("real/NODELIST.Z22"));
  Update();
  EXPECT_TRUE(log_.Has("3Checking NODELIST.Z22")) << log_.Text();
  EXPECT_TRUE(log_.Has("3Moving C:\\FIDO\\INBOUND\\NODELIST.Z22 to bbspath")) << log_.Text();
  EXPECT_EQ(Names("FIDO/NODELIST"), (std::vector<std::string>{"NODELIST.122", "NODELIST.400", "NODELIST.Z22"}));
  EXPECT_THAT(Names("FIDO/BBS"), ElementsAre("NODELIST.Z22"));
  const std::string state = Read("TX/TARNIX.DAT");
  EXPECT_THAT(state, Not(HasSubstr("NODELIST.400")));
  EXPECT_THAT(state, HasSubstr("NODELIST.Z22 "));
  EXPECT_EQ(run_.ErrorCount, 0);
}

TEST_F(PhaseTest, OfTwoCopiesInTheInboundTheOneFoundLastSurvives) {
  Def().ArchiveFlags = 0x20;
  Put("FIDO/NODELIST/NODELIST.122", Gen("NODELIST.122"));
  Put("FIDO/INBOUND/NODELIST.A22", ReadTestData("real/NODELIST.Z22"));
  // Both extensions are day archives of day 22, so their keys are equal and the second one found
  // is a duplicate of the first. The survivor goes to the board, which is why the inbound ends up
  // empty.
  Put("FIDO/INBOUND/NODELIST.Z22", ReadTestData("real/NODELIST.Z22"));
  Update();
  EXPECT_TRUE(log_.Has("3Dupe C:\\FIDO\\INBOUND\\NODELIST.Z22 & C:\\FIDO\\INBOUND\\NODELIST.A22")) << log_.Text();
  EXPECT_TRUE(log_.Has("3Deleting NODELIST.A22"));
  EXPECT_THAT(Names("FIDO/INBOUND"), ElementsAre());
  EXPECT_THAT(Names("FIDO/BBS"), ElementsAre("NODELIST.Z22"));
}

TEST_F(PhaseTest, AFileInTheStateFileIsTakenOverUnread) {
  Def().ArchiveFlags = 0;
  Put("FIDO/NODELIST/NODELIST.122", "garbage that has no header\r\n");
  uint32_t time = 0;
  plat::GetFileTime("C:\\FIDO\\NODELIST\\NODELIST.122", time);
  tx::NodelistFile known;
  known.FileName = "NODELIST.122";
  known.FileTime = time;
  // The key is a week later than extension 122 says. If the file were recognised again, the key
  // would change to 2 May, so finding 9 May afterwards proves that the record was taken over.
  known.DateKey = Key(2014, 5, 9);
  // The title line must be the program's own and the time that of the file on disk, or the record
  // would not be used.
  Put("TX/TARNIX.DAT", std::string("Tarnix 2.03i OS2\r\n") + tx::StateLine(known) + "\r\n");
  Update();
  EXPECT_THAT(Read("TX/TARNIX.DAT"), HasSubstr(tx::StateLine(known)));
  // A new time stamp: recognised again (day 122, counted back).
  SetStamp(Host("FIDO/NODELIST/NODELIST.122"), 2014, 5, 2);
  Update();
  known.DateKey = Key(2014, 5, 2);
  plat::GetFileTime("C:\\FIDO\\NODELIST\\NODELIST.122", known.FileTime);
  EXPECT_THAT(Read("TX/TARNIX.DAT"), HasSubstr(tx::StateLine(known)));
  // The old record has to be replaced, not joined by a second one for the same name.
  known.DateKey = Key(2014, 5, 9);
  EXPECT_THAT(Read("TX/TARNIX.DAT"), Not(HasSubstr(tx::StateLine(known))));
}

TEST_F(PhaseTest, MissingWeeksAreNamed) {
  Def().ArchiveFlags = 0x20;
  SetToday(2014, 7, 25);
  Put("FIDO/NODELIST/NODELIST.122", Gen("NODELIST.122"));
  // The nodediffs here contain plain words and get their dates from their extensions, which flag
  // 0x20 allows. From 122 to 164 the steps of seven days are 129, 136, 143, 150 and 157, and these
  // are the five named below.
  Put("FIDO/NODELIST/NODEDIFF.164", "six weeks ahead");
  Update();
  for (const char* week : {"Z29", "Z36", "Z43", "Z50", "Z57"})
    EXPECT_TRUE(log_.Has(std::string("1- because NODEDIFF.") + week + " is missing")) << week << "\n" << log_.Text();
  EXPECT_TRUE(log_.Has("1Can't update NODELIST.122"));
  EXPECT_THAT(log_.Text(), Not(HasSubstr("diffs are displayed")));

  log_.Clear();
  std::filesystem::remove(Host("FIDO/NODELIST/NODEDIFF.164"));
  Put("FIDO/NODELIST/NODEDIFF.143", "present");
  // Between 122 and 206 eleven weeks are needed, 129 to 199. Day 143 is present, so ten are
  // missing and just five of them are listed.
  Put("FIDO/NODELIST/NODEDIFF.206", "twelve weeks ahead");
  Update();
  EXPECT_TRUE(log_.Has("1- 5 from 10 diffs are displayed")) << log_.Text();
  EXPECT_THAT(log_.Text(), Not(HasSubstr("NODEDIFF.Z43 is missing")));
  EXPECT_EQ(Read("FIDO/NODELIST/NODELIST.122"), Gen("NODELIST.122"));
}

// A list whose own CRC fails loses its line in the state file, hence remembered is false for the
// edited list. If the nodediff is at fault, the list keeps its line.
struct CheckCase {
  const char* what;
  std::string list, diff;
  const char* logged;
  bool listStays;  // the old list stays in the list directory
  bool remembered; // and in the state file
};

TEST_F(PhaseTest, HeaderAndCrcChecks) {
  const std::string list = Gen("NODELIST.122");
  std::string edited = list;
  edited.replace(edited.find("Zone,1,"), 7, "Zone,9,");
  const std::string diff = Gen("NODEDIFF.129");
  std::string wrongLine = diff;
  // The search starts behind the first line. It puts a 9 after the comma that opens a line, so the
  // line counts of the nodediff remain right and the fault shows only in the CRC of the result.
  wrongLine.replace(wrongLine.find("\r\n,", wrongLine.find("\r\n") + 2), 3, "\r\n,9");
  const CheckCase cases[] = {
      {"another week's nodediff", list, Gen("NODEDIFF.136"), "1Can't update because header lines are not equal", true,
       true},
      {"an edited list", edited, diff, "1Crc value of original NODELIST.122 is incorrect", true, false},
      {"a wrong line added", list, wrongLine, "1Crc value of updated NODELIST.129 is incorrect", true, true},
  };
  Def().ArchiveFlags = 0x20;
  for (const CheckCase& c : cases) {
    std::filesystem::remove_all(Host("FIDO/NODELIST"));
    scratch_.MakeDirs("FIDO/NODELIST");
    // Without this, the record from the previous case could be taken over and the list not
    // recognised afresh.
    std::filesystem::remove(Host("TX/TARNIX.DAT"));
    log_.Clear();
    run_.ErrorCount = 0;
    Put("FIDO/NODELIST/NODELIST.122", c.list);
    Put("FIDO/NODELIST/NODEDIFF.129", c.diff);
    Update();
    EXPECT_TRUE(log_.Has(c.logged)) << c.what << "\n" << log_.Text();
    EXPECT_EQ(run_.ErrorCount, 1) << c.what;
    EXPECT_EQ(Read("FIDO/NODELIST/NODELIST.122"), c.list) << c.what;
    EXPECT_FALSE(Exists("FIDO/NODELIST/NODELIST.129")) << c.what;
    // The blank after the name is the column separator of a state line, so only a whole name
    // matches.
    EXPECT_EQ(Read("TX/TARNIX.DAT").find("NODELIST.122 ") != std::string::npos, c.remembered) << c.what;
  }
}

TEST_F(PhaseTest, AListWithoutACrcIsUpdatedAndSaysSo) {
  Def().ArchiveFlags = 0x20;
  std::string list = Gen("NODELIST.122"), diff = Gen("NODEDIFF.129");
  // The ten characters are the CRC field of eight and the line end, which is put back. List and
  // nodediff are cut alike to keep their first lines equal.
  list.replace(list.find(" : 22374\r\n"), 10, "\r\n");
  diff.replace(diff.find(" : 22374\r\n"), 10, "\r\n");
  Put("FIDO/NODELIST/NODELIST.122", list);
  Put("FIDO/NODELIST/NODEDIFF.129", diff);
  Update();
  EXPECT_TRUE(log_.Has("3The CRC of NODELIST.122 could not be checked: its header states none")) << log_.Text();
  // The result still equals the published list with its full header, because the new header line
  // comes from the nodediff and not from the old list.
  EXPECT_EQ(Read("FIDO/NODELIST/NODELIST.129"), Gen("NODELIST.129"));
}

// The three vectors are the full contents expected in each directory, so a file too many fails as
// well as one missing.
struct KeepCase {
  const char* what;
  uint16_t keep;
  uint16_t flags;
  std::vector<std::string> board, old, lists;
  const char* logged;
};

TEST_F(PhaseTest, GenerationsKeptAndRetired) {
  // With three archives and KEEPNODE 2 the oldest, Z09, must go. It moves to the old path, or is
  // deleted when flag 0x10 is added (0x31 instead of 0x21). With KEEPNODE 0 all three leave the
  // board. The plain lists don't follow this count: only 023 remains in each case.
  const KeepCase cases[] = {
      {"KEEPNODE 2", 2, 0x21, {"NODELIST.Z16", "NODELIST.Z23"}, {"NODELIST.Z09"}, {"NODELIST.023"},
       "3Moving NODELIST.Z09 to oldpath"},
      {"KEEPNODE 2 with ERASEOLD", 2, 0x31, {"NODELIST.Z16", "NODELIST.Z23"}, {}, {"NODELIST.023"},
       "3Deleting NODELIST.Z09"},
      {"KEEPNODE 0", 0, 0x21, {}, {"NODELIST.Z09", "NODELIST.Z16", "NODELIST.Z23"}, {"NODELIST.023"},
       "3Deleting NODELIST.016"},
  };
  SetToday(2009, 1, 23);  // the 9th, 16th and 23rd of January 2009 are Fridays
  for (const KeepCase& c : cases) {
    for (const char* d : {"FIDO/NODELIST", "FIDO/BBS", "FIDO/OLD"}) {
      std::filesystem::remove_all(Host(d));
      scratch_.MakeDirs(d);
    }
    log_.Clear();
    Def().KeepNode = c.keep;
    Def().ArchiveFlags = c.flags;
    for (const char* day : {"009", "016", "023"}) {
      // The copy in GEN is the source for the archive made below; the one in the list directory is
      // what the phase finds.
      Put(std::string("GEN/NODELIST.") + day, "a list of day " + std::string(day) + "\r\n");
      Put(std::string("FIDO/NODELIST/NODELIST.") + day, "a list of day " + std::string(day) + "\r\n");
      // day + 1 skips the first digit, so "009" gives NODELIST.Z09, which contains NODELIST.009.
      Zip(std::string("FIDO/BBS/NODELIST.Z") + (day + 1), {std::string("NODELIST.") + day});
    }
    Update();
    EXPECT_EQ(Names("FIDO/BBS"), c.board) << c.what << "\n" << log_.Text();
    EXPECT_EQ(Names("FIDO/OLD"), c.old) << c.what;
    EXPECT_EQ(Names("FIDO/NODELIST"), c.lists) << c.what;
    EXPECT_TRUE(log_.Has(c.logged)) << c.what << "\n" << log_.Text();
    // Each day already has its archive on the board, so none may be packed again.
    EXPECT_THAT(log_.Text(), Not(HasSubstr("Archiving"))) << c.what;
  }
}

TEST_F(PhaseTest, AnArchiveOfAnotherArchiverIsRepacked) {
  Def().ArchiveFlags = 0x23;  // ARCHIVENODE, ARCHIVEFORCE
  Put("FIDO/NODELIST/NODELIST.122", Gen("NODELIST.122"));
  Put("GEN/NODELIST.115", Gen("NODELIST.122"));
  // Repacking keeps the day digits and changes only the archiver's letter, from J15 to Z15. The
  // archive of the current list, Z22, is made in the same run.
  Arj("FIDO/BBS/NODELIST.J15", {"NODELIST.115"});
  Update();
  EXPECT_TRUE(log_.Has("3Repacking NODELIST.J15 to NODELIST.Z15")) << log_.Text();
  EXPECT_TRUE(log_.Has("2Archiving NODELIST.Z22"));
  EXPECT_THAT(Names("FIDO/BBS"), ElementsAre("NODELIST.Z15", "NODELIST.Z22"));
  // These four bytes open a zip file, which shows that the archive was really converted and not
  // just renamed.
  EXPECT_EQ(Read("FIDO/BBS/NODELIST.Z15").substr(0, 4), "PK\x03\x04");
  EXPECT_EQ(run_.ErrorCount, 0) << log_.Text();
}

// The constructor sets up an update that would succeed: list 122 and a packed nodediff for 129.
// Each test then spoils one thing, so a failure to update comes from that alone.
class BadInput : public PhaseTest {
 protected:
  BadInput() {
    Def().ArchiveFlags = 0x20;
    Put("FIDO/NODELIST/NODELIST.122", Gen("NODELIST.122"));
    Zip("FIDO/INBOUND/NODEDIFF.Z29", {"NODEDIFF.129"});
  }
  // Besides the two lists it looks for names with a $, as the work directory $TX$ has, so nothing
  // temporary may be left in any of these directories.
  void ExpectOldListWhole() {
    EXPECT_EQ(Read("FIDO/NODELIST/NODELIST.122"), Gen("NODELIST.122"));
    EXPECT_FALSE(Exists("FIDO/NODELIST/NODELIST.129"));
    for (const char* d : {"FIDO/NODELIST", "FIDO/INBOUND", "FIDO/BBS", "FIDO/OLD", "TX"})
      for (const std::string& name : Names(d)) EXPECT_EQ(name.find('$'), std::string::npos) << d << "/" << name;
  }
};

TEST_F(BadInput, AFullDiskAtAnyWriteLeavesTheOldListAndTheNextRunMendsIt) {
  int n = 1;
  for (;; ++n) {
    ASSERT_LT(n, 200);
    // Every round starts from the same files. The second Update of the round before has completed
    // the update, and without a fresh start there would be nothing left to write.
    std::filesystem::remove_all(Host("FIDO"));
    for (const char* d : {"FIDO/NODELIST", "FIDO/INBOUND", "FIDO/BBS", "FIDO/OLD", "FIDO/TMP"}) scratch_.MakeDirs(d);
    std::filesystem::remove(Host("TX/TARNIX.DAT"));
    Put("FIDO/NODELIST/NODELIST.122", Gen("NODELIST.122"));
    Zip("FIDO/INBOUND/NODEDIFF.Z29", {"NODEDIFF.129"});
    run_.ErrorCount = 0;
    run_.UpdatedLists = 0;
    plat::faults::FailNth(plat::faults::Operation::Write, n, 101);
    Update();
    // The result is noted before the repair run, which could add to the same counter.
    const bool failed = run_.ErrorCount > 0;
    plat::faults::Clear();
    if (!failed) break;
    // A late write can fail after the new list has taken the old one's place. So the old list may
    // be gone, but if it is there it must be whole.
    if (Exists("FIDO/NODELIST/NODELIST.122")) {
      EXPECT_EQ(Read("FIDO/NODELIST/NODELIST.122"), Gen("NODELIST.122")) << n;
    }
    // The second run has no fault and starts from whatever the first one left. It must reach the
    // full new list from any of these states.
    Update();
    EXPECT_EQ(Read("FIDO/NODELIST/NODELIST.129"), Gen("NODELIST.129")) << n << "\n" << log_.Text();
  }
  // The last round is the one without an error, so at least five different writes have failed and
  // been recovered from.
  EXPECT_GT(n, 5);
}

TEST_F(BadInput, AFileSizeLimitStopsTheNewListAndTheRunGoesOn) {
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  // A write past the limit raises SIGXFSZ, which by default ends the process. Ignored, it turns
  // into an ordinary write error that the program can report.
  auto previous = signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  // Only the soft limit is lowered, so it can be raised again without privileges. 100 KB is too
  // little for the new list but leaves room for the state file.
  small.rlim_cur = 100 * 1024;
  setrlimit(RLIMIT_FSIZE, &small);
  Update();
  // The limit covers the whole process, so it is lifted before the checks and the tests that
  // follow.
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, previous);
  EXPECT_TRUE(log_.Has("1Can't update NODELIST.122 with NODEDIFF.129: Disk write error (Disk full?)")) << log_.Text();
  EXPECT_GE(run_.ErrorCount, 1);
  ExpectOldListWhole();
  EXPECT_TRUE(Exists("TX/TARNIX.DAT"));
}

TEST_F(BadInput, ANodediffThatVanishesBeforeItsUse) {
  tx::UpdateContext u(ctx_);
  // This test calls the scan and the nodediff step itself, to get between them, and so fills in
  // the paths they need by hand.
  u.Slots.Path[tx::kSlotInbound] = cfg_.Inbound;
  u.Slots.Path[tx::kSlotOldPath] = cfg_.OldPath;
  u.Slots.Path[tx::kSlotWork] = cfg_.LstPath + "$TX$\\";
  tx::SelectDefinition(u, Def());
  Put("FIDO/NODELIST/NODEDIFF.129", Gen("NODEDIFF.129"));
  tx::ScanForFiles(u);
  // The scan must have found the nodediff while it existed; the calls below use the node.
  ASSERT_NE(u.Diffs.Newest(), nullptr);
  std::filesystem::remove(Host("FIDO/NODELIST/NODEDIFF.129"));
  EXPECT_EQ(tx::ApplyDiff(u, u.Lists.Newest(), u.Diffs.Newest()), 1);
  EXPECT_TRUE(log_.Has("1Can't update NODELIST.122 with NODEDIFF.129: File not found")) << log_.Text();
  // The work directory has to go first, because ExpectOldListWhole objects to every name with a $.
  u.RemoveWorkDir();
  ExpectOldListWhole();
}

TEST_F(BadInput, EmptyTruncatedAndForeignArchives) {
  struct Case {
    const char* what;
    std::string archive;
    const char* logged;
  };
  // This archive is sound but contains a list, so nothing in it fits the nodediff it is named
  // after.
  Zip("GEN/OTHER.ZIP", {"NODELIST.122"});
  // The good archive is read before the loop overwrites it, and half of it serves as the truncated
  // one.
  const std::string good = Read("FIDO/INBOUND/NODEDIFF.Z29");
  const Case cases[] = {
      {"an empty archive", "", "1-Program reported errorlevel"},
      {"a truncated archive", good.substr(0, good.size() / 2), "1-Program reported errorlevel"},
      {"an archive holding nothing that matches", Read("GEN/OTHER.ZIP"),
       "1Archive contains no valid files C:\\FIDO\\INBOUND\\NODEDIFF.Z29"},
  };
  for (const Case& c : cases) {
    log_.Clear();
    Put("FIDO/INBOUND/NODEDIFF.Z29", c.archive);
    // A record from the case before could let the archive pass without being unpacked again.
    std::filesystem::remove(Host("TX/TARNIX.DAT"));
    Update();
    EXPECT_THAT(log_.Text(), HasSubstr(c.logged)) << c.what;
    // Some damage counts as an error and some as a warning; either will do, but silence won't.
    EXPECT_GE(run_.ErrorCount + run_.WarningCount, 1) << c.what;
    ExpectOldListWhole();
  }
}

}  // namespace
}  // namespace txtest

namespace txtest {
namespace {

// The updater is a plain function with no place for data of its own, so it leaves a copy here that
// the test can examine after the phase has returned.
tx::DescJobs capturedJobs;
int CaptureJobs(tx::RunContext&, tx::DescJobs& jobs) {
  capturedJobs = jobs;
  return 0;
}

TEST_F(PhaseTest, EveryChangeBecomesADescriptionJob) {
  Def().ArchiveFlags = 0x21;
  Def().DescFlags = tx::kDescFilesBbs | tx::kDescMagic;
  Put("FIDO/NODELIST/NODELIST.122", Gen("NODELIST.122"));
  Zip("FIDO/INBOUND/NODEDIFF.Z29", {"NODEDIFF.129"});
  const tx::DescUpdater updaters[] = {CaptureJobs};
  ASSERT_EQ(tx::RunUpdatePhase(ctx_, updaters), 1);
  const tx::DescDir* board = capturedJobs.Find("C:\\FIDO\\BBS\\");
  ASSERT_NE(board, nullptr);
  std::map<std::string, std::string> texts;
  // An entry without Text stands for a file that is gone. The map makes the checks independent of
  // the order of entries, and for a name that occurs twice the last entry counts.
  for (const auto& e : board->Entries) texts[e.Name] = e.Text.value_or("(removed)");
  EXPECT_EQ(texts["NODELIST.Z29"], "FidoNet nodelist for day 129 (ZIP)");
  EXPECT_EQ(texts["NODEDIFF.Z29"], "FidoNet editfile for day 129 (ZIP)");
  const tx::DescDir* inbound = capturedJobs.Find("C:\\FIDO\\INBOUND\\");
  ASSERT_NE(inbound, nullptr);
  EXPECT_FALSE(inbound->Entries[0].Text.has_value());  // moved away
  const tx::DescDir* lists = capturedJobs.Find("C:\\FIDO\\NODELIST\\");
  ASSERT_NE(lists, nullptr);
  bool oldListRemoved = false;
  // The list directory has entries for several changes, so the removal is searched for and not
  // expected at a fixed place.
  for (const auto& e : lists->Entries) oldListRemoved = oldListRemoved || (e.Name == "NODELIST.122" && !e.Text);
  EXPECT_TRUE(oldListRemoved);
  // Magic names are collected under "=\", which is no real directory. Their Text is the path of
  // the file they lead to, here the new archive on the board.
  const tx::DescDir* magic = capturedJobs.Find("=\\");
  ASSERT_NE(magic, nullptr);
  ASSERT_EQ(magic->Entries.size(), 2u);
  EXPECT_EQ(magic->Entries[1].Name, "NODELIST");
  EXPECT_EQ(magic->Entries[1].Text, "C:\\FIDO\\BBS\\NODELIST.Z29");
}

TEST_F(BadInput, LongAndOddNamesInTheInboundAreNoInput) {
  // The longest name the host holds (a file name of 300 characters comes
  // only inside an archive, below).
  Put("FIDO/INBOUND/" + std::string(255 - 13, 'N') + ".NODEDIFF.Z29", "long");
  // Pasted into a shell command, this name would create a file X, and the next one would run X.
  // They must be passed over while the proper nodediff beside them is still applied.
  Put("FIDO/INBOUND/NODEDIFF.Z29;touch X", "odd");
  Put("FIDO/INBOUND/NODE$(X).Z29", "odd");
  Update();
  EXPECT_EQ(Read("FIDO/NODELIST/NODELIST.129"), Gen("NODELIST.129"));
  EXPECT_FALSE(Exists("X"));
  EXPECT_FALSE(Exists("FIDO/NODELIST/X"));
  EXPECT_EQ(run_.ErrorCount, 0) << log_.Text();
}

TEST_F(BadInput, AMemberNameOf300CharactersIsReportedAndSkipped) {
  // The script writes the member straight into the archive, since the host couldn't hold a file
  // with such a name. Mode 'w' replaces the good archive from the constructor, so no usable
  // nodediff remains.
  Put("GEN/LONG.PY",
      "import zipfile, sys\n"
      "with zipfile.ZipFile(sys.argv[1], 'w') as z:\n"
      "    z.writestr('N' * 288 + '.NODEDIFF.129', 'long')\n");
  HostRun({"/usr/bin/python3", Host("GEN/LONG.PY"), Host("FIDO/INBOUND/NODEDIFF.Z29")}, "GEN");
  Update();
  EXPECT_GE(run_.ErrorCount + run_.WarningCount, 1) << log_.Text();
  ExpectOldListWhole();
}

TEST_F(BadInput, ALinkWhereTheWorkDirectoryGoesLeadsNowhere) {
  scratch_.MakeDirs("ELSEWHERE");
  Put("ELSEWHERE/KEEP.ME", "kept");
  // The link sits exactly where the work directory is made. If it were followed, files would be
  // unpacked into ELSEWHERE, and the clean-up afterwards would delete KEEP.ME.
  ASSERT_EQ(symlink(Host("ELSEWHERE").c_str(), Host("FIDO/NODELIST/$TX$").c_str()), 0);
  Update();
  EXPECT_EQ(Read("FIDO/NODELIST/NODELIST.129"), Gen("NODELIST.129"));
  EXPECT_EQ(Names("ELSEWHERE"), std::vector<std::string>{"KEEP.ME"});
  // The link itself has to go, while its target keeps its one file.
  EXPECT_FALSE(Exists("FIDO/NODELIST/$TX$"));
}

}  // namespace
}  // namespace txtest

namespace txtest {
namespace {

TEST_F(PhaseTest, CommandsRunBeforeTheNodediffAndAfterTheUpdate) {
  Def().ArchiveFlags = 0x20;
  // Each recorder notes its name and arguments in CALLS.TXT, so the order of the calls and the
  // expanded parameters can be compared in one go.
  WriteRecorder("FIDO/NODELIST/PREAPPLY");
  WriteRecorder("FIDO/NODELIST/POSTUPD");
  WriteRecorder("FIDO/NODELIST/AFTERALL");
  // %NODE becomes the full host path of the old list. In the command below %FILE is the bare name
  // of the new list and %LSTPATH the directory with its closing slash.
  Def().PreApplyCommand = "PREAPPLY %NODE";
  Def().PostUpdateCommand = "POSTUPD %FILE %LSTPATH";
  tx::ExecEntry after;
  after.Command = "AFTERALL";
  // This entry belongs to no single list and runs once, after the other two commands.
  after.Phase = 0;
  cfg_.ExecTable.push_back(after);
  Put("FIDO/NODELIST/NODELIST.122", Gen("NODELIST.122"));
  Put("FIDO/NODELIST/NODEDIFF.129", Gen("NODEDIFF.129"));
  Update();
  EXPECT_EQ(Calls(), (std::vector<std::string>{"PREAPPLY", Host("FIDO/NODELIST/NODELIST.122"), "POSTUPD", "NODELIST.129",
                                               Host("FIDO/NODELIST") + "/", "AFTERALL"}))
      << log_.Text();
  // Without an update (in a run of its own) no command runs.
  std::filesystem::remove(Host("CALLS.TXT"));
  // The count of updated lists would otherwise carry over from the first run and make the second
  // look like one with an update.
  run_.UpdatedLists = 0;
  Update();
  EXPECT_TRUE(Calls().empty());
}

}  // namespace
}  // namespace txtest
