// PORTAL.OKF made of any bytes, updated with a few fixed jobs and checked
// record by record against a plain model: records no job names come out
// unchanged, a replaced record differs only in its path field, a piece
// shorter than a record at the end is dropped.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "common/exitproc.h"
#include "config/configuration.h"
#include "fileareas/jobs/desc_jobs.h"
#include "fileareas/lists/file_lists.h"
#include "fuzz/fuzz_support.h"
#include "runcontrol/run_context.h"
#include "runcontrol/runstate.h"
#include "runcontrol/status_screen.h"

namespace {

std::string dir;

class NullSink : public tx::TextSink {
 public:
  void Write(std::string_view) override {}
};

constexpr size_t kRecord = 128;
constexpr char kPath[] = "C:\\BBS\\NODELIST.Z23";

char Up(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Up(a[i]) != Up(b[i])) return false;
  return true;
}

// Removal pattern OLD?ET; magic names NODELIST (for Portal) and NODEDIFF
// (for the magic files only).
bool Removed(std::string_view name) {
  return name.size() == 6 && EqualNoCase(name.substr(0, 3), "OLD") && EqualNoCase(name.substr(4), "ET");
}

std::string Field(const std::string& text, size_t max) {
  std::string f(max + 1, '\0');
  f[0] = static_cast<char>(text.size());
  f.replace(1, text.size(), text);
  return f;
}

std::string Model(std::string_view input) {
  std::string out;
  bool written = false;
  for (size_t at = 0; at + kRecord <= input.size(); at += kRecord) {
    std::string record(input.substr(at, kRecord));
    size_t length = static_cast<uint8_t>(record[1]);
    if (length > 20) length = 20;
    std::string_view name(record.data() + 2, length);
    if (!name.empty() && name[0] != ' ') {
      if (Removed(name)) continue;
      if (EqualNoCase(name, "NODELIST")) {
        record.replace(22, 80, Field(kPath, 79));
        written = true;
      }
    }
    out += record;
  }
  if (!written) {
    std::string record(kRecord, '\0');
    record.replace(1, 21, Field("NODELIST", 20));
    record.replace(22, 80, Field(kPath, 79));
    record[115] = 2;
    out += record;
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  dir = fuzzsupport::MapDriveToScratch("fuzz_portal_records");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzsupport::WriteHostFile(dir + "/PORTAL.OKF", data, size);
  try {
    tx::Configuration cfg;
    cfg.DescOptionsAll = tx::kDescMagic | tx::kDescPortal;
    cfg.PopPath = "C:\\";
    tx::RunState run;
    NullSink sink;
    tx::StatusScreen screen(run);
    tx::RunContext ctx(cfg, run, sink, screen);
    tx::DescJobs jobs;
    jobs.Add("+\\OLD?ET", std::nullopt, tx::kDescPortal, 0);
    jobs.Add("=\\NODELIST", std::string(kPath), tx::kDescMagic | tx::kDescPortal, 0);
    jobs.Add("=\\NODEDIFF", std::string("C:\\BBS\\NODEDIFF.A23"), tx::kDescMagic, 0);
    if (tx::UpdatePortal(ctx, jobs) != 0 || run.ErrorCount != 0) abort();
  } catch (const tx::ProgramExit&) {
    abort();
  }
  std::string got;
  FILE* f = fopen((dir + "/PORTAL.OKF").c_str(), "rb");
  if (!f) abort();
  char piece[4096];
  size_t n;
  while ((n = fread(piece, 1, sizeof piece, f)) > 0) got.append(piece, n);
  fclose(f);
  if (got != Model(std::string_view(reinterpret_cast<const char*>(data), size))) abort();
  return 0;
}
