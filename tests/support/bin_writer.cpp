/*
 * Builds a TARNIX.BIN image in memory and writes it under a host directory. BuildBinImage first
 * lays down a fixed-size header of zeros and patches fields into it at absolute offsets. It then
 * appends the variable parts at the end of the image and goes back to store the size and offset of
 * a part in the header's table. The order of the appends therefore fixes the layout, while header
 * fields can be patched at any time.
 */
#include "tests/support/bin_writer.h"

#include <cctype>
#include <cstring>
#include <stdexcept>

#include "tests/support/scratch.h"

namespace txtest {
namespace {

// A byte buffer that grows on demand: a write past the end extends it with zeros, and one inside
// it overwrites. Fill and Append work at the current end, so a caller must take Size() before them
// to learn where the new part starts.
class Image {
 public:
  void Put(size_t offset, const void* data, size_t n) {
    if (bytes_.size() < offset + n) bytes_.resize(offset + n, 0);
    std::memcpy(bytes_.data() + offset, data, n);
  }
  void U8(size_t offset, uint8_t v) { Put(offset, &v, 1); }
  void U16(size_t offset, uint16_t v) {
    // Low byte first whatever the host's byte order: 9600 (0x2580) is stored as 80 25.
    uint8_t b[2] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)};
    Put(offset, b, 2);
  }
  void I32(size_t offset, int32_t v) {
    uint32_t u = static_cast<uint32_t>(v);
    uint8_t b[4] = {static_cast<uint8_t>(u), static_cast<uint8_t>(u >> 8), static_cast<uint8_t>(u >> 16),
                    static_cast<uint8_t>(u >> 24)};
    Put(offset, b, 4);
  }
  // char[n]: at most n-1 characters, zero padded.
  void Text(size_t offset, const std::string& s, size_t n) {
    std::string t = s.substr(0, n - 1);
    t.resize(n, '\0');
    Put(offset, t.data(), n);
  }
  void Append(const std::vector<uint8_t>& data) { Put(bytes_.size(), data.data(), data.size()); }
  void Fill(size_t n, uint8_t v) { bytes_.resize(bytes_.size() + n, v); }
  size_t Size() const { return bytes_.size(); }
  std::string Str() const { return std::string(bytes_.begin(), bytes_.end()); }

 private:
  std::vector<uint8_t> bytes_;
};

// Offsets from the path block at 7746, in slots of 80 bytes. The gaps, such as 320 to 479, have no
// keyword and stay zero.
const std::map<std::string, int> kPathOffsets = {
    {"LSTPATH", 0},    {"INBOUND", 80},   {"TMPPATH", 160},  {"V7PATH", 240},  {"SEMPATH", 480},
    {"TERPATH", 560},  {"BBSPATH", 640},  {"INBOUND2", 720}, {"OLDPATH", 880}, {"POPPATH", 960},
    {"LOGFILE", 1040},
};

const std::map<std::string, int> kSwitchOffsets = {
    {"QUITNOFIND", 0},   {"ADDINTERNET", 4}, {"MAILERTYPE", 6},  {"POINTS24HOST", 8}, {"POINTSDKHOST", 10},
    {"STRIPDASH", 12},   {"CLEARPOINTS", 14}, {"USEROUTING", 16}, {"FIDOUSER", 18},     {"SYSOPNDX", 20},
    {"OLDGOLDED", 22},   {"SWEPULSE", 24},    {"MAXBAUD", 26},
};

constexpr char kAlphabet[] = " EANROSTILCHBDMUGPKYWFVJXZQ-'0123456789";

void Definition(Image& img, size_t at, const TestDefinition& d) {
  // The record is added as zeros first, so the fields not set below read as zero. The caller's
  // offset must be the image size before this call.
  img.Fill(611, 0);
  img.Text(at + 0, d.DefName, 32);
  img.Text(at + 32, d.ListName, 13);
  img.Text(at + 92, d.OwnLstPath, 80);
  img.Text(at + 172, d.OwnBbsPath, 80);
  img.U16(at + 572, d.Options);
  img.U16(at + 574, d.ListKind);
  img.U16(at + 578, d.UpdateFlags);
  img.U16(at + 584, d.Zone);
}

}  // namespace

