// Remote Access files for the tests, written and read field by field from
// their layout, and a scratch tree with a Remote Access 2.50 installation:
// C:\RA\CONFIG.RA, C:\RA\FILES.RA, the file database in C:\RA\FDB\ and one
// file area in C:\FILES\.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/configuration.h"
#include "fileareas/jobs/desc_jobs.h"
#include "fileareas/ra/ra_file_base.h"
#include "runcontrol/run_context.h"
#include "runcontrol/runstate.h"
#include "runcontrol/status_screen.h"
#include "tests/support/recording_sink.h"
#include "tests/support/scratch.h"

namespace txtest {

// CONFIG.RA: the version and the two directories; `size` other than 6331
// makes a damaged one.
std::string ConfigRa(uint16_t version, std::string_view systemDir, std::string_view fdbDir, size_t size = 6331);
// One FILES.RA record.
std::string AreaRecordBytes(uint16_t number, std::string_view name, std::string_view dir);

// The named fields of a header record.
struct RaHeader {
  std::string Name;
  uint32_t Size = 0;
  std::string Uploader;
  uint32_t UploadDate = 0, FileDate = 0, DownloadDate = 0;
  uint8_t Attributes = 0;
  std::array<std::string, 5> Keywords;
  int32_t TextOffset = -1;
};
// A header record whose unnamed bytes (and the unused room of its text
// fields) hold a pattern of `seed`, so that a test sees whether they are kept.
std::string HeaderBytes(const RaHeader& header, uint8_t seed);
RaHeader ParseHeader(std::string_view record);
// The bytes that no named field covers.
std::string UnnamedBytes(std::string_view record);

struct RaIndex {
  std::string NameField;  // the 13 bytes
  uint32_t UploadDate = 0;
  std::array<uint32_t, 5> KeywordCrcs{};
  int32_t TextOffset = 0;
};
RaIndex ParseIndex(std::string_view record);

// The records of a file of fixed records (a short piece at the end is left out).
std::vector<std::string> Records(const std::string& bytes, size_t size);
// The zero-terminated text at an offset ("" past the end).
std::string TextAt(const std::string& text, int32_t offset);

class RaTest : public ::testing::Test {
 protected:
  RaTest();
  ~RaTest() override;

  // FILES.RA from records.
  void WriteAreas(const std::vector<std::string>& records) const;
  // Area n's header and text files (and an index of the old kind).
  void WriteArea(int n, const std::vector<std::string>& headers, const std::string& text) const;
  std::string Hdr(int n) const { return scratch_.ReadFile("RA/FDB/HDR/FDB" + std::to_string(n) + ".HDR"); }
  std::string Txt(int n) const { return scratch_.ReadFile("RA/FDB/TXT/FDB" + std::to_string(n) + ".TXT"); }
  std::string Idx(int n) const { return scratch_.ReadFile("RA/FDB/IDX/FDB" + std::to_string(n) + ".IDX"); }
  // The three files of area n, with their modification times, as one text.
  std::string Snapshot(int n) const;
  // The names in the three subdirectories of the file database.
  std::vector<std::string> FdbNames() const;
  // A file of the area directory with a modification time (packed).
  void PutAreaFile(const std::string& name, const std::string& content, uint32_t packedTime) const;

  tx::DescEntry* Job(const std::string& name, std::optional<std::string> text, uint16_t raAttr = 0,
                     uint16_t targets = tx::kDescRaFileBase) {
    return jobs_.Add("C:\\FILES\\" + name, std::move(text), targets, raAttr);
  }
  int Update() { return tx::UpdateRaFileBase(ctx_, jobs_); }
  bool Logged(std::string_view line) const { return log_.Has(line); }

  // The pauses of the waits for a locked file, in milliseconds, in order.
  static std::vector<unsigned>& Pauses();
  static void (*&PauseAction())();

  ScopedVariable ra_{"RA", std::nullopt};
  ScopedVariable path_{"PATH", ""};
  ScratchDir scratch_;
  RecordingSink log_;
  tx::Configuration cfg_;
  tx::RunState run_;
  tx::StatusScreen screen_{run_};
  tx::RunContext ctx_{cfg_, run_, log_, screen_};
  tx::DescJobs jobs_;

 private:
  std::string savedCwd_;
};

}  // namespace txtest
