// The rewrite of the Remote Access file areas from the description jobs.
#include <gtest/gtest.h>

#include <cstdio>

#include "common/errors.h"
#include "config/configuration.h"
#include "platform/fault_injection.h"
#include "platform/files.h"
#include "platform/system.h"
#include "tests/fileareas/ra_tree.h"

namespace txtest {
namespace {

uint32_t Packed(int year, int month, int day, int hour, int minute) {
  plat::DateTime t;
  t.Year = year;
  t.Month = month;
  t.Day = day;
  t.Hour = hour;
  t.Minute = minute;
  return plat::PackDateTime(t);
}

// An existing record with a recognizable value in each field, so that a lost or altered one shows.
// The size follows the name: KEEP1.ZIP has nine characters and gets 1009.
RaHeader Kept(const std::string& name, int32_t offset, std::array<std::string, 5> keywords = {}) {
  RaHeader h;
  h.Name = name;
  h.Size = 1000 + static_cast<uint32_t>(name.size());
  h.Uploader = "Some Sysop";
  h.UploadDate = 0x1A2B3C4D;
  h.FileDate = 0x11223344;
  h.DownloadDate = 0x55667788;
  h.Attributes = 0x81;
  h.Keywords = keywords;
  h.TextOffset = offset;
  return h;
}

// An area of five files whose texts are not packed: the text of a removed
// file lies between those of kept ones.
class RaAreaUpdate : public RaTest {
 protected:
  RaAreaUpdate() {
    // The lengths are given because a plain literal would end at its first zero. The texts start
    // at 0, 11, 20, 21 and 31, and the one at 20 is a lone zero.
    text_ = std::string("First file\0", 11) + std::string("Old list\0", 9) + std::string("\0", 1) +
            std::string("Gone file\0", 10) + std::string("Third file\0", 11);
    // NODELIST.Z23 and OLD.ZIP both point at the text at 21, so it is dropped only because both
    // records go. KEEP3.ZIP has just its fifth keyword set, which shows whether positions are
    // kept.
    headers_ = {HeaderBytes(Kept("KEEP1.ZIP", 0, {"NODELIST", "FIDO"}), 1),
                HeaderBytes(Kept("NODELIST.Z16", 11), 2),
                HeaderBytes(Kept("KEEP2.ZIP", 20), 3),  // an empty text
                HeaderBytes(Kept("NODELIST.Z23", 21), 4),
                HeaderBytes(Kept("OLD.ZIP", 21), 5),
                HeaderBytes(Kept("KEEP3.ZIP", 31, {"", "", "", "", "LAST"}), 6)};
    WriteArea(1, headers_, text_);
    PutAreaFile("NODELIST.Z23", std::string(4321, 'z'), Packed(2014, 5, 16, 10, 20));
    PutAreaFile("NODEDIFF.Z30", std::string(77, 'd'), Packed(2014, 5, 23, 8, 0));
    // A job without a text only removes. The pattern takes out NODELIST.Z16 but does not match
    // NODELIST.Z23, which is replaced by the next job.
    jobs_.Add("+\\NODELIST.Z1?", std::nullopt, tx::kDescRaFileBase, 0);
    // The attribute is wider than the one byte in the record, so that the cut to the low byte can
    // be seen.
    Job("NODELIST.Z23", std::string("FidoNet nodelist for day 023 (ZIP)"), 0x1234);
    Job("NODEDIFF.Z30", std::string("FidoNet editfile for day 030 (ZIP)"), 0x0002);
    Job("OLD.ZIP", std::nullopt);  // moved away
  }