std::string BuildBinImage(const TestBin& bin) {
  Image img;
  img.Fill(10703, 0);
  img.Text(0, bin.Magic, 7);
  img.U8(7, 0);
  img.U8(8, bin.Version);
  img.U8(9, bin.Platform);

  uint16_t optionsAll = 0;
  // The header holds the union of the option bits: definitions with 0x81 and 0x02 give 0x83, and
  // no definitions give 0.
  for (const auto& d : bin.Definitions) optionsAll |= d.Options;
  img.U16(66, optionsAll);

  img.U16(7742, 14);
  img.U16(7744, 6);
  for (const auto& [name, value] : bin.Paths) {
    auto it = kPathOffsets.find(name);
    // A misspelt keyword throws, so a test cannot run with a path silently left out.
    if (it == kPathOffsets.end()) throw std::invalid_argument("unknown path " + name);
    img.Text(7746 + it->second, value, 80);
  }
  img.U16(7746 + 1120, bin.LogType);
  img.U16(7746 + 1122, bin.LogLevel);
  img.U16(8870 + 40, bin.Country);
  // Defaults for a test that names no switches. The loop below lets the test's own values replace
  // them, including with 0.
  std::map<std::string, uint16_t> switches = {{"USEROUTING", 1}, {"SYSOPNDX", 1}, {"MAXBAUD", 9600}};
  for (const auto& [name, value] : bin.Switches) switches[name] = value;
  for (const auto& [name, value] : switches) {
    auto it = kSwitchOffsets.find(name);
    if (it == kSwitchOffsets.end()) throw std::invalid_argument("unknown switch " + name);
    img.U16(8920 + it->second, value);
  }
  std::array<uint16_t, 256> xlat = bin.Xlat;
  if (bin.XlatAlphabet)
    for (const char* p = kAlphabet; *p; ++p) {
      // Both cases map to the upper-case letter, so 'A' and 'a' both give 65. This overrides what
      // the test put in Xlat for these characters.
      xlat[static_cast<unsigned char>(*p)] = static_cast<unsigned char>(*p);
      xlat[static_cast<unsigned char>(std::tolower(*p))] = static_cast<unsigned char>(*p);
    }
  for (int i = 0; i < 256; ++i) img.U16(8948 + 2 * i, xlat[i]);

  // The five source lists of the setup program: only their end records.
  for (int size : {16, 64, 79, 140, 35}) img.Fill(static_cast<size_t>(size), '*');

  // Pair n is at 10 + 8n, size before offset; pair 6 ends at byte 65, just before the option word
  // at 66.
  auto section = [&](int pair, size_t offset, size_t size) {
    img.I32(10 + 8 * pair, static_cast<int32_t>(size));
    img.I32(10 + 8 * pair + 4, static_cast<int32_t>(offset));
  };

  size_t at = img.Size();
  for (const auto& e : bin.Execs) {
    size_t r = img.Size();
    img.Fill(90, 0);
    img.Text(r, e.Command, 80);
    img.Text(r + 80, e.Ordinal, 6);
    img.U16(r + 86, e.Phase);
    img.U16(r + 88, e.Swap);
  }
  // The size is taken before the record of asterisks is added, so that end record is not counted.
  // Two commands give 180, with the end record right behind them.
  section(4, at, img.Size() - at);
  img.Fill(90, '*');

  at = img.Size();
  section(6, at, 0);
  img.Fill(82, '*');

  at = img.Size();
  for (const auto& d : bin.Definitions) Definition(img, img.Size(), d);
  section(5, at, img.Size() - at);
  img.Fill(611, '*');

  std::vector<uint8_t> dial = bin.DialTable;
  // An empty table is replaced by zeros of a minimum size, so its section has a real offset and a
  // size above 0.
  if (dial.empty()) dial.assign(52 + 24, 0);
  std::vector<uint8_t> modem = bin.ModemTable;
  if (modem.empty()) modem.assign(10, 0);
  std::vector<uint8_t> node = bin.NodeTable;
  if (node.empty()) node.assign(24, 0);
  at = img.Size();
  img.Append(dial);
  section(0, at, dial.size());
  at = img.Size();
  img.Append(modem);
  section(1, at, modem.size());
  at = img.Size();
  img.Append(node);
  section(2, at, node.size());
  return img.Str();
}

void WriteBin(const std::string& hostDir, const TestBin& bin) {
  WriteHostFile(hostDir + "/TARNIX.BIN", BuildBinImage(bin));
}

}  // namespace txtest
