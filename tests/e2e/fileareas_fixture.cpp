#include "tests/e2e/fileareas_fixture.h"

#include <sys/xattr.h>

#include <algorithm>
#include <filesystem>

namespace txtest {

void PutText(std::string& record, size_t at, size_t width, const std::string& text) {
  const size_t n = std::min(text.size(), width - 1);
  record[at] = static_cast<char>(n);
  record.replace(at + 1, n, text.substr(0, n));
}

std::string TextAt(const std::string& record, size_t at) {
  return record.substr(at + 1, static_cast<uint8_t>(record[at]));
}

void Put32(std::string& record, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) record[at + i] = static_cast<char>(value >> (8 * i));
}

uint32_t Get32(const std::string& record, size_t at) {
  uint32_t value = 0;
  for (int i = 0; i < 4; ++i) value |= static_cast<uint32_t>(static_cast<uint8_t>(record[at + i])) << (8 * i);
  return value;
}

std::vector<std::string> Records(const std::string& file, size_t size) {
  std::vector<std::string> records;
  for (size_t at = 0; at + size <= file.size(); at += size) records.push_back(file.substr(at, size));
  return records;
}

std::string SortedLines(const std::string& text) {
  std::vector<std::string> lines;
  for (size_t at = 0; at < text.size();) {
    const size_t end = text.find('\n', at);
    lines.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
    at = end == std::string::npos ? text.size() : end + 1;
  }
  std::sort(lines.begin(), lines.end());
  std::string joined;
  for (const std::string& line : lines) joined += line + "\n";
  return joined;
}

std::string HeaderRecord(const std::string& name, int32_t textOffset, const std::string& keyword) {
  std::string record(194, '\0');
  for (size_t i = 0; i < record.size(); ++i) record[i] = static_cast<char>(0x40 + i % 50);
  PutText(record, 0, 13, name);
  Put32(record, 13, 1000);
  PutText(record, 21, 36, "A Sysop");
  for (int k = 0; k < 5; ++k) PutText(record, 88 + 16 * k, 16, k == 0 ? keyword : "");
  Put32(record, 170, static_cast<uint32_t>(textOffset));
  return record;
}

namespace {

// The keyword CRC of the index: CRC-32 without its final inversion.
uint32_t KeywordCrc(const std::string& keyword) {
  if (keyword.empty()) return 0;
  uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char c : keyword) {
    crc ^= c;
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return crc;
}

}  // namespace

std::string IndexRecord(const std::string& header) {
  std::string record(41, '\0');
  record.replace(0, 13, header.substr(0, 13));
  record.replace(13, 4, header.substr(57, 4));
  for (int k = 0; k < 5; ++k) Put32(record, 17 + 4 * k, KeywordCrc(TextAt(header, 88 + 16 * k)));
  record.replace(37, 4, header.substr(170, 4));
  return record;
}

std::string PortalRecord(const std::string& name, const std::string& path, char kept) {
  std::string record(128, '\0');
  record[0] = kept;
  PutText(record, 1, 21, name);
  PutText(record, 22, 80, path);
  record[110] = kept;
  record[115] = 2;
  record[120] = kept;
  return record;
}

const char FileAreaTree::kFilesBbs[] =
    "ALLFILES.ZIP All files of the board\r\n"
    " +the list as text too\r\n"
    "NODELIST.Z15 FidoNet nodelist for day 115 (ZIP)\r\n"
    " an old continuation line\r\n"
    "+ and another\r\n"
    "\r\n"
    "NODELIST.Z22 FidoNet nodelist for day 122 (ZIP)\r\n"
    "README.TXT   Read me first\r\n";
const char FileAreaTree::kDescriptIon[] = "NODELIST.Z15 old list\r\nREADME.TXT the read-me\r\n";
const char FileAreaTree::kMagicList[] =
    "@NODELIST C:\\FIDO\\BBS\\NODELIST.Z22\r\nFILES C:\\FIDO\\BBS\\ALLFILES.ZIP\r\n";

FileAreaTree::FileAreaTree() {
  Configure(
      "POPPATH C:\\FIDO\\PORTAL\n"
      "MAGICFILE C:\\FIDO\\MAGIC.LST @\n"
      "FBBS-DESC\n"
      "4DOS-DESC\n"
      "RA2X-DESC\n"
      "RA2X-ATTR FREE\n"
      "DEFARCHIVER Z\n"
      "ARCHIVENODE\n"
      "KEEPNODE 2\n"
      "KEEPDIFF 1\n"
      "UPDATE FidoNet NODELIST NODEDIFF\n"
      "NODELIST 7 NODELIST\n");
  dir_.WriteFile("GEN/NODELIST.115", Gen("NODELIST.122"));
  Zip("GEN/NODELIST.Z15", {"NODELIST.115"});
  Zip("GEN/NODEDIFF.Z29", {"NODEDIFF.129"});
  WriteLists();
  WriteRemoteAccess();
}

