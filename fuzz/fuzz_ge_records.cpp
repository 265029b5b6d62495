// The GoldEd records built from parsed lines: lines split from the input go
// through the parser for the GoldEd target in every list kind, and each
// included entry becomes a name record and a node record, with a line
// pointer made from an offset and a list number the input also chooses.
// The records must hold what they were built from, and the sort orders
// must be consistent.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "common/exitproc.h"
#include "common/textout.h"
#include "compile/ge/ge_record.h"
#include "config/configuration.h"
#include "nodelist/parser.h"

namespace {

class Discard : public tx::TextSink {
 public:
  void Write(std::string_view) override {}
};

void Check(bool condition) {
  if (!condition) std::abort();
}

uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t U32(const uint8_t* p) { return static_cast<uint32_t>(U16(p)) | static_cast<uint32_t>(U16(p + 2)) << 16; }

int Sign(int v) { return (v > 0) - (v < 0); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Discard discard;
  static tx::Configuration cfg;
  tx::SetOutput(&discard);
  if (size < 5) return 0;
  const uint32_t offsetSeed = U32(data);
  const uint8_t options = data[4];
  cfg.UseRouting = options & 1;
  const uint16_t defaultZone = (options & 2) != 0 ? 0 : 2;

  std::vector<std::string> lines;
  std::string_view input(reinterpret_cast<const char*>(data + 5), size - 5);
  while (!input.empty()) {
    size_t end = input.find('\n');
    lines.emplace_back(input.substr(0, end));
    if (end == std::string_view::npos) break;
    input.remove_prefix(end + 1);
  }

  try {
    tx::CompileCounters counters;
    std::vector<std::string> names;
    for (uint16_t listKind = tx::kListNodelist; listKind <= tx::kListDkPoint; ++listKind) {
      tx::NodelistParser parser(cfg, counters);
      parser.BeginCompilation(tx::kTargetGe, ", ", options >> 2 & 1);
      parser.StartList(listKind, defaultZone);
      uint32_t offset = offsetSeed;
      int listNumber = (options >> 3) * 9 - 20;  // also outside 0..255
      for (const std::string& line : lines) {
        if (!parser.ParseLine(line.c_str())) continue;
        const tx::NodeRecord& r = parser.Record();
        uint32_t pointer = 0;
        bool fits = tx::MakeGeLinePointer(listNumber, offset, pointer);
        Check(fits == (listNumber >= 0 && listNumber < 256 && offset < (1u << 24)));
        if (fits) Check(pointer >> 24 == static_cast<uint32_t>(listNumber) && (pointer & 0xFFFFFF) == offset);
        if (!fits) pointer = tx::kGeUserListPointer;

        uint8_t name[tx::kGeNameRecordSize];
        tx::MakeGeNameRecord(pointer, r.Zone, r.Net, r.Node, r.Point, r.SortName.View(), name);
        Check(U32(name) == pointer);
        Check(U16(name + 4) == r.Zone && U16(name + 6) == r.Net && U16(name + 8) == r.Node &&
              U16(name + 10) == r.Point);
        const std::string_view sortName = r.SortName.View();
        const size_t kept = sortName.size() < tx::kGeNameLength ? sortName.size() : tx::kGeNameLength;
        Check(std::memcmp(name + 12, sortName.data(), kept) == 0);
        for (size_t i = 12 + kept; i < tx::kGeNameRecordSize; ++i) Check(name[i] == 0);

        uint8_t node[tx::kGeNodeRecordSize];
        tx::MakeGeNodeRecord(static_cast<uint32_t>(names.size()), name, node);
        Check(U32(node) == names.size() && std::memcmp(node + 4, name + 4, 12) == 0);

        // Both orders: a record equals itself, and the order of two records
        // turns round with them.
        const tx::SortSpec& nameSpec = tx::GeNameSortSpec();
        Check(nameSpec.CompareRecords(name, name) == 0);
        if (!names.empty()) {
          const auto* previous = reinterpret_cast<const uint8_t*>(names.back().data());
          Check(Sign(nameSpec.CompareRecords(name, previous)) == -Sign(nameSpec.CompareRecords(previous, name)));
          uint8_t other[tx::kGeNodeRecordSize];
          tx::MakeGeNodeRecord(0, previous, other);
          const tx::SortSpec& nodeSpec = tx::GeNodeSortSpec();
          Check(Sign(nodeSpec.CompareRecords(node, other)) == -Sign(nodeSpec.CompareRecords(other, node)));
          Check((nodeSpec.CompareRecords(node, other) == 0) == (std::memcmp(node + 4, other + 4, 8) == 0));
        }
        names.emplace_back(reinterpret_cast<const char*>(name), tx::kGeNameRecordSize);
        offset = offset * 2654435761u + static_cast<uint32_t>(line.size());
        ++listNumber;
      }
    }
  } catch (const tx::ProgramExit&) {
  }
  tx::SetOutput(nullptr);
  return 0;
}
