// The Frontdoor records built from parsed lines: the name pass over lines
// split from the input (as the main nodelist or as another list of one list
// kind), with a node table whose overrides make FDNODE.FDA records, and the
// name, node and FDX entry records of every included entry. The first input
// byte chooses the switches, the second the list kind.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "common/buffered_file.h"
#include "common/crc16.h"
#include "common/exitproc.h"
#include "common/run_report.h"
#include "common/textout.h"
#include "compile/fd/fd_index.h"
#include "compile/fd/fd_name_pass.h"
#include "compile/fd/fd_records.h"
#include "config/configuration.h"
#include "fuzz_support.h"
#include "platform/files.h"
#include "nodelist/parser.h"

namespace {

class Discard : public tx::TextSink {
 public:
  void Write(std::string_view) override {}
};

// Errors and warnings that the pass reports are dropped: a bad line is no failure here, the checks
// on the records decide.
class Silent : public tx::RunReport {
 public:
  void Line(std::string_view) override {}
  void CountError() override {}
  void CountWarning() override {}
};

void Check(bool condition) {
  if (!condition) std::abort();
}

uint32_t Le32(const uint8_t* p) {
  // Each byte is widened before its shift: a uint8_t would be promoted to int, where a last byte
  // of 0x80 or more does not fit after a shift by 24.
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

tx::Configuration MakeConfiguration() {
  tx::Configuration cfg;
  const int32_t all = tx::kDialDial | tx::kDialCost | tx::kDialFee;
  cfg.DialTable.Entries = {
      {all, "1-", "001-", 30, 2},
      {all | tx::kDialDomestic, "49-", "0", 10, 1},
      {all | tx::kDialInternational, "", "00", 100, 5},
  };
  // The slots hold positions in Entries, so they must follow any change of its order. All lead to
  // entry 2, with the empty text, until slots 4 and 7 are set to the entries that begin with 1 and
  // 4.
  cfg.DialTable.Index.fill(2);
  cfg.DialTable.Index[1] = 1;
  cfg.DialTable.Index[3 + 1] = 0;
  cfg.DialTable.Index[3 + 4] = 1;
  // The 50 sevens are longer than any string room that CheckRecords knows in a node record (30,
  // 40, 40 and 36), so copying them whole would break its checks.
  cfg.NodeTable = {
      {tx::kNodeExclude | int32_t{tx::kTargetFd}, "2    201  330  ", "", {}, ""},
      {tx::kNodeOverride, "2    2??  1    ", std::string(50, '7'), {tx::KeywordCode("V34"), tx::KeywordCode("CM")}, ""},
      {tx::kNodeOverride, "1    *", "", {tx::KeywordCode("ISDNA")}, "pw"},
  };
  return cfg;
}

// The invariants of the records of one included entry.
void CheckRecords(const tx::NodeRecord& entry) {
  std::array<uint8_t, tx::kFdSortRecordSize> name;
  tx::MakeFdNameRecord(entry, 0x10ABCDEF, 3, name.data());
  for (size_t i = 0; i < tx::kFdNameLength; ++i) Check(name[i] < 'a' || name[i] > 'z');
  Check(name[tx::kFdTypeOffset] == static_cast<uint8_t>(entry.Kind - 1));
  Check(Le32(name.data() + tx::kFdPointerOffset) == 0x10ABCDEF);
  for (size_t i = 37; i < name.size(); ++i) Check(name[i] == 0);

  std::array<uint8_t, 33> entryBytes;
  // Byte 8 is a length: 24 bytes after it fill 9 to 32, the end of the array, and 14 end at byte
  // 22, which must be 0xFF when the flag is true.
  tx::MakeFdxEntry(tx::FdxKind::Names, name.data(), false, entryBytes.data());
  Check(entryBytes[8] == 24 && Le32(entryBytes.data() + 4) == 0);
  tx::MakeFdxEntry(tx::FdxKind::Nodes, name.data(), true, entryBytes.data());
  Check(entryBytes[8] == 14 && entryBytes[22] == 0xFF);

  std::array<uint8_t, tx::kFdNodeRecordSize> node;
  tx::MakeFdNodeRecord(entry, node.data());
  const struct {
    size_t Offset, Room;
  } strings[] = {{24, 30}, {55, 40}, {96, 40}, {137, 36}};
  // Each string is a length byte and a fixed room, and the rooms adjoin: 24 + 1 + 30 = 55, and the
  // last ends at 174. With length 5 at 24, bytes 30 to 54 must be zero, so that nothing stale
  // stays behind a short string.
  for (const auto& s : strings) {
    Check(node[s.Offset] <= s.Room);
    for (size_t i = s.Offset + 1 + node[s.Offset]; i <= s.Offset + s.Room; ++i) Check(node[i] == 0);
  }
  const uint8_t baud = node[23];
  Check(baud == 2 || (baud >= 4 && baud <= 7) || (baud >= 10 && baud <= 18));
  Check(Le32(node.data() + 174) == 0 && Le32(node.data()) == 0);
}

// The order is shared by files, sizes and the pass: index 1 takes the node records, 2 and 3 are
// the targets of the pointer classes 0x10 and 0x20.
const char* const kFiles[] = {"C:\\NAMES", "C:\\FDNODE.FDA", "C:\\FDNET.PVT", "C:\\FDPOINT.PVT"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Discard discard;
  static const std::string scratch = fuzzsupport::MapDriveToScratch("fuzz_fd_records");
  // Kept from run to run, so every switch taken from the input is assigned anew below, whether its
  // bit is set or not.
  static tx::Configuration cfg = MakeConfiguration();
  tx::SetOutput(&discard);
  if (size < 2) return 0;

  const uint8_t options = data[0];
  cfg.UseRouting = options & 1;
  cfg.ClearPoints = options >> 1 & 1;
  cfg.Points24Host = options >> 3 & 1;
  cfg.PointsDkHost = options >> 4 & 1;
  const bool main = (options & 0x20) != 0;
  const uint8_t defaultExclusion = options >> 6 & 1;
  const uint16_t defaultZone = (options & 0x80) != 0 ? 0 : 2;

  std::vector<std::string> lines;
  const auto listKind = static_cast<uint16_t>(data[1] & 3);
  std::string_view input(reinterpret_cast<const char*>(data + 2), size - 2);
  while (!input.empty()) {
    size_t end = input.find('\n');
    lines.emplace_back(input.substr(0, end));
    // Must come before remove_prefix: npos + 1 is 0, which would remove nothing and loop for ever.
    if (end == std::string_view::npos) break;
    input.remove_prefix(end + 1);
  }

  try {
    Silent report;
    tx::CompileCounters counters;
    tx::NodelistParser parser(cfg, counters);
    parser.BeginCompilation(tx::kTargetFd, " ", defaultExclusion);
    std::array<tx::BufferedFile, 4> files;
    for (size_t i = 0; i < files.size(); ++i) Check(files[i].Open(kFiles[i], tx::kModeWriteNew, 4096) == 0);
    tx::FdNamePass pass({files[0], files[1], files[2], files[3]}, report);
    {
      pass.BeginList("FUZZ.001", main && listKind == tx::kListNodelist, static_cast<uint8_t>(listKind + 1));
      parser.StartList(listKind, defaultZone);
      int32_t offset = 0, number = 0;
      for (const std::string& line : lines) {
        ++number;
        // The parser sees a line up to its first zero byte, while the pass and the offset use its
        // full length.
        if (parser.ParseLine(line.c_str())) {
          CheckRecords(parser.Record());
          pass.Entry(parser, line, offset, number);
        } else if (parser.State().Status == tx::kParseFine) {
          pass.Other(parser, line);
        }
        // The one is for the line feed that the split took away: in "ab\ncd" the second line
        // starts at 3.
        offset += static_cast<int32_t>(line.size()) + 1;
      }
    }
    pass.Finish();
    int64_t sizes[4] = {};
    for (size_t i = 0; i < files.size(); ++i) {
      // The size is taken after Finish and Close, when no output waits in a buffer.
      files[i].Close(true);
      plat::GetFileSize(kFiles[i], sizes[i]);
    }
    // Every pointer leads into the file of its class.
    tx::BufferedFile names;
    Check(names.Open(kFiles[0], tx::kModeReadRecords, 4800) == 0);
    Check(sizes[0] % tx::kFdSortRecordSize == 0 && sizes[0] > 0);
    for (;;) {
      names.Read(tx::kFdSortRecordSize);
      if (names.AtEnd) break;
      const uint32_t pointer = Le32(names.Data + tx::kFdPointerOffset);
      const uint32_t low = pointer & 0xFFFFFF;
      // The top byte is the class, the low 24 bits the place: 0x01000003 is the third node record,
      // counted from 1, and 0x10000050 is byte 80 of FDNET.PVT, which must be longer than that.
      switch (pointer >> 24) {
        case 0x00: break;
        case 0x01: Check(low >= 1 && low <= pass.NodeRecords()); break;
        case 0x10: Check(low < sizes[2]); break;
        case 0x20: Check(low < sizes[3]); break;
        default: Check(false);
      }
    }
    names.Close(true);
    Check(sizes[1] == int64_t{pass.NodeRecords()} * tx::kFdNodeRecordSize);
  } catch (const tx::ProgramExit&) {
  }
  tx::SetOutput(nullptr);
  return 0;
}
