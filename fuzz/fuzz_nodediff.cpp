// The nodediff engine against a reference applier written from the format
// alone: the input is split into an old list and a nodediff (the first two
// bytes give the split point); the engine's new list, its "runs past an end"
// bit and its header and CRC bits must be what the reference says.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "common/errors.h"
#include "common/exitproc.h"
#include "fuzz/fuzz_support.h"
#include "nodelist/nlheader.h"
#include "update/diff/build_updated_list.h"

namespace {

std::string dir;

// The file as a reader sees it: end-of-file characters that end it are not
// there (the inputs fit one block of the reader).
std::string WithoutTrailingEof(std::string text) {
  while (!text.empty() && text.back() == '\x1A') text.pop_back();
  return text;
}

// Lines as they are carried: each ends after its CR and the LF that may
// follow it, or after an LF alone; the last one may have no line end.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < text.size()) {
    size_t cut = text.find_first_of("\r\n", at);
    size_t end = cut == std::string::npos ? text.size() : cut + 1;
    if (cut != std::string::npos && text[cut] == '\r' && end < text.size() && text[end] == '\n') ++end;
    lines.push_back(text.substr(at, end - at));
    at = end;
  }
  return lines;
}

bool Command(const std::string& line, char& letter, uint32_t& count) {
  if (line.size() < 3) return false;
  letter = line[0];
  if (letter != 'A' && letter != 'C' && letter != 'D') return false;
  size_t i = 1;
  uint32_t value = 0;
  while (i < line.size() && line[i] >= '0' && line[i] <= '9') {
    value = value * 10 + static_cast<uint32_t>(line[i] - '0');
    if (value > 0xFFFF) return false;
    ++i;
  }
  if (i == 1 || i >= line.size() || line[i] != '\r') return false;
  count = value;
  return true;
}

struct Reference {
  std::string out;
  bool runsPast = false;
};

Reference Apply(const std::string& list, const std::string& diff) {
  Reference r;
  const std::vector<std::string> old = Lines(list), commands = Lines(diff);
  size_t o = 0, d = 1;
  while (d < commands.size() && !r.runsPast) {
    char letter = 0;
    uint32_t count = 0;
    if (!Command(commands[d++], letter, count)) continue;
    for (uint32_t n = 0; n < count && !r.runsPast; ++n) {
      if (letter == 'A') {
        if (d >= commands.size()) {
          r.runsPast = true;
          break;
        }
        r.out += commands[d++];
      } else {
        if (o >= old.size()) {
          r.runsPast = true;
          break;
        }
        if (letter == 'C') r.out += old[o];
        ++o;
      }
    }
  }
  r.out += '\x1A';
  return r;
}

std::string ReadHost(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

tx::NodelistHeader HeaderOf(const std::string& text) {
  return tx::ParseHeaderBlock(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  dir = fuzzsupport::MapDriveToScratch("fuzz_nodediff");
  tx::SetFileErrorHandler(tx::SilentReporter);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2 || size > 60000) return 0;
  const size_t split = (static_cast<size_t>(data[0]) << 8 | data[1]) % (size - 1);
  const std::string input(reinterpret_cast<const char*>(data) + 2, size - 2);
  const std::string list = input.substr(0, split), diff = input.substr(split);
  fuzzsupport::WriteHostFile(dir + "/NODELIST.016", reinterpret_cast<const uint8_t*>(list.data()), list.size());
  fuzzsupport::WriteHostFile(dir + "/NODEDIFF.023", reinterpret_cast<const uint8_t*>(diff.data()), diff.size());
  try {
    tx::DiffOutcome got = tx::BuildUpdatedList("C:\\NODELIST.016", "C:\\NODEDIFF.023", "C:\\");
    const Reference want = Apply(WithoutTrailingEof(list), WithoutTrailingEof(diff));
    if ((got.Code & tx::kDiffIoMask) != 0) abort();  // a file system in memory does not fail
    if (((got.Code & tx::kDiffRunsPast) != 0) != want.runsPast) abort();
    if (ReadHost(dir + "/NODELIST.023") != want.out) {
      if (getenv("FUZZ_DEBUG"))
        fprintf(stderr, "engine:\n%s\nreference:\n%s\n", ReadHost(dir + "/NODELIST.023").c_str(), want.out.c_str());
      abort();
    }
    const tx::NodelistHeader o = HeaderOf(WithoutTrailingEof(list));
    const tx::NodelistHeader d = HeaderOf(WithoutTrailingEof(diff));
    const tx::NodelistHeader n = HeaderOf(WithoutTrailingEof(want.out));
    const bool mismatch = o.DateKey != d.DateKey || o.StatedCrc != d.StatedCrc || o.HeaderCrc != d.HeaderCrc;
    if (((got.Code & tx::kDiffHeaderMismatch) != 0) != mismatch) abort();
    if (((got.Code & tx::kDiffOldCrcFails) != 0) != (o.StatedCrc != 0 && o.StatedCrc != o.RunningCrc)) abort();
    if (((got.Code & tx::kDiffNewCrcFails) != 0) != (n.StatedCrc != 0 && n.StatedCrc != n.RunningCrc)) abort();
  } catch (const tx::ProgramExit&) {
    abort();
  }
  return 0;
}
