// A scratch tree on drive C: with the board directory C:\BBS\ and the old
// generations' C:\OLD\, a run context whose log is recorded, and the jobs an
// update phase would have left.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "common/errors.h"
#include "config/configuration.h"
#include "fileareas/jobs/desc_jobs.h"
#include "platform/fault_injection.h"
#include "runcontrol/run_context.h"
#include "runcontrol/runstate.h"
#include "runcontrol/status_screen.h"
#include "tests/support/recording_sink.h"
#include "tests/support/scratch.h"

namespace txtest {

inline constexpr uint16_t kAllTargets = tx::kDescMagic | tx::kDescPortal | tx::kDescFilesBbs | tx::kDescDescriptIon;

class FileListsTest : public ::testing::Test {
 protected:
  FileListsTest() {
    tx::ResetFirstErrorCode();
    scratch_.MakeDirs("BBS");
    scratch_.MakeDirs("OLD");
    cfg_.DescOptionsAll = kAllTargets;
  }
  ~FileListsTest() override {
    plat::faults::Clear();
    tx::ResetFirstErrorCode();
  }

  void Job(const std::string& path, std::optional<std::string> text, uint16_t targets = kAllTargets) {
    jobs_.Add(path, std::move(text), targets, 0);
  }
  void Put(const std::string& relative, const std::string& content) const { scratch_.WriteFile(relative, content); }
  std::string Read(const std::string& relative) const { return scratch_.ReadFile(relative); }
  bool Exists(const std::string& relative) const { return scratch_.Exists(relative); }

  ScratchDir scratch_;
  RecordingSink log_;
  tx::Configuration cfg_;
  tx::RunState run_;
  tx::StatusScreen screen_{run_};
  tx::RunContext ctx_{cfg_, run_, log_, screen_};
  tx::DescJobs jobs_;
};

}  // namespace txtest
