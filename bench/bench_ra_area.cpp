// A Remote Access file area of many files, and its update by the jobs of a
// nodelist week, for timing the rewrite against a plain copy of its files.
//
//   bench_ra_area generate DIR FILES   a Remote Access 2.50 tree under DIR:
//       RA/CONFIG.RA, RA/FILES.RA, one area of FILES records in RA/FDB with
//       long descriptions and keywords, and the files of the jobs in FILES/
//   bench_ra_area update DIR           the update of that area by a removal
//       pattern, two replaced and two new files (DIR is drive C:)
#include <sys/stat.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "common/errors.h"
#include "common/textout.h"
#include "config/configuration.h"
#include "fileareas/jobs/desc_jobs.h"
#include "fileareas/ra/ra_file_base.h"
#include "platform/paths.h"
#include "platform/system.h"
#include "runcontrol/run_context.h"
#include "runcontrol/runstate.h"
#include "runcontrol/status_screen.h"

namespace {

// Stores a length byte and then the text, with no terminator. The caller must see to it that the
// text fits its field, as no length is checked here. The 12 characters of "NODELIST.Z16" put at 0
// fill bytes 0 to 12 and end just before the number at 13.
void PutString(std::string& b, size_t at, std::string_view text) {
  b[at] = static_cast<char>(text.size());
  std::memcpy(&b[at + 1], text.data(), text.size());
}
// Low byte first whatever the host's byte order: 1000 becomes E8 03 00 00.
void PutU32(std::string& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>(v >> (8 * i));
}

bool WriteWhole(const std::string& path, const std::string& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // fclose comes first in the expression so that the file is closed after a short write too, and a
  // failed last flush counts as an error.
  return std::fclose(f) == 0 && ok;
}

const char* const kWords[] = {"NODELIST", "FIDONET", "POINTLIST", "NODEDIFF", "ZONE", "REGION", "NET",
                              "ECHOMAIL", "NETMAIL", "SYSOP", "ARCHIVE", "UTILITY", "DOOR", "GAME"};

// A description of 60 to 420 characters, made of words.
std::string Description(uint32_t n) {
  std::string text = "File " + std::to_string(n) + ":";
  // The product wraps at 32 bits and scatters neighbouring numbers over targets of 60 to 419. The
  // same n gives the same text, so a tree can be made again with equal descriptions.
  const size_t length = 60 + (n * 2654435761u >> 7) % 360;
  // Words are added whole, so the text may pass its target by a few characters. The index comes
  // from the upper half of w, since the low bits of such a generator repeat quickly.
  for (uint32_t w = n; text.size() < length; w = w * 1103515245u + 12345u)
    text += std::string(" ") + kWords[(w >> 16) % (sizeof kWords / sizeof *kWords)];
  return text;
}

uint32_t Crc(std::string_view keyword) { return tx::KeywordCrc(keyword); }

int Generate(const std::string& dir, long files) {
  // Parents stand before their subdirectories, as mkdir makes one level only. Its result is
  // ignored: a directory may exist already, and a missing one makes the writes below fail.
  for (const char* d : {"/RA", "/RA/FDB", "/RA/FDB/HDR", "/RA/FDB/IDX", "/RA/FDB/TXT", "/FILES"})
    mkdir((dir + d).c_str(), 0755);
  std::string config(6331, '\0');
  config[0] = 0x50;
  config[1] = 0x02;
  PutString(config, 1056, "C:\\RA\\");
  PutString(config, 3089, "C:\\RA\\FDB\\");
  std::string area(168, '\0');
  area[0] = 1;
  PutString(area, 4, "Nodelists and more");
  PutString(area, 46, "C:\\FILES\\");

  std::string hdr, txt, idx;
  hdr.reserve(static_cast<size_t>(files) * 194);
  idx.reserve(static_cast<size_t>(files) * 41);
  const uint32_t date = plat::NowPacked();
  for (long i = 0; i < files; ++i) {
    // Among the files, the week's nodelist archives that the jobs name.
    std::string name;
    // With 1000 files these are records 250, 500 and 501. It takes at least three files for all
    // three names to appear, because the first matching branch wins.
    if (i == files / 4) name = "NODELIST.Z16";
    else if (i == files / 2) name = "NODELIST.Z23";
    else if (i == files / 2 + 1) name = "NODEDIFF.Z23";
    else {
      char buffer[32];
      std::snprintf(buffer, sizeof buffer, "F%07ld.ZIP", i);
      name = buffer;
    }
    // A new zeroed record for each file, so fields not set here are zero and nothing is left from
    // the file before.
    std::string record(194, '\0');
    PutString(record, 0, name);
    PutU32(record, 13, static_cast<uint32_t>(1000 + i));
    PutString(record, 21, "Some Sysop");
    PutU32(record, 57, date);
    PutU32(record, 61, date);
    PutU32(record, 65, date);
    std::string index(41, '\0');
    // The length byte and up to 12 characters of the name, so that header and index agree.
    std::memcpy(&index[0], &record[0], 13);
    PutU32(index, 13, date);
    for (int k = 0; k < 3; ++k) {
      // Steps of 5 through 14 words give three different keywords: file 0 gets words 0, 5 and 10.
      // The header holds their text, the index their CRCs.
      const char* word = kWords[(static_cast<uint32_t>(i) + k * 5) % (sizeof kWords / sizeof *kWords)];
      PutString(record, 88 + 16 * k, word);
      PutU32(index, 17 + 4 * k, Crc(word));
    }
    // Taken before the text is appended, so it points at the description's first character; the
    // zero byte pushed after it ends the text.
    const int32_t offset = static_cast<int32_t>(txt.size());
    txt += Description(static_cast<uint32_t>(i));
    txt.push_back('\0');
    PutU32(record, 170, static_cast<uint32_t>(offset));
    PutU32(index, 37, static_cast<uint32_t>(offset));
    hdr += record;
    idx += index;
  }
  bool ok = WriteWhole(dir + "/RA/CONFIG.RA", config) && WriteWhole(dir + "/RA/FILES.RA", area) &&
            WriteWhole(dir + "/RA/FDB/HDR/FDB1.HDR", hdr) && WriteWhole(dir + "/RA/FDB/TXT/FDB1.TXT", txt) &&
            WriteWhole(dir + "/RA/FDB/IDX/FDB1.IDX", idx);
  // The Z30 pair has files here but no records in the area, which makes it new to the update; the
  // Z23 pair has both.
  for (const char* file : {"NODELIST.Z23", "NODEDIFF.Z23", "NODELIST.Z30", "NODEDIFF.Z30"})
    ok = ok && WriteWhole(dir + "/FILES/" + file, std::string(64 * 1024, 'n'));
  if (!ok) {
    std::fprintf(stderr, "cannot write the tree under %s\n", dir.c_str());
    return 1;
  }
  std::printf("%ld records, %zu bytes of text\n", files, txt.size());
  return 0;
}

class Console : public tx::TextSink {
 public:
  // Goes to stderr, which leaves stdout to the result line of the update.
  void Write(std::string_view text) override { std::fwrite(text.data(), 1, text.size(), stderr); }
};

int Update(const std::string& dir) {
  setenv("TARNIX_DRIVE_C", dir.c_str(), 1);
  setenv("RA", "C:\\RA", 1);
  // Must follow the setenv of the drive and precede the use of any C: path, or C: would not mean
  // dir.
  plat::ReloadDriveTable();
  Console console;
  tx::SetOutput(&console);
  tx::Configuration cfg;
  cfg.DescOptionsAll = tx::kDescRaFileBase;
  tx::RunState run;
  tx::StatusScreen screen(run);
  tx::RunContext ctx(cfg, run, console, screen);
  tx::DescJobs jobs;
  // The job without a description is the removal; its pattern covers the generated NODELIST.Z16.
  jobs.Add("+\\NODELIST.Z1?", std::nullopt, tx::kDescRaFileBase, 0);
  for (const char* file : {"NODELIST.Z23", "NODEDIFF.Z23", "NODELIST.Z30", "NODEDIFF.Z30"})
    jobs.Add(std::string("C:\\FILES\\") + file, std::string("FidoNet list for the week of ") + file,
             tx::kDescRaFileBase, 0);
  // Only the update itself is timed, not the setup or the building of the jobs.
  const auto start = std::chrono::steady_clock::now();
  const int rc = tx::UpdateRaFileBase(ctx, jobs);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("update: %.3f s, first error %d, %u errors, %u warnings, status %d\n", seconds, rc, run.ErrorCount,
              run.WarningCount, run.RaStatus);
  // Warnings are printed but do not fail the run.
  return rc != 0 || run.ErrorCount != 0 || run.RaStatus != 1 ? 1 : 0;
}

}  // namespace

// The count is tested before argv[1] is read. Wrong arguments end with 2, a failed command with 1.
int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "generate") return Generate(argv[2], std::atol(argv[3]));
  if (argc == 3 && std::string(argv[1]) == "update") return Update(argv[2]);
  std::fprintf(stderr, "usage: %s generate DIR FILES | update DIR\n", argv[0]);
  return 2;
}
