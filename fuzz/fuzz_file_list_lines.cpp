// FILES.BBS, DESCRIPT.ION and a magic-name file made of any bytes, updated
// with a few fixed jobs. Each result is checked against a plain model of the
// rules that splits the whole input into lines: every line that no job names
// must come out byte for byte, in its place.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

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

// Both parts are views into the input, which must outlive them. Joined in order, all texts and
// ends give the input back; an empty end occurs on the last line alone.
struct Line {
  std::string_view text;
  std::string_view end;
};

std::vector<Line> SplitLines(std::string_view all) {
  std::vector<Line> lines;
  size_t at = 0;
  while (at < all.size()) {
    size_t stop = all.find_first_of("\r\n", at);
    if (stop == std::string_view::npos) {
      lines.push_back({all.substr(at), {}});
      break;
    }
    // CR LF is one end, a single CR or LF is one too: "a\r\r\nb" gives "a", an empty line and "b".
    size_t endLength = all[stop] == '\r' && stop + 1 < all.size() && all[stop + 1] == '\n' ? 2 : 1;
    lines.push_back({all.substr(at, stop - at), all.substr(stop, endLength)});
    at = stop + endLength;
  }
  return lines;
}

bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // Folds ASCII letters whatever the locale; bytes from 0x80 up must be equal as they are.
    auto up = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
    if (up(a[i]) != up(b[i])) return false;
  }
  return true;
}

// The jobs: NODELIST.Z16 moved away, NODELIST.Z23 new, every NODEDIFF.???
// gone, the magic name NODELIST on the new archive.
constexpr char kNewText[] = "FidoNet nodelist for day 023 (ZIP)";
constexpr char kMagicPath[] = "C:\\BBS\\NODELIST.Z23";

// The models below have the outcome of these four jobs written into them, so a job changed here
// needs the same change in Pattern and in each model it touches.
tx::DescJobs MakeJobs() {
  tx::DescJobs jobs;
  const uint16_t all = tx::kDescMagic | tx::kDescFilesBbs | tx::kDescDescriptIon;
  jobs.Add("C:\\BBS\\NODELIST.Z16", std::nullopt, all, 0);
  jobs.Add("C:\\BBS\\NODELIST.Z23", std::string(kNewText), all, 0);
  jobs.Add("+\\NODEDIFF.???", std::nullopt, all, 0);
  jobs.Add("=\\NODELIST", std::string(kMagicPath), all, 0);
  return jobs;
}

// Each question mark stands for exactly one character: 9 + 3 = 12, so NODEDIFF.Z23 matches and
// NODEDIFF.12 does not.
bool Pattern(std::string_view word) { return word.size() == 12 && EqualNoCase(word.substr(0, 9), "NODEDIFF."); }

// A blank alone ends the word, a tab does not; without a blank the whole line is the word.
std::string_view FirstWord(std::string_view text) { return text.substr(0, text.find(' ')); }
bool IsName(std::string_view word) { return !word.empty() && word.size() <= 12; }

// The lines of the input without a last line of nothing but end-of-file
// characters and no line end (that fits the updater's look at a line),
// which `mark` receives: new lines go before it.
std::vector<Line> LinesBeforeMark(std::string_view input, std::string& mark) {
  std::vector<Line> lines = SplitLines(input);
  if (!lines.empty()) {
    const Line& last = lines.back();
    // After "A\r\n" a final 0x1A is the mark, but 256 of them or more are an ordinary line, and
    // new text goes behind them.
    if (last.end.empty() && !last.text.empty() && last.text.size() < 256 &&
        last.text.find_first_not_of('\x1A') == std::string_view::npos) {
      mark = last.text;
      lines.pop_back();
    }
  }
  return lines;
}

void Append(std::string& out, std::string_view line) {
  // A last line without an end gets one before the new line, so "ABC" does not run into it; an
  // empty file gets no blank line at its top.
  if (!out.empty() && out.back() != '\r' && out.back() != '\n') out += "\r\n";
  out += line;
}

std::string FilesBbsModel(std::string_view input) {
  std::string out;
  bool dropping = false;
  std::string mark;
  for (const Line& l : LinesBeforeMark(input, mark)) {
    bool cont = !l.text.empty() && (l.text[0] == ' ' || l.text[0] == '+');
    // Lines that begin with a blank or a plus belong to the entry above and go with it. Any other
    // line, even an empty one, ends the dropping.
    if (dropping && cont) continue;
    dropping = false;
    std::string_view word = FirstWord(l.text);
    if (!l.text.empty() && !cont && IsName(word) &&
        (Pattern(word) || EqualNoCase(word, "NODELIST.Z16") || EqualNoCase(word, "NODELIST.Z23"))) {
      dropping = true;
      continue;
    }
    out.append(l.text).append(l.end);
  }
  // An old NODELIST.Z23 entry was dropped above, so the new one goes to the end, not to the old
  // place.
  Append(out, std::string("NODELIST.Z23 ") + kNewText + "\r\n");
  return out + mark;
}