void FileAreaTree::WriteLists() const {
  namespace fs = std::filesystem;
  for (const char* d : {"FIDO/NODELIST", "FIDO/INBOUND", "FIDO/OLD", "FIDO/BBS", "FIDO/PORTAL"}) {
    fs::remove_all(dir_.HostPath(d));
    dir_.MakeDirs(d);
  }
  fs::remove(dir_.HostPath("TX/TARNIX.DAT"));
  fs::remove(dir_.HostPath("FIDO/SEM/TXALIVE.NOW"));
  dir_.WriteFile("FIDO/NODELIST/NODELIST.122", Gen("NODELIST.122"));
  dir_.WriteFile("FIDO/BBS/NODELIST.Z22", ReadTestData("real/NODELIST.Z22"));
  dir_.WriteFile("FIDO/BBS/NODELIST.Z15", Gen("NODELIST.Z15"));
  dir_.WriteFile("FIDO/INBOUND/nodediff.z29", Gen("NODEDIFF.Z29"));

  dir_.WriteFile("FIDO/BBS/FILES.BBS", kFilesBbs);
  dir_.WriteFile("FIDO/BBS/DESCRIPT.ION", kDescriptIon);
  EXPECT_EQ(setxattr(dir_.HostPath("FIDO/BBS/DESCRIPT.ION").c_str(), "user.DOSATTRIB", "0x2", 3, 0), 0)
      << "the scratch file system keeps no DOS attributes";
  dir_.WriteFile("FIDO/MAGIC.LST", kMagicList);
  dir_.WriteFile("FIDO/PORTAL/PORTAL.OKF", PortalRecord("NODELIST", "C:\\FIDO\\BBS\\NODELIST.Z22", 0x11) +
                                               PortalRecord("FILES", "C:\\FIDO\\BBS\\ALLFILES.ZIP", 0x22));
}

// CONFIG.RA of version 2.50, FILES.RA with the board directory as area 7
// (second in the file) and another area 3 without jobs, and area 7's files:
// NODELIST.Z15 with a text, NODELIST.Z22 with a keyword and a text,
// README.TXT without one.
void FileAreaTree::WriteRemoteAccess() const {
  std::filesystem::remove_all(dir_.HostPath("RA"));
  std::string config(6331, '\0');
  config[0] = 0x50;
  config[1] = 0x02;
  PutText(config, 1056, 81, "C:\\RA");
  PutText(config, 3089, 81, "C:\\RA\\FDB");
  dir_.WriteFile("RA/CONFIG.RA", config);
  std::string other(168, '\0'), board(168, '\0');
  other[0] = 3;
  PutText(other, 4, 41, "Other files");
  PutText(other, 46, 81, "C:\\OTHER");
  board[0] = 7;
  PutText(board, 4, 41, "Nodelists");
  PutText(board, 46, 81, "C:\\FIDO\\BBS");
  dir_.WriteFile("RA/FILES.RA", other + board);
  dir_.MakeDirs("OTHER");
  for (const char* d : {"RA/FDB/HDR", "RA/FDB/IDX", "RA/FDB/TXT"}) dir_.MakeDirs(d);
  const std::string texts = std::string("old list\0", 9) + std::string("the day 122 list\0", 17);
  const std::string headers[] = {HeaderRecord("NODELIST.Z15", 0, ""), HeaderRecord("NODELIST.Z22", 9, "NODELIST"),
                                 HeaderRecord("README.TXT", -1, "")};
  dir_.WriteFile("RA/FDB/HDR/FDB7.HDR", headers[0] + headers[1] + headers[2]);
  dir_.WriteFile("RA/FDB/TXT/FDB7.TXT", texts);
  dir_.WriteFile("RA/FDB/IDX/FDB7.IDX", IndexRecord(headers[0]) + IndexRecord(headers[1]) + IndexRecord(headers[2]));
  dir_.WriteFile("RA/FDB/HDR/FDB3.HDR", HeaderRecord("OTHER.ZIP", -1, ""));
}

RunResult FileAreaTree::Run(const std::vector<std::string>& args) const {
  return Update(args, kFileAreasDate, {"RA=C:\\RA"});
}

}  // namespace txtest
