// The FILES.BBS update on a large board list, for a script that times it
// against a plain copy of the same file.
//
//   bench_files_bbs generate DIR LINES   writes DIR/FILES.BBS: LINES lines of
//                                        board descriptions, some with
//                                        continuation lines, among them the
//                                        files the update's jobs name
//   bench_files_bbs update DIR           updates DIR/FILES.BBS with a removal
//                                        pattern, two replaced and two new
//                                        files
//
// Nothing is printed but errors.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "config/configuration.h"
#include "fileareas/jobs/desc_jobs.h"
#include "fileareas/lists/file_lists.h"
#include "platform/paths.h"
#include "runcontrol/run_context.h"
#include "runcontrol/runstate.h"
#include "runcontrol/status_screen.h"

namespace {

// The drive the benchmark's directory is mapped to.
constexpr char kDrive[] = "B:\\";

class ErrorSink : public tx::TextSink {
 public:
  void Write(std::string_view text) override {
    if (!text.empty() && text[0] == '1') std::fwrite(text.data() + 1, 1, text.size() - 1, stderr);
  }
};

uint32_t Next(uint32_t& state) {
  state ^= state << 13;
  state ^= state >> 17;
  state ^= state << 5;
  return state;
}

const std::vector<std::string_view> kWords = {
    "utility", "archive", "viewer",  "editor",   "for",    "DOS",     "OS/2",    "the",     "with",
    "BBS",     "door",    "game",    "FidoNet",  "mailer", "tosser",  "version", "update",  "fast",
    "small",   "text",    "files",   "nodelist", "points", "network", "setup",   "manager", "shareware"};
const std::vector<std::string_view> kExtensions = {"ZIP", "ARJ", "LZH", "RAR", "TXT", "EXE"};

std::string Words(uint32_t& state, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) {
    if (i) text += ' ';
    text += kWords[Next(state) % kWords.size()];
  }
  return text;
}

std::string Padded(std::string name) {
  name.resize(name.size() < 13 ? 13 : name.size() + 1, ' ');
  return name;
}

int Generate(const std::string& dir, long lines) {
  // The names the update's jobs find, spread over the list.
  const std::vector<std::string> named = {"NODELIST.Z16", "NODEDIFF.A16", "NODELIST.Z09", "NODEDIFF.A09"};
  std::string out;
  uint32_t state = 0x2545F491u;
  long written = 0;
  long nextNamed = 0;
  while (written < lines) {
    std::string name;
    if (nextNamed < static_cast<long>(named.size()) && written >= lines * nextNamed / static_cast<long>(named.size())) {
      name = named[static_cast<size_t>(nextNamed++)];
    } else {
      char base[16];
      std::snprintf(base, sizeof base, "F%07u", static_cast<unsigned>(Next(state) % 10000000u));
      name = std::string(base) + "." + std::string(kExtensions[Next(state) % kExtensions.size()]);
    }
    out += Padded(name) + Words(state, 4 + static_cast<int>(Next(state) % 8)) + "\r\n";
    ++written;
    // Every fifth file has a line or two more.
    if (Next(state) % 5 == 0) {
      for (uint32_t n = 1 + Next(state) % 2; n > 0 && written < lines; --n, ++written)
        out += (Next(state) % 2 ? " | " : "+") + Words(state, 5 + static_cast<int>(Next(state) % 6)) + "\r\n";
    }
  }
  FILE* f = std::fopen((dir + "/FILES.BBS").c_str(), "wb");
  if (!f) {
    std::perror(dir.c_str());
    return 1;
  }
  bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
  ok = std::fclose(f) == 0 && ok;
  if (!ok) std::fprintf(stderr, "%s/FILES.BBS: write failed\n", dir.c_str());
  return ok ? 0 : 1;
}

int Update(const std::string& dir) {
  setenv("TARNIX_DRIVE_B", std::filesystem::absolute(dir).c_str(), 1);
  plat::ReloadDriveTable();
  tx::Configuration cfg;
  cfg.DescOptionsAll = tx::kDescFilesBbs;
  tx::RunState run;
  ErrorSink sink;
  tx::StatusScreen screen(run);
  tx::RunContext ctx(cfg, run, sink, screen);
  tx::DescJobs jobs;
  const std::string path = kDrive;
  jobs.Add("+\\NODEDIFF.A??", std::nullopt, tx::kDescFilesBbs, 0);
  jobs.Add(path + "NODELIST.Z16", std::string("FidoNet nodelist for day 016 (ZIP), kept as the old one"),
           tx::kDescFilesBbs, 0);
  jobs.Add(path + "NODELIST.Z09", std::string("FidoNet nodelist for day 009 (ZIP), kept as the old one"),
           tx::kDescFilesBbs, 0);
  jobs.Add(path + "NODELIST.Z23", std::string("FidoNet nodelist for day 023 (ZIP)"), tx::kDescFilesBbs, 0);
  jobs.Add(path + "NODEDIFF.Z23", std::string("FidoNet editfile for day 023 (ZIP)"), tx::kDescFilesBbs, 0);
  int first = tx::UpdateFilesBbs(ctx, jobs);
  return first != 0 || run.ErrorCount != 0 ? 1 : 0;
}

int Usage() {
  std::fprintf(stderr, "usage: bench_files_bbs generate DIR LINES | update DIR\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return Usage();
  const std::string command = argv[1];
  if (command == "generate" && argc == 4) {
    char* end = nullptr;
    long lines = std::strtol(argv[3], &end, 10);
    if (!end || *end || lines < 0) return Usage();
    return Generate(argv[2], lines);
  }
  if (command == "update" && argc == 3) return Update(argv[2]);
  return Usage();
}
