/*
 * Builds a scratch tree with a configuration held in memory, so that tests can run the compile
 * phase in-process and read its output back. A test defines its lists, writes their files into the
 * tree and then compiles, which returns the lines logged by that run alone. Configuration, run
 * state and files stay as they are between two compiles of one test. The free functions turn a
 * packed NODEX.DAT record into plain fields and give the spelling to compare its text with.
 */
#include "tests/compile/driver_fixture.h"

#include "common/crc16.h"
#include "compile/compile_driver.h"
#include "tarnix/index_types.h"

namespace txtest {

CompileTree::CompileTree() {
  dir_.MakeDirs("NL");
  dir_.MakeDirs("TMP");
  cfg_.LstPath = "C:\\NL\\";
  cfg_.V7Path = "C:\\NL\\";
  cfg_.TmpPath = "C:\\TMP\\";
  cfg_.SysopNdx = 1;
  cfg_.MaxBaud = 9600;
  cfg_.UseRouting = 0;
  cfg_.DialTable.Index.fill(-1);
  ctx_.WorkDir = "C:\\TMP\\";
}

CompileTree::~CompileTree() = default;

// The reference points into the table's vector, so a further call may leave it dangling; change a
// definition before adding the next one.
tx::NodelistDef& CompileTree::AddList(const std::string& name, uint16_t kind, uint16_t targets, uint16_t zone) {
  tx::NodelistDef def;
  def.DefName = name;
  def.ListName = name;
  def.ListKind = kind;
  def.Options = static_cast<uint16_t>(0x80 | targets);
  def.UpdateFlags = 7;
  def.Zone = zone;
  cfg_.NodelistTable.push_back(def);
  return cfg_.NodelistTable.back();
}

std::vector<std::string> CompileTree::Compile(bool force) {
  log_.Clear();
  run_.DoCompile = 1;
  run_.ForceCompile = force ? 1 : 0;
  // Gathered afresh for each run, so options that a test changes between two runs take effect.
  cfg_.NodelistOptionsAll = 0;
  for (const auto& def : cfg_.NodelistTable) cfg_.NodelistOptionsAll |= def.Options;
  run_.IndexTargets = cfg_.NodelistOptionsAll;
  tx::RunCompilePhase(ctx_, mailer_, tx::TarnixIndexTypes());
  return log_.Lines();
}

// The checksum starts at 0, covers the body only and is padded to five digits: 42 becomes 00042.
std::string CompileTree::WithCrc(const std::string& header, const std::string& body) {
  uint16_t crc = tx::Crc16Update(0, body.data(), body.size());
  char digits[8];
  std::snprintf(digits, sizeof digits, "%05u", crc);
  return header + digits + "\r\n" + body;
}

namespace {

uint16_t U16(const std::string& s, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(s[at]) | static_cast<uint8_t>(s[at + 1]) << 8);
}

constexpr char kAlphabet[] = " EANROSTILCHBDMUGPKYWFVJXZQ-'0123456789";

}  // namespace

DecodedV7Record DecodeV7Record(const std::string& dat, uint32_t offset) {
  DecodedV7Record r;
  if (offset + 22 > dat.size()) {
    ADD_FAILURE() << "record offset " << offset << " past the end of NODEX.DAT";
    return r;
  }
  r.Zone = U16(dat, offset);
  r.Net = U16(dat, offset + 2);
  r.Node = U16(dat, offset + 4);
  r.HubOrPoint = U16(dat, offset + 6);
  r.Cost = U16(dat, offset + 8);
  r.Fee = U16(dat, offset + 10);
  r.NodeFlags = U16(dat, offset + 12);
  r.ModemType = static_cast<uint8_t>(dat[offset + 14]);
  size_t phone = static_cast<uint8_t>(dat[offset + 15]), password = static_cast<uint8_t>(dat[offset + 16]);
  size_t system = static_cast<uint8_t>(dat[offset + 17]), sysop = static_cast<uint8_t>(dat[offset + 18]);
  size_t location = static_cast<uint8_t>(dat[offset + 19]), packed = static_cast<uint8_t>(dat[offset + 20]);
  r.Baud = static_cast<uint8_t>(dat[offset + 21]);
  size_t at = offset + 22;
  r.Phone = dat.substr(at, phone);
  at += phone;
  r.Password = dat.substr(at, password);
  at += password;
  std::string text;
  // Each 16-bit word holds three characters in base 40, the first one highest: 1683 is 1 * 1600 +
  // 2 * 40 + 3, which gives EAN. The value 39 has no character and becomes a space.
  for (size_t i = 0; i + 1 < packed + 1 && i < packed; i += 2) {
    uint16_t word = U16(dat, at + i);
    text += kAlphabet[(word / 1600) % 40 < 39 ? (word / 1600) % 40 : 0];
    text += kAlphabet[(word / 40) % 40 < 39 ? (word / 40) % 40 : 0];
    text += kAlphabet[word % 40 < 39 ? word % 40 : 0];
  }
  // Words yield characters in threes, so this cuts the filler behind the three texts.
  text.resize(system + sysop + location, ' ');
  r.System = text.substr(0, system);
  r.Sysop = text.substr(system, sysop);
  r.Location = text.substr(system + sysop, location);
  return r;
}

std::string AsPacked(const std::string& text) {
  std::string out;
  for (char c : text) {
    char u = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
    out += std::string_view(kAlphabet).find(u) != std::string_view::npos && u != '\0' ? u : ' ';
  }
  return out;
}

}  // namespace txtest
