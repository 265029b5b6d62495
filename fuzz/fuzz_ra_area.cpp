// The rewrite of one Remote Access file area over any header and text file:
// the first two input bytes give the length of the header file's part, the
// rest is the text file. CONFIG.RA, FILES.RA and the jobs are fixed: a
// removal pattern, a removal, a replacement and a new file. The new header
// file must hold every kept record unchanged but for its text offset, and one
// record per described file; every offset must name a text of the new text
// file; the index must have a record per header record.
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "common/errors.h"
#include "common/exitproc.h"
#include "common/fileops.h"
#include "common/textout.h"
#include "config/configuration.h"
#include "fileareas/jobs/desc_jobs.h"
#include "fileareas/ra/ra_file_base.h"
#include "fuzz_support.h"
#include "runcontrol/run_context.h"
#include "runcontrol/runstate.h"
#include "runcontrol/status_screen.h"

namespace {

class Discard : public tx::TextSink {
 public:
  void Write(std::string_view) override {}
};

std::string dir;
Discard discard;
tx::Configuration cfg;
tx::RunState run;
tx::StatusScreen* screen;
tx::RunContext* ctx;
tx::DescJobs jobs;

void PutString(std::string& b, size_t at, std::string_view text) {
  b[at] = static_cast<char>(text.size());
  std::memcpy(&b[at + 1], text.data(), text.size());
}

void Write(const std::string& relative, const std::string& bytes) {
  fuzzsupport::WriteHostFile(dir + "/" + relative, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

std::string Read(const std::string& relative) {
  std::string bytes;
  if (FILE* f = fopen((dir + "/" + relative).c_str(), "rb")) {
    char buffer[65536];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, f)) > 0;) bytes.append(buffer, n);
    fclose(f);
  }
  return bytes;
}

int32_t Offset(std::string_view record) {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(static_cast<uint8_t>(record[170 + i])) << (8 * i);
  return static_cast<int32_t>(v);
}

bool HasJob(std::string_view name) {
  if (tx::MatchesRemovalPattern(name, "NODELIST.Z1?")) return true;
  for (const char* job : {"NODELIST.Z23", "NODEDIFF.Z30", "OLD.ZIP"})
    if (tx::EqualNoCase(name, job)) return true;
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  dir = fuzzsupport::MapDriveToScratch("fuzz_ra_area");
  for (const char* d : {"/RA", "/RA/FDB", "/RA/FDB/HDR", "/RA/FDB/IDX", "/RA/FDB/TXT", "/FILES"})
    mkdir((dir + d).c_str(), 0755);
  std::string config(6331, '\0');
  config[0] = 0x50;
  config[1] = 0x02;
  PutString(config, 1056, "C:\\RA\\");
  PutString(config, 3089, "C:\\RA\\FDB\\");
  Write("RA/CONFIG.RA", config);
  std::string area(168, '\0');
  area[0] = 1;
  PutString(area, 4, "Nodelists");
  PutString(area, 46, "C:\\FILES\\");
  Write("RA/FILES.RA", area);
  Write("FILES/NODELIST.Z23", "list");
  Write("FILES/NODEDIFF.Z30", "diff");
  tx::SetOutput(&discard);
  cfg.DescOptionsAll = tx::kDescRaFileBase;
  screen = new tx::StatusScreen(run);
  ctx = new tx::RunContext(cfg, run, discard, *screen);
  jobs.Add("+\\NODELIST.Z1?", std::nullopt, tx::kDescRaFileBase, 0);
  jobs.Add("C:\\FILES\\NODELIST.Z23", std::string("FidoNet nodelist for day 023 (ZIP)"), tx::kDescRaFileBase, 0x21);
  jobs.Add("C:\\FILES\\NODEDIFF.Z30", std::string("FidoNet editfile for day 030 (ZIP)"), tx::kDescRaFileBase, 0);
  jobs.Add("C:\\FILES\\OLD.ZIP", std::nullopt, tx::kDescRaFileBase, 0);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const size_t split = std::min<size_t>(data[0] | data[1] << 8, size - 2);
  const std::string hdr(reinterpret_cast<const char*>(data + 2), split);
  const std::string txt(reinterpret_cast<const char*>(data + 2 + split), size - 2 - split);
  Write("RA/FDB/HDR/FDB1.HDR", hdr);
  Write("RA/FDB/TXT/FDB1.TXT", txt);
  for (const char* temp : {"RA/FDB/HDR/FDB1.HD$", "RA/FDB/TXT/FDB1.TX$", "RA/FDB/IDX/FDB1.IX$"})
    unlink((dir + "/" + temp).c_str());
  for (auto& d : jobs.Dirs())
    for (auto& e : d.Entries) e.Done = 0;
  tx::ResetFirstErrorCode();
  try {
    tx::UpdateRaFileBase(*ctx, jobs);
  } catch (const tx::ProgramExit&) {
    abort();
  }
  if (run.RaStatus != 1) abort();
  // Only a text longer than the reader's buffer may stop the rewrite.
  if (tx::FirstErrorCode() != 0) {
    if (tx::FirstErrorCode() != 111) abort();
    return 0;
  }

  std::string kept;
  for (size_t at = 0; at + 194 <= hdr.size(); at += 194) {
    std::string_view record(hdr.data() + at, 194);
    std::string_view name = record.substr(1, std::min<size_t>(static_cast<uint8_t>(record[0]), 12));
    if (!HasJob(name)) kept.append(record);
  }
  const std::string newHdr = Read("RA/FDB/HDR/FDB1.HDR");
  const std::string newTxt = Read("RA/FDB/TXT/FDB1.TXT");
  const std::string newIdx = Read("RA/FDB/IDX/FDB1.IDX");
  if (newHdr.size() != kept.size() + 2 * 194) abort();
  if (newIdx.size() / 41 != newHdr.size() / 194 || newIdx.size() % 41 != 0) abort();
  // The records of the described files stand where the old ones were or at
  // the end; the others are the kept ones, in their order.
  size_t keptAt = 0, described = 0;
  for (size_t at = 0; at < newHdr.size(); at += 194) {
    std::string_view record(newHdr.data() + at, 194);
    std::string_view name = record.substr(1, std::min<size_t>(static_cast<uint8_t>(record[0]), 12));
    const int32_t offset = Offset(record);
    if (HasJob(name)) {
      ++described;
    } else {
      if (keptAt >= kept.size()) abort();
      std::string_view old = std::string_view(kept).substr(keptAt, 194);
      keptAt += 194;
      if (record.substr(0, 170) != old.substr(0, 170) || record.substr(174) != old.substr(174)) abort();
      // No text: a negative offset stays, an empty text becomes -1.
      if (offset < 0 && Offset(old) >= 0 && offset != -1) abort();
      if (offset < 0 && Offset(old) < 0 && offset != Offset(old)) abort();
    }
    if (offset < 0) continue;
    if (static_cast<size_t>(offset) >= newTxt.size() || newTxt[offset] == '\0') abort();
    if (newTxt.find('\0', static_cast<size_t>(offset)) == std::string::npos) abort();
  }
  if (described != 2) abort();
  if (!newTxt.empty() && newTxt.back() != '\0') abort();
  return 0;
}