  std::string text_;
  std::vector<std::string> headers_;
};

TEST_F(RaAreaUpdate, KeptRecordsStayByteForByteAndTheirTextsArePacked) {
  EXPECT_EQ(Update(), 0);
  const auto hdr = Records(Hdr(1), 194);
  // An assertion that stops the test, since the lines below index five records.
  ASSERT_EQ(Hdr(1).size(), 5u * 194);
  // Order: kept records in place, the replaced one where the old one was,
  // the new file at the end.
  std::vector<std::string> names;
  for (const auto& r : hdr) names.push_back(ParseHeader(r).Name);
  EXPECT_EQ(names, (std::vector<std::string>{"KEEP1.ZIP", "KEEP2.ZIP", "NODELIST.Z23", "KEEP3.ZIP", "NODEDIFF.Z30"}));

  // Every byte of a kept record but its text offset is the old one.
  const auto same_but_offset = [](std::string a, std::string b) {
    // Bytes 170 to 173 are the text offset, the one field that packing may change. Both records
    // are taken by value, so blanking it leaves the originals alone.
    a.replace(170, 4, 4, '\0');
    b.replace(170, 4, 4, '\0');
    return a == b;
  };
  EXPECT_TRUE(same_but_offset(hdr[0], headers_[0]));
  // The indexes differ because removed records close up: old records 0, 2 and 5 are now 0, 1 and
  // 3.
  EXPECT_TRUE(same_but_offset(hdr[1], headers_[2]));
  EXPECT_TRUE(same_but_offset(hdr[3], headers_[5]));

  const std::string txt = Txt(1);
  // The texts follow the order of the headers with no gaps: 11 bytes, then 35, then 11, so they
  // start at 0, 11, 46 and 57. The third text moves from 31 to 46 because the new description
  // before it is longer than what was dropped.
  EXPECT_EQ(txt, std::string("First file\0", 11) + std::string("FidoNet nodelist for day 023 (ZIP)\0", 35) +
                     std::string("Third file\0", 11) + std::string("FidoNet editfile for day 030 (ZIP)\0", 35));
  EXPECT_EQ(ParseHeader(hdr[0]).TextOffset, 0);
  EXPECT_EQ(ParseHeader(hdr[1]).TextOffset, -1);  // the empty text is dropped
  EXPECT_EQ(ParseHeader(hdr[2]).TextOffset, 11);
  EXPECT_EQ(ParseHeader(hdr[3]).TextOffset, 46);
  EXPECT_EQ(TextAt(txt, ParseHeader(hdr[3]).TextOffset), "Third file");
  EXPECT_EQ(ParseHeader(hdr[4]).TextOffset, 57);
}

TEST_F(RaAreaUpdate, NewRecordsCarryTheFileAndTheProgram) {
  Update();
  const auto hdr = Records(Hdr(1), 194);
  ASSERT_EQ(hdr.size(), 5u);
  struct Case {
    size_t Record;
    uint32_t Size, Time;
    uint8_t Attributes;
  };
  // Records 2 and 4 are the replaced and the added file. Attribute 0x1234 is stored as 0x34, its
  // low byte, and 0x0002 as 2.
  for (const Case& c : {Case{2, 4321, Packed(2014, 5, 16, 10, 20), 0x34}, Case{4, 77, Packed(2014, 5, 23, 8, 0), 2}}) {
    SCOPED_TRACE(c.Record);
    const RaHeader h = ParseHeader(hdr[c.Record]);
    EXPECT_EQ(h.Size, c.Size);
    EXPECT_EQ(h.Uploader, "Tarnix 2.03i OS2");
    // All three dates come from the file's modification time, even the upload and download dates;
    // the clock is not used.
    EXPECT_EQ(h.UploadDate, c.Time);
    EXPECT_EQ(h.FileDate, c.Time);
    EXPECT_EQ(h.DownloadDate, c.Time);
    EXPECT_EQ(h.Attributes, c.Attributes);
    for (const auto& k : h.Keywords) EXPECT_EQ(k, "");
    // All bytes that this system does not set are zero, the unused room of
    // the text fields too.
    EXPECT_EQ(UnnamedBytes(hdr[c.Record]), std::string(UnnamedBytes(hdr[c.Record]).size(), '\0'));
    EXPECT_EQ(hdr[c.Record].substr(1 + h.Name.size(), 12 - h.Name.size()), std::string(12 - h.Name.size(), '\0'));
    // The uploader's characters start at byte 22 in a room of 35. The 16 written here leave 19
    // bytes that have to be zero.
    EXPECT_EQ(hdr[c.Record].substr(22 + h.Uploader.size(), 35 - h.Uploader.size()),
              std::string(35 - h.Uploader.size(), '\0'));
  }
  // Done is set for the jobs that produced a record. A pure removal such as OLD.ZIP stays
  // unmarked.
  for (const auto& entry : jobs_.Find("C:\\FILES\\")->Entries)
    EXPECT_EQ((entry.Done & tx::kDescRaFileBase) != 0, entry.Text.has_value()) << entry.Name;
}

// Entry i of the index belongs to header i. Each has 41 bytes: 13 for the name with its length
// byte, 4 for the upload date, 4 for the text offset and 20 for five keyword codes.
TEST_F(RaAreaUpdate, TheIndexFollowsTheHeaders) {
  Update();
  const auto hdr = Records(Hdr(1), 194);
  const auto idx = Records(Idx(1), 41);
  ASSERT_EQ(Idx(1).size(), hdr.size() * 41);
  for (size_t i = 0; i < hdr.size(); ++i) {
    SCOPED_TRACE(i);
    const RaHeader h = ParseHeader(hdr[i]);
    const RaIndex x = ParseIndex(idx[i]);
    EXPECT_EQ(x.NameField, hdr[i].substr(0, 13));
    EXPECT_EQ(x.UploadDate, h.UploadDate);
    EXPECT_EQ(x.TextOffset, h.TextOffset);
    // An empty keyword is stored as 0, not as the 0xFFFFFFFF that KeywordCrc gives for an empty
    // text.
    for (size_t k = 0; k < 5; ++k) EXPECT_EQ(x.KeywordCrcs[k], h.Keywords[k].empty() ? 0 : tx::KeywordCrc(h.Keywords[k]));
  }
  EXPECT_EQ(ParseIndex(idx[0]).KeywordCrcs[0], 0x434AA02Au);
  // KEEP3.ZIP is now the fourth record; its keyword keeps the fifth place with zeros before it.
  EXPECT_EQ(ParseIndex(idx[3]).KeywordCrcs, (std::array<uint32_t, 5>{0, 0, 0, 0, tx::KeywordCrc("LAST")}));
  EXPECT_EQ(ParseIndex(idx[4]).KeywordCrcs, (std::array<uint32_t, 5>{}));
}

TEST_F(RaAreaUpdate, NoTemporaryStaysAndNothingIsReported) {
  EXPECT_EQ(Update(), 0);
  EXPECT_EQ(FdbNames(), (std::vector<std::string>{"FDB1.HDR", "FDB1.IDX", "FDB1.TXT"}));
  EXPECT_EQ(run_.ErrorCount, 0);
  EXPECT_EQ(run_.WarningCount, 0);
  EXPECT_EQ(log_.Text(), "");
}

TEST_F(RaAreaUpdate, AnEarlierUnexpectedErrorLeavesTheFileBaseAlone) {
  const std::string before = Snapshot(1);
  // Sets the first error code of the process, as a failure earlier in the run would. Update then
  // returns that code without touching the area.
  tx::UnexpectedReporter(5, "C:\\FILES\\FILES.BBS");
  log_.Clear();
  EXPECT_EQ(Update(), 5);
  EXPECT_EQ(Snapshot(1), before);
  EXPECT_EQ(FdbNames(), (std::vector<std::string>{"FDB1.HDR", "FDB1.IDX", "FDB1.TXT"}));
}

// A fault while the new files are written: it is reported, the area's files
// stay as they were and the temporaries stay beside them.
TEST_F(RaAreaUpdate, AnErrorDuringTheRewriteReplacesNothing) {
  struct Case {
    plat::faults::Operation Operation;
    int Nth;
    int Code;
  };
  // One fault strikes at the first write, the other at the second flush, when part of the new data
  // has already been written. In both cases the injected code is what Update returns.
  for (const Case& c : {Case{plat::faults::Operation::Write, 1, 101}, Case{plat::faults::Operation::Sync, 2, 29}}) {
    SCOPED_TRACE(c.Nth);
    // The code left by the first pass would make the next Update return at once, before it reached
    // the fault.
    tx::ResetFirstErrorCode();
    const std::string before = Snapshot(1);
    plat::faults::FailNth(c.Operation, c.Nth, c.Code);
    EXPECT_EQ(Update(), c.Code);
    // Cleared before the files are read back, so that no fault is pending for the later steps.
    plat::faults::Clear();
    EXPECT_EQ(Snapshot(1), before);
    EXPECT_TRUE(log_.Text().find("1Unexpected error " + std::to_string(c.Code)) != std::string::npos) << log_.Text();
    EXPECT_TRUE(scratch_.Exists("RA/FDB/HDR/FDB1.HD$"));
    EXPECT_TRUE(scratch_.Exists("RA/FDB/TXT/FDB1.TX$"));
    // Opens the jobs again for the next pass.
    for (auto& dir : jobs_.Dirs())
      for (auto& entry : dir.Entries) entry.Done = 0;
  }
}

TEST_F(RaAreaUpdate, AFirstReplacementThatFailsLeavesTheOldFilesWhole) {
  const std::string before = Snapshot(1);
  // The first of three renames is the one for the text file. When it fails nothing has been
  // replaced, so the old set still fits together, and all three temporaries remain.
  plat::faults::FailNth(plat::faults::Operation::Rename, 1, 5);
  // A failed rename is logged and counted as an error but does not become the result, unlike a
  // fault during writing.
  EXPECT_EQ(Update(), 0);
  EXPECT_TRUE(Logged("1Ra FDB is in use"));
  EXPECT_EQ(run_.ErrorCount, 1);
  EXPECT_EQ(Snapshot(1), before);
  EXPECT_EQ(FdbNames(), (std::vector<std::string>{"FDB1.HD$", "FDB1.HDR", "FDB1.IDX", "FDB1.IX$", "FDB1.TX$",
                                                  "FDB1.TXT"}));
}

// A replacement cut short after the text file: the next run puts the rest in
// place before it reads the area, even without jobs for it.
TEST_F(RaAreaUpdate, ALaterReplacementThatFailsIsCompletedByTheNextRun) {
  // The order is text, header, index. With the second rename failing, header and index are still
  // to come; with the third, only the index is.
  for (int nth : {2, 3}) {
    SCOPED_TRACE(nth);
    // The pass before has completed the update, so the old area must be written again to give this
    // one something to replace.
    WriteArea(1, headers_, text_);
    for (auto& dir : jobs_.Dirs())
      for (auto& entry : dir.Entries) entry.Done = 0;
    tx::ResetFirstErrorCode();
    log_.Clear();
    run_.ErrorCount = 0;

    plat::faults::FailNth(plat::faults::Operation::Rename, nth, 5);
    Update();
    plat::faults::Clear();
    EXPECT_TRUE(Logged("1Ra Error!"));
    EXPECT_EQ(run_.ErrorCount, 1);
    // The new header is still in its temporary when the second rename failed, but already in place
    // when the third did. The index is in its temporary both times.
    const std::string newHdr = scratch_.ReadFile("RA/FDB/HDR/" + std::string(nth == 2 ? "FDB1.HD$" : "FDB1.HDR"));
    const std::string newIdx = scratch_.ReadFile("RA/FDB/IDX/FDB1.IX$");
    const std::string newTxt = Txt(1);

    tx::DescJobs none;
    log_.Clear();
    // With an empty job list, any change to the area can only come from completing the
    // replacement.
    EXPECT_EQ(tx::UpdateRaFileBase(ctx_, none), 0);
    EXPECT_TRUE(Logged("3Completing the interrupted update of C:\\RA\\FDB\\HDR\\FDB1.HDR"));
    EXPECT_EQ(Hdr(1), newHdr);
    EXPECT_EQ(Idx(1), newIdx);
    EXPECT_EQ(Txt(1), newTxt);
    EXPECT_EQ(Hdr(1).size(), 5u * 194);
    EXPECT_EQ(FdbNames(), (std::vector<std::string>{"FDB1.HDR", "FDB1.IDX", "FDB1.TXT"}));
  }
}

// All three temporaries are present, the one for the text included. After an interrupted
// replacement that one is gone, since it is renamed first.
TEST_F(RaAreaUpdate, LeftoversOfAFailedRewriteAreNotTakenForAReplacement) {
  scratch_.WriteFile("RA/FDB/HDR/FDB1.HD$", "");
  scratch_.WriteFile("RA/FDB/TXT/FDB1.TX$", "");
  scratch_.WriteFile("RA/FDB/IDX/FDB1.IX$", "");
  const std::string before = Snapshot(1);
  tx::DescJobs none;
  EXPECT_EQ(tx::UpdateRaFileBase(ctx_, none), 0);
  EXPECT_EQ(Snapshot(1), before);
  EXPECT_EQ(log_.Text(), "");
}

TEST_F(RaAreaUpdate, NothingHappensUnlessADefinitionAsksForTheFileBase) {
  const std::string before = Snapshot(1);
  cfg_.DescOptionsAll = tx::kDescFilesBbs;
  EXPECT_EQ(Update(), 0);
  // Status 0 shows that not even CONFIG.RA was looked for.
  EXPECT_EQ(run_.RaStatus, 0);
  EXPECT_EQ(Snapshot(1), before);
}

TEST_F(RaTest, AnAreaWithoutJobsIsNotOpened) {
  scratch_.MakeDirs("OTHER");
  WriteAreas({AreaRecordBytes(1, "Nodelists", "C:\\FILES\\"), AreaRecordBytes(2, "Other", "C:\\OTHER\\")});
  WriteArea(1, {}, "");
  WriteArea(2, {HeaderBytes(Kept("OTHER.ZIP", 0), 9)}, std::string("Other file\0", 11));
  // Times far in the past make a rewrite visible in the snapshot even if the bytes came out the
  // same.
  for (const char* f : {"HDR\\FDB2.HDR", "TXT\\FDB2.TXT", "IDX\\FDB2.IDX"})
    plat::SetFileTime(std::string("C:\\RA\\FDB\\") + f, Packed(2001, 2, 3, 4, 5));
  const std::string before = Snapshot(2);
  PutAreaFile("NODELIST.Z23", "zip", Packed(2014, 5, 16, 10, 20));
  Job("NODELIST.Z23", std::string("The list"));
  EXPECT_EQ(Update(), 0);
  EXPECT_EQ(Snapshot(2), before);
  EXPECT_EQ(Records(Hdr(1), 194).size(), 1u);
}

TEST_F(RaTest, AreasAreNumberedByTheirRecordsOnlyInVersion250) {
  scratch_.MakeDirs("OTHER");
  struct Case {
    uint16_t Version;
    const char* Expected;
  };
  for (const Case& c : {Case{0x0250, "FDB3.HDR"}, Case{0x0200, "FDB2.HDR"}, Case{0x0251, "FDB2.HDR"}}) {
    SCOPED_TRACE(c.Version);
    for (const char* d : {"RA/FDB/HDR", "RA/FDB/IDX", "RA/FDB/TXT"})
      for (const auto& name : scratch_.Entries(d)) std::remove(scratch_.HostPath(std::string(d) + "/" + name).c_str());
    scratch_.WriteFile("RA/CONFIG.RA", ConfigRa(c.Version, "C:\\RA\\", "C:\\RA\\FDB\\"));
    WriteAreas({AreaRecordBytes(7, "Other", "C:\\OTHER\\"), AreaRecordBytes(3, "Nodelists", "C:\\FILES\\")});
    // Makes Update read the new CONFIG.RA; the status of the pass before would keep the old
    // version in force.
    run_.RaStatus = 0;
    jobs_.Clear();
    PutAreaFile("NODELIST.Z23", "zip", Packed(2014, 5, 16, 10, 20));
    Job("NODELIST.Z23", std::string("The list"));
    EXPECT_EQ(Update(), 0);
    EXPECT_EQ(run_.RaV250, c.Version == 0x0250);
    EXPECT_EQ(scratch_.Entries("RA/FDB/HDR"), std::vector<std::string>{c.Expected});
  }
}

// Damaged area files: what is read of them, and what the rewrite makes.
TEST_F(RaTest, DamagedAreaFilesAreReadAsFarAsTheyGo) {
  // The file has 15 bytes: the first text ends with its zero at 10, and "Beta" fills 11 to 14.
  const std::string body = std::string("Alpha text\0", 11) + "Beta";  // the last text has no zero
  struct Case {
    const char* Label;
    int32_t Offset;
    std::string Text;  // in the new text file; empty: none (-1)
    int32_t NewOffset;
  };
  // An offset into the middle carries over the rest of that text, so 6 gives "text". Offsets at or
  // past the end become -1, while a value that was already negative is kept as it is, here -7.
  const Case cases[] = {
      {"start of a text", 0, "Alpha text", 0},
      {"middle of a text", 6, "text", 0},
      {"last text without its zero", 11, "Beta", 0},
      {"at the end of the file", 15, "", -1},
      {"past the end of the file", 4000, "", -1},
      {"no text, another negative value", -7, "", -7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Label);
    tx::ResetFirstErrorCode();
    jobs_.Clear();
    log_.Clear();
    WriteArea(1, {HeaderBytes(Kept("KEPT.ZIP", c.Offset), 3)}, body);
    // Removes nothing, since no record has that name, but a job for the directory is enough to
    // have the area rewritten.
    Job("ABSENT.ZIP", std::nullopt);
    EXPECT_EQ(Update(), 0);
    const auto hdr = Records(Hdr(1), 194);
    ASSERT_EQ(hdr.size(), 1u);
    EXPECT_EQ(ParseHeader(hdr[0]).TextOffset, c.NewOffset);
    // The new text file holds just what the header refers to, closed with a zero even where the
    // old text had none.
    EXPECT_EQ(Txt(1), c.Text.empty() ? std::string() : c.Text + std::string(1, '\0'));
    EXPECT_EQ(ParseIndex(Records(Idx(1), 41)[0]).TextOffset, c.NewOffset);
    EXPECT_EQ(log_.Text(), "");
  }
}

TEST_F(RaTest, ALongTextIsCarriedOverWhole) {
  // Long, but under the 64 KB at which a text counts as damage.
  const std::string text(40000, 'l');
  WriteArea(1, {HeaderBytes(Kept("KEPT.ZIP", 0), 3)}, text + std::string(1, '\0'));
  Job("ABSENT.ZIP", std::nullopt);
  EXPECT_EQ(Update(), 0);
  EXPECT_EQ(Txt(1), text + std::string(1, '\0'));
}

// A text longer than any description (damage: no zero for 64 KB) cannot be
// carried over whole, so the area is left as it is.
TEST_F(RaTest, AnOverlongTextLeavesTheAreaAlone) {
  WriteArea(1, {HeaderBytes(Kept("KEPT.ZIP", 0), 3)}, std::string(70000, 't'));
  Job("ABSENT.ZIP", std::nullopt);
  const std::string before = Snapshot(1);
  // Unlike the other damage, this ends the update with an unexpected error, because going on would
  // cut the text.
  EXPECT_EQ(Update(), 111);
  EXPECT_EQ(Snapshot(1), before);
  EXPECT_TRUE(log_.Text().find("1Unexpected error 111") != std::string::npos) << log_.Text();
}

TEST_F(RaTest, APieceOfARecordAtTheEndOfTheHeaderFileIsDropped) {
  // The file is 294 bytes long: one full record of 194 and a rest of 100 that cannot be one.
  WriteArea(1, {HeaderBytes(Kept("KEPT.ZIP", -1), 3) + std::string(100, 'p')}, "");
  Job("ABSENT.ZIP", std::nullopt);
  EXPECT_EQ(Update(), 0);
  EXPECT_EQ(Hdr(1).size(), 194u);
  EXPECT_EQ(Idx(1).size(), 41u);
  EXPECT_TRUE(Logged("1Incomplete record dropped from C:\\RA\\FDB\\HDR\\FDB1.HDR"));
  EXPECT_EQ(run_.WarningCount, 1);
}

TEST_F(RaTest, ANewAreaGetsItsFiles) {
  PutAreaFile("NODELIST.Z23", "zip", Packed(2014, 5, 16, 10, 20));
  // The area has no database files yet, so the update has to create all three.
  Job("NODELIST.Z23", std::string("The list"));
  // An empty text still describes the file and gives it a record, whereas a missing text only
  // removes.
  Job("EMPTY.ZIP", std::string());
  PutAreaFile("EMPTY.ZIP", "e", Packed(2014, 5, 16, 10, 20));
  EXPECT_EQ(Update(), 0);
  const auto hdr = Records(Hdr(1), 194);
  ASSERT_EQ(hdr.size(), 2u);
  // EMPTY.ZIP comes first although its job was added second: the new records here stand in order
  // of name.
  EXPECT_EQ(ParseHeader(hdr[0]).Name, "EMPTY.ZIP");
  EXPECT_EQ(ParseHeader(hdr[0]).TextOffset, -1);  // an empty description is no text
  EXPECT_EQ(ParseHeader(hdr[1]).TextOffset, 0);
  EXPECT_EQ(Txt(1), std::string("The list\0", 9));
}

TEST_F(RaTest, JobsThatAreNotForTheFileBase) {
  WriteArea(1, {HeaderBytes(Kept("FBBS.ZIP", -1), 3), HeaderBytes(Kept("KEPT.ZIP", -1), 4)}, "");
  PutAreaFile("FBBS.ZIP", "f", Packed(2014, 5, 16, 10, 20));
  PutAreaFile("ONLY.ZIP", "o", Packed(2014, 5, 16, 10, 20));
  // These jobs have a text but lack the file base among their targets. The target decides whether
  // a record is written; the old record of the same name is removed regardless.
  Job("FBBS.ZIP", std::string("described for FILES.BBS"), 0, tx::kDescFilesBbs);
  Job("ONLY.ZIP", std::string("described for FILES.BBS"), 0, tx::kDescFilesBbs);
  EXPECT_EQ(Update(), 0);
  // The described file leaves the area; no record is made for the other.
  const auto hdr = Records(Hdr(1), 194);
  ASSERT_EQ(hdr.size(), 1u);
  EXPECT_EQ(ParseHeader(hdr[0]).Name, "KEPT.ZIP");
}

TEST_F(RaTest, AJobForAFileThatIsNotThereMakesNoRecord) {
  // The area names a directory that does not exist, so the file's size and time cannot be had. The
  // job is then dropped with a warning, and the update still returns 0.
  WriteAreas({AreaRecordBytes(1, "Gone", "C:\\NOWHERE\\")});
  jobs_.Add("C:\\NOWHERE\\NODELIST.Z23", std::string("The list"), tx::kDescRaFileBase, 0);
  EXPECT_EQ(Update(), 0);
  EXPECT_EQ(Hdr(1), "");
  EXPECT_TRUE(Logged("1Cannot find C:\\NOWHERE\\NODELIST.Z23 Path not found")) << log_.Text();
  EXPECT_EQ(run_.WarningCount, 1);
}

TEST_F(RaTest, AreaRecordsThatNameNoArea) {
  struct Case {
    const char* Label;
    std::string Areas;
    std::vector<std::string> Files;
    const char* Line;
  };
  const std::string good = AreaRecordBytes(1, "Nodelists", "C:\\FILES\\");
  const Case cases[] = {
      {"number 0", AreaRecordBytes(0, "Zero", "C:\\FILES\\"), {}, nullptr},
      {"number 65535", AreaRecordBytes(65535, "Minus one", "C:\\FILES\\"), {}, nullptr},
      {"a piece of a record at the end", good + good.substr(0, 100), {"FDB1.HDR"},
       "1Incomplete area record at the end of C:\\RA\\FILES.RA"},
      {"no directory", AreaRecordBytes(1, "None", ""), {}, nullptr},
  };
  PutAreaFile("NODELIST.Z23", "zip", Packed(2014, 5, 16, 10, 20));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Label);
    // Only the header directory is emptied and compared, as a header file is enough to show that
    // an area was written.
    for (const auto& name : scratch_.Entries("RA/FDB/HDR")) std::remove(scratch_.HostPath("RA/FDB/HDR/" + name).c_str());
    // RaStatus is left as the first case set it: the area list is read again by each update,
    // without a new search for the configuration.
    scratch_.WriteFile("RA/FILES.RA", c.Areas);
    jobs_.Clear();
    log_.Clear();
    Job("NODELIST.Z23", std::string("The list"));
    EXPECT_EQ(Update(), 0);
    EXPECT_EQ(scratch_.Entries("RA/FDB/HDR"), c.Files);
    // Where no line is expected, the log is not looked at.
    if (c.Line) {
      EXPECT_TRUE(Logged(c.Line)) << log_.Text();
    }
  }
}

}  // namespace
}  // namespace txtest
