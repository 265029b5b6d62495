/*
 * Builds a scratch tree holding nodelists, BBS file lists and a RemoteAccess file base, and runs
 * the program on it. The constructor writes the configuration and packs the archives, then calls
 * WriteLists and WriteRemoteAccess, which delete what they own before writing it again and so can
 * also restore the tree later. The free functions lay out the binary records byte by byte; index
 * records are derived from finished header records, so the two agree.
 */
#include "tests/e2e/fileareas_fixture.h"

#include <sys/xattr.h>

#include <algorithm>
#include <filesystem>

namespace txtest {

// The width counts the length byte, so width 21 holds at most 20 characters and longer text is
// cut. Bytes behind the text keep their old value, hence callers start from a zeroed record. The
// width must be 1 to 256 for the length to fit its byte.
void PutText(std::string& record, size_t at, size_t width, const std::string& text) {
  const size_t n = std::min(text.size(), width - 1);
  record[at] = static_cast<char>(n);
  record.replace(at + 1, n, text.substr(0, n));
}

std::string PrefixedText(const std::string& record, size_t at) {
  // The cast keeps lengths above 127 from turning negative where char is signed.
  return record.substr(at + 1, static_cast<uint8_t>(record[at]));
}

// Makes texts comparable regardless of line order. A final line end adds no empty line, so "b\na"
// and "a\nb\n" both give "a\nb\n"; empty lines inside the text are kept, as is a CR.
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
  RaHeader header;
  header.Name = name;
  header.Size = 1000;
  header.Uploader = "A Sysop";
  header.Keywords[0] = keyword;
  header.TextOffset = textOffset;
  return HeaderBytes(header, 0x40);
}

namespace {

// The keyword CRC of the index: CRC-32 without its final inversion.
uint32_t KeywordCrc(const std::string& keyword) {
  // An empty keyword gives 0, not the start value the loop would leave; unused keyword slots rely
  // on this.
  if (keyword.empty()) return 0;
  uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char c : keyword) {
    crc ^= c;
    // The subtraction gives all ones when the low bit is set and zero otherwise, so the polynomial
    // is applied without a branch.
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return crc;
}

}  // namespace

// The 41 bytes are 13 + 4 copied from the header, five CRCs of 4 bytes, low byte first, at 17 to
// 36, and 4 more copied bytes. The header must reach byte 174, since a shorter copy would shrink
// the record.
std::string IndexRecord(const std::string& header) {
  const RaHeader h = ParseHeader(header);
  std::string record(41, '\0');
  record.replace(0, 13, header.substr(0, 13));
  record.replace(13, 4, header.substr(57, 4));
  for (size_t k = 0; k < 5; ++k)
    for (int i = 0; i < 4; ++i) record[17 + 4 * k + i] = static_cast<char>(KeywordCrc(h.Keywords[k]) >> (8 * i));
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
      "RA2X-ATTR FREE\n" +
      std::string(kWeeklyDefinition));
  // The archives must exist before WriteLists, which puts them into the board and inbound
  // directories.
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
  // The file must be written first, as the attribute hangs on it. The value is the text "0x2", the
  // hidden bit, stored without its closing zero.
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
  dir_.WriteFile("RA/CONFIG.RA", ConfigRa(0x0250, "C:\\RA", "C:\\RA\\FDB"));
  dir_.WriteFile("RA/FILES.RA", AreaRecordBytes(3, "Other files", "C:\\OTHER") +
                                    AreaRecordBytes(7, "Nodelists", "C:\\FIDO\\BBS"));
  dir_.MakeDirs("OTHER");
  for (const char* d : {"RA/FDB/HDR", "RA/FDB/IDX", "RA/FDB/TXT"}) dir_.MakeDirs(d);
  // The explicit lengths keep the closing zeros. The first text takes 8 + 1 bytes, so the second
  // starts at 9, the offset given to NODELIST.Z22 below; -1 stands for no text.
  const std::string texts = std::string("old list\0", 9) + std::string("the day 122 list\0", 17);
  const std::string headers[] = {HeaderRecord("NODELIST.Z15", 0, ""), HeaderRecord("NODELIST.Z22", 9, "NODELIST"),
                                 HeaderRecord("README.TXT", -1, "")};
  dir_.WriteFile("RA/FDB/HDR/FDB7.HDR", headers[0] + headers[1] + headers[2]);
  dir_.WriteFile("RA/FDB/TXT/FDB7.TXT", texts);
  // Index records follow the order of the headers.
  dir_.WriteFile("RA/FDB/IDX/FDB7.IDX", IndexRecord(headers[0]) + IndexRecord(headers[1]) + IndexRecord(headers[2]));
  dir_.WriteFile("RA/FDB/HDR/FDB3.HDR", HeaderRecord("OTHER.ZIP", -1, ""));
}

RunResult FileAreaTree::Run(const std::vector<std::string>& args) const {
  return Update(args, kFileAreasDate, {"RA=C:\\RA"});
}

}  // namespace txtest
