/*
 * Turns file records into fixed-width text lines and back, and reads or writes a whole file of
 * them. Lines are judged one by one, so a damaged line costs only itself. Reading reports no
 * failure: the caller just gets fewer records or none. Writing goes to a temporary path and is
 * committed only after each write and the close have succeeded.
 */
#include "update/files/state_file.h"

#include <cstdio>

#include "common/buffered_file.h"
#include "common/errors.h"
#include "common/output_file.h"

namespace tx {
namespace {

constexpr int32_t kStateBuffer = 4096;
// One wider than the longest name the parser takes, so a space stands between such a name and the
// digits.
constexpr size_t kNameWidth = 13;
constexpr size_t kMaxName = 12;

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Reads exactly `digits` hexadecimal characters and moves `at` past them only on success. `at`
// must not lie beyond the end of the line, because the subtraction is unsigned. "1F" gives 1 * 16
// + 15 = 31; eight digits just fill the 32 bits.
bool TakeHex(std::string_view line, size_t& at, size_t digits, uint32_t& value) {
  if (line.size() - at < digits) return false;
  value = 0;
  for (size_t i = 0; i < digits; ++i) {
    int v = HexValue(line[at + i]);
    if (v < 0) return false;
    value = value << 4 | static_cast<uint32_t>(v);
  }
  at += digits;
  return true;
}

}  // namespace

bool ParseStateLine(std::string_view line, NodelistFile& file) {
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
  if (line.empty()) return false;
  size_t space = line.find(' ');
  if (space == std::string_view::npos || space == 0 || space > kMaxName) return false;
  size_t at = space;
  while (at < line.size() && line[at] == ' ') ++at;
  uint32_t time = 0, key = 0, archiver = 0;
  if (!TakeHex(line, at, 8, time) || !TakeHex(line, at, 8, key) || !TakeHex(line, at, 2, archiver)) return false;
  // Anything after the last digit makes the line invalid.
  if (at != line.size()) return false;
  // The caller's record is touched only once all checks have passed.
  file = NodelistFile{};
  file.FileName = std::string(line.substr(0, space));
  file.FileTime = time;
  file.DateKey = static_cast<int32_t>(key);
  file.Archiver = static_cast<uint8_t>(archiver);
  return true;
}

std::string StateLine(const NodelistFile& file) {
  std::string name = file.FileName.substr(0, kNameWidth);
  name.resize(kNameWidth, ' ');
  // 8 + 8 + 2 digits and the closing zero need 19 characters.
  char hex[24];
  std::snprintf(hex, sizeof hex, "%08X%08X%02X", file.FileTime, static_cast<uint32_t>(file.DateKey),
                static_cast<unsigned>(file.Archiver));
  return name + hex + "\r\n";
}

void ReadState(std::string_view path, std::string_view identification, FileList& known) {
  ScopedErrorHandler silent(SilentReporter);
  BufferedFile in;
  if (in.Open(path, kModeReadLines, kStateBuffer) != 0) return;
  if (in.Read(0) != 0 || in.AtEnd) return;
  std::string_view first(reinterpret_cast<const char*>(in.Data), static_cast<size_t>(in.Length));
  // A first line shorter than the identification compares unequal as well.
  if (first.substr(0, identification.size()) != identification) return;
  for (;;) {
    // A line too long for the buffer is an error of its own: skip the rest.
    if (in.Read(0) != 0 || in.AtEnd) break;
    NodelistFile file;
    // The empty closing line fails the parse and so adds nothing.
    if (ParseStateLine(std::string_view(reinterpret_cast<const char*>(in.Data), static_cast<size_t>(in.Length)), file))
      known.Append(new FileNode(file));
  }
  in.Close(true);
}

int WriteState(std::string_view path, std::string_view identification, const FileList& files) {
  ScopedErrorHandler silent(SilentReporter);
  OutputFile output;
  int rc = output.Create(path);
  if (rc != 0) return rc;
  BufferedFile out;
  rc = out.Open(output.TempPath(), kModeWriteInPlace, kStateBuffer);
  std::string text = std::string(identification) + "\r\n";
  if (rc == 0) rc = out.Write(text.data(), static_cast<int32_t>(text.size()));
  for (FileNode* node = files.Newest(); node && rc == 0; node = node->NextFile()) {
    std::string line = StateLine(node->File);
    rc = out.Write(line.data(), static_cast<int32_t>(line.size()));
  }
  if (rc == 0) rc = out.Write("\r\n", 2);
  // Closed even after a failed write, and before the commit; the earlier error is the one
  // returned.
  int closed = out.Close(true);
  if (rc == 0) rc = closed;
  if (rc == 0) rc = output.Commit();
  return rc;
}

}  // namespace tx