std::string DescriptIonModel(std::string_view input) {
  std::string out;
  const std::string newLine = std::string("NODELIST.Z23 ") + kNewText + "\r\n";
  bool written = false;
  std::string mark;
  for (const Line& l : LinesBeforeMark(input, mark)) {
    std::string_view word = FirstWord(l.text);
    if (!l.text.empty() && l.text[0] != ' ' && IsName(word)) {
      if (Pattern(word) || EqualNoCase(word, "NODELIST.Z16")) continue;
      if (EqualNoCase(word, "NODELIST.Z23")) {
        // Here the new line takes the place of the first old one, with CR LF whatever end that
        // had; further ones are dropped. If there was none, it is appended after the loop.
        if (!written) Append(out, newLine);
        written = true;
        continue;
      }
    }
    out.append(l.text).append(l.end);
  }
  if (!written) Append(out, newLine);
  return out + mark;
}

std::string MagicModel(std::string_view input, bool at) {
  std::string out;
  // The name is padded to 12 characters and a blank follows: 8 letters and 5 blanks.
  const std::string newLine = std::string(at ? "@" : "") + "NODELIST     " + kMagicPath + "\r\n";
  bool written = false;
  std::string mark;
  for (const Line& l : LinesBeforeMark(input, mark)) {
    if (!l.text.empty() && l.text[0] != ' ') {
      size_t start = l.text.find_first_not_of('@');
      // For a line of nothing but "@" the rest is empty and has no blank, so the sum of start and
      // space below is not evaluated with npos. A name with no blank after it is not recognized
      // either, and its line stays.
      std::string_view rest = start == std::string_view::npos ? std::string_view() : l.text.substr(start);
      size_t space = rest.find(' ');
      std::string_view word = rest.substr(0, space);
      // The updater looks for the name in the first 256 bytes of a line.
      const bool inHead = space != std::string_view::npos && start + space < 256;
      if (inHead && IsName(word)) {
        if (Pattern(word)) continue;
        if (EqualNoCase(word, "NODELIST")) {
          if (!written) Append(out, newLine);
          written = true;
          continue;
        }
      }
    }
    out.append(l.text).append(l.end);
  }
  if (!written) Append(out, newLine);
  return out + mark;
}

// The file is read in binary mode, so that line ends are compared as written. A file that is gone
// after the update fails as well.
void Check(const std::string& name, const std::string& expected) {
  std::string got;
  FILE* f = fopen((dir + "/BBS/" + name).c_str(), "rb");
  if (!f) abort();
  char piece[4096];
  size_t n;
  while ((n = fread(piece, 1, sizeof piece, f)) > 0) got.append(piece, n);
  fclose(f);
  if (got != expected) abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  dir = fuzzsupport::MapDriveToScratch("fuzz_file_list_lines");
  // C:\BBS in the job paths is this directory; it must exist before the first input is written
  // into it.
  std::filesystem::create_directories(dir + "/BBS");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  // The first byte is also part of the file: a text that begins with "A" (0x41) sets the flag, one
  // with "N" (0x4E) does not. The magic table and the model must get the same value.
  const bool at = size > 0 && (data[0] & 1);
  // Written anew for each input, as the updaters change the files in place.
  for (const char* name : {"FILES.BBS", "DESCRIPT.ION", "MAGIC.TXT"})
    fuzzsupport::WriteHostFile(dir + "/BBS/" + name, data, size);
  try {
    tx::Configuration cfg;
    cfg.DescOptionsAll = tx::kDescMagic | tx::kDescFilesBbs | tx::kDescDescriptIon;
    cfg.MagicTable.push_back(tx::MagicEntry{"C:\\BBS\\MAGIC.TXT", static_cast<uint16_t>(at ? 1 : 0)});
    tx::RunState run;
    NullSink sink;
    tx::StatusScreen screen(run);
    tx::RunContext ctx(cfg, run, sink, screen);
    tx::DescJobs jobs = MakeJobs();
    if (tx::UpdateMagicFiles(ctx, jobs) != 0) abort();
    if (tx::UpdateDescriptIon(ctx, jobs) != 0) abort();
    if (tx::UpdateFilesBbs(ctx, jobs) != 0) abort();
    // Catches an error that was counted although the updater returned 0.
    if (run.ErrorCount != 0) abort();
  } catch (const tx::ProgramExit&) {
    // With these fixed jobs no content of the lists may end the program, so an exit is a failure
    // here.
    abort();
  }
  Check("FILES.BBS", FilesBbsModel(input));
  Check("DESCRIPT.ION", DescriptIonModel(input));
  Check("MAGIC.TXT", MagicModel(input, at));
  return 0;
}
