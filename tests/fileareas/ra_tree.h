// A scratch tree with a Remote Access 2.50 installation:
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
#include "tests/support/ra_layout.h"
#include "tests/support/recording_sink.h"
#include "tests/support/scratch.h"

namespace txtest {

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
