// The section records of the Remote Access, Termail and McMail indexes built
// from parsed lines: lines split from the input go through the parser for
// both targets in every list kind, as the compilers read them, and every
// record given must describe the line it came from.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "common/exitproc.h"
#include "common/textout.h"
#include "compile/mc/mc_sections.h"
#include "compile/mc/mcmail.h"
#include "compile/ratm/section_records.h"
#include "config/configuration.h"
#include "nodelist/parser.h"

namespace {

// Parses the same lines once for each pair of list kind and target, and hands the kind, zone and
// net of the accepted ones to ZoneSections for Remote Access or McSections for McMail. The records
// that Take gives back are compared with the parsed line, its list number and its offset, then
// encoded and compared byte by byte. Parser and section builders are new for each pair, so no
// state passes from one to the next, and StartList must precede the first Take.
class Discard : public tx::TextSink {
 public:
  void Write(std::string_view) override {}
};

void Check(bool condition) {
  if (!condition) std::abort();
}

bool StartsWithBoss(const std::string& line) {
  // The cast keeps bytes from 0x80 up from counting as negative, and so as blanks. " _boss,1"
  // passes: blanks and underscores are skipped, then five characters are folded to "BOSS,".
  size_t i = 0;
  while (i < line.size() && (static_cast<unsigned char>(line[i]) <= ' ' || line[i] == '_')) ++i;
  std::string word;
  for (; i < line.size() && word.size() < 5; ++i)
    word += static_cast<char>(line[i] >= 'a' && line[i] <= 'z' ? line[i] - 32 : line[i]);
  return word == "BOSS,";
}

void CheckEncoded(const tx::SectionRecord& r) {
  uint8_t bytes[tx::kSectionRecordSize];
  tx::EncodeSectionRecord(r, bytes);
  // Numbers are stored low byte first: 0x0102 gives bytes[1] = 2 and bytes[2] = 1.
  Check(bytes[0] == r.Type && (bytes[1] | bytes[2] << 8) == r.Number && bytes[3] == 0 && bytes[4] == 0 &&
        bytes[5] == r.List);
  // Widened before the shift, because a byte from 0x80 up shifted by 24 would not fit a signed
  // int.
  Check((static_cast<uint32_t>(bytes[6]) | static_cast<uint32_t>(bytes[7]) << 8 |
         static_cast<uint32_t>(bytes[8]) << 16 | static_cast<uint32_t>(bytes[9]) << 24) == r.Offset);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Discard discard;
  static tx::Configuration cfg;
  tx::SetOutput(&discard);
  if (size < 1) return 0;
  // The low three bits are switches, the other five the list number: 0x0D sets Points24Host,
  // default zone 0 and list 1.
  cfg.Points24Host = data[0] & 1;
  cfg.PointsDkHost = data[0] >> 1 & 1;
  const uint16_t defaultZone = (data[0] & 4) != 0 ? 0 : 2;
  const auto listNumber = static_cast<uint8_t>(data[0] >> 3);

  std::vector<std::string> lines;
  std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);
  while (!input.empty()) {
    size_t end = input.find('\n');
    lines.emplace_back(input.substr(0, end));
    if (end == std::string_view::npos) break;
    input.remove_prefix(end + 1);
  }

  try {
    tx::CompileCounters counters;
    for (uint16_t listKind = tx::kListNodelist; listKind <= tx::kListDkPoint; ++listKind) {
      for (uint16_t target : {tx::kTargetRa, tx::kTargetMc}) {
        tx::NodelistParser parser(cfg, counters);
        parser.BeginCompilation(target, " ", 0);
        parser.StartList(listKind, defaultZone);
        tx::ZoneSections zones;
        tx::McSections mc;
        zones.StartList(listNumber);
        mc.StartList(listNumber);
        bool first = true;
        uint32_t offset = 0;
        for (const std::string& line : lines) {
          const bool included = parser.ParseLine(line.c_str());
          const tx::NodeRecord& r = parser.Record();
          // A Boss line is not included yet has a fine status; the last test keeps a line that
          // holds nothing from passing for one.
          const bool boss = !included && parser.State().Status == tx::kParseFine && r.Kind == tx::kEntryBoss &&
                            !tx::LineHoldsNothing(line.c_str());
          // What the McMail compiler takes for a Boss line is one.
          if (boss) Check(StartsWithBoss(line));
          if (included) Check(r.Zone != 0);
          tx::SectionRecord out[tx::McSections::kMaxRecords];
          int n = 0;
          if (target == tx::kTargetRa && included) n = zones.Take(r.Kind, r.Zone, r.Net, offset, out);
          // Only McMail takes Boss lines; for Remote Access they give no record.
          if (target == tx::kTargetMc && (included || boss)) n = mc.Take(r.Kind, r.Zone, r.Net, offset, out);
          Check(n >= 0 && n <= tx::McSections::kMaxRecords);
          if (n > 0) {
            // The line's own record comes last; fillers only before a list's first.
            const int type = boss ? tx::kSectionNet : tx::SectionTypeOf(r.Kind);
            Check(out[n - 1].Type == type);
            // A zone line for zone 2 gives 2, a line of net 201 below it gives 201, and a Boss
            // line gives 0.
            Check(out[n - 1].Number == (boss ? 0 : type == tx::kSectionZone ? r.Zone : r.Net));
            // Only the first line to yield records may bring fillers, and its records must open
            // with a zone; every later line yields one record at most.
            if (!first) Check(n == 1);
            if (first) Check(out[0].Type == tx::kSectionZone);
            first = false;
          }
          for (int i = 0; i < n; ++i) {
            Check(out[i].List == listNumber && out[i].Offset == offset && out[i].Type <= tx::kSectionNet);
            // Types rise strictly, so a filler never repeats a type or follows a lower section.
            if (i > 0) Check(out[i].Type > out[i - 1].Type);
            CheckEncoded(out[i]);
          }
          // Moves on for rejected lines too; the 2 added gives even empty lines offsets of their
          // own.
          offset += static_cast<uint32_t>(line.size()) + 2;
        }
      }
    }
  } catch (const tx::ProgramExit&) {
  }
  tx::SetOutput(nullptr);
  return 0;
}
