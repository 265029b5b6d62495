// ParseLine over lines split from the input, with small compiled tables in
// the configuration. The first input byte chooses the switches, the second
// the list kind and the target.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "common/crc16.h"
#include "common/exitproc.h"
#include "common/run_report.h"
#include "common/textout.h"
#include "compile/v7/v7_record.h"
#include "config/configuration.h"
#include "nodelist/parser.h"

namespace {

// Feeds each line of one input to a single NodelistParser and, after each line, included or not,
// tests the record left behind; a failed test aborts, which the fuzzer counts as a crash. The
// configuration is built once and shared by all inputs, so its tables stay as they are while its
// switches are set again for each input. BeginCompilation, the entry step for V7 and StartList
// come before the first line, and a placeholder entry is made after the last. A ProgramExit is an
// accepted end of an input.
class Discard : public tx::TextSink {
 public:
  void Write(std::string_view) override {}
};

void Check(bool condition) {
  if (!condition) std::abort();
}

template <size_t N>
void CheckText(const tx::FixedText<N>& text) {
  // The length is tested first, so that a wrong one stops the && before it can index past the
  // text.
  Check(text.Length <= N && text.Text[text.Length] == 0);
}

tx::Configuration MakeConfiguration() {
  tx::Configuration cfg;
  for (const char* p = tx::kV7Alphabet; *p != 0; ++p) {
    auto c = static_cast<unsigned char>(*p);
    cfg.V7XlatTable[c] = c;
    // Lower-case letters share the value of their capital: slot 'b' gets 'B'.
    if (c >= 'A' && c <= 'Z') cfg.V7XlatTable[c - 'A' + 'a'] = c;
  }
  // Two letters in one value, the first in the low byte: 'A' | 'E' << 8 is 0x4541.
  cfg.V7XlatTable[0xE4] = 'A' | 'E' << 8;
  cfg.V7XlatTable[0x8E] = 'A' | 'E' << 8;
  cfg.V7XlatTable[0xE9] = 'E';

  const int32_t all = tx::kDialDial | tx::kDialCost | tx::kDialFee;
  cfg.DialTable.Entries = {
      {tx::kDialCost | tx::kDialFee, "+1", "", 5, 0},
      {all, "1-", "001-", 30, 2},
      {all, "49-69-", "", 1, 0},
      {all | tx::kDialDomestic, "49-", "0", 10, 1},
      {all, "IP", "ip:", 0, 0},
      {all | tx::kDialInternational, "", "00", 100, 5},
  };
  // Every slot starts at entry 5, the one with the empty prefix. The slots below must follow the
  // order of Entries: slot 3 + 4 names entry 2, "49-69-", which stands before the shorter "49-".
  cfg.DialTable.Index.fill(5);
  cfg.DialTable.Index[1] = 3;
  cfg.DialTable.Index[2] = 0;
  cfg.DialTable.Index[3 + 1] = 1;
  cfg.DialTable.Index[3 + 4] = 2;

  cfg.ModemTable = {{tx::KeywordCode("CM"), 0x0010, 0, 0},
                    {tx::KeywordCode("V34"), 0, 0x04, 33600},
                    {tx::KeywordCode("HST"), 0, 0x01, 14400},
                    {tx::KeywordCode("XA"), 0x0100, 0, 0},
                    {tx::KeywordCode("ISDN"), 0, 0x08, 200000}};
  std::sort(cfg.ModemTable.begin(), cfg.ModemTable.end(),
            [](const tx::ModemEntry& a, const tx::ModemEntry& b) { return a.FlagHash < b.FlagHash; });

  // A number followed by another is padded to five characters: "2    201  330  " has 2, 201 and
  // 330 at offsets 0, 5 and 10.
  cfg.NodeTable = {
      {tx::kNodeInclude | 0x0F, "2    201  ", "", {}, ""},
      {tx::kNodeExclude | int32_t{tx::kTargetV7}, "2    201  330  ", "", {}, ""},
      {tx::kNodeOverride, "2    2??  1    ", "46-8-999", {tx::KeywordCode("V34"), tx::KeywordCode("CM")}, "pw"},
      {tx::kNodeOverride, "1    *", "", {}, "secret"},
      {tx::kNodeExclude | 0x0F, "3", "", {}, ""},
  };
  return cfg;
}

void CheckRecord(const tx::NodelistParser& parser, const tx::V7DataRecordStep& step) {
  const tx::NodeRecord& r = parser.Record();
  CheckText(r.SortName);
  CheckText(r.DialString);
  CheckText(r.Password);
  CheckText(r.SystemName);
  CheckText(r.Location);
  CheckText(r.Sysop);
  CheckText(r.Phone);
  for (const tx::FlagText& flag : r.Flags) CheckText(flag);
  Check(r.Kind < tx::kEntryKinds);
  Check(r.Level <= 5);

  auto record = step.DataRecord();
  Check(record.size() <= tx::kV7RecordCapacity);
  if (!record.empty()) {
    Check(record.size() >= tx::kV7RecordHeaderSize);
    // Three length bytes must account for everything behind the header: 10, 5 and 8 ask for
    // exactly 23 bytes more.
    Check(record.size() == tx::kV7RecordHeaderSize + record[15] + record[16] + record[20]);
    Check(record[20] % 2 == 0);
  }
}

const uint16_t kTargets[] = {tx::kTargetV7, tx::kTargetFd, tx::kTargetGe, tx::kTargetMd, tx::kTargetMc};
// Paired with kTargets by index; both need the same length, because only that of kTargets bounds
// the index.
const char* const kSeparators[] = {", ", " ", ", ", "_", " "};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Discard discard;
  static tx::Configuration cfg = MakeConfiguration();
  tx::SetOutput(&discard);
  if (size < 2) return 0;

  const uint8_t options = data[0];
  // One list kind and one target an input; the fuzzer's bytes choose them,
  // so that every input stays cheap and every combination is reached.
  const uint16_t listKind = static_cast<uint16_t>(data[1] & 3);
  // Example: 0x1E gives list kind 2 and 7 % 5 = 2, which is kTargetGe with ", ".
  const size_t t = static_cast<size_t>(data[1] >> 2) % std::size(kTargets);
  // All switches are set anew, since cfg outlives the input and a crash must not depend on earlier
  // ones. Example: 0xA1 turns routing on, limits MaxBaud to 9600 and sets the default zone to 0.
  cfg.UseRouting = options & 1;
  cfg.ClearPoints = options >> 1 & 1;
  cfg.StripDash = options >> 2 & 1;
  cfg.Points24Host = options >> 3 & 1;
  cfg.PointsDkHost = options >> 4 & 1;
  cfg.MaxBaud = (options & 0x20) != 0 ? 9600 : 65535;
  const uint8_t defaultExclusion = options >> 6 & 1;
  const uint16_t defaultZone = (options & 0x80) != 0 ? 0 : 2;

  std::vector<std::string> lines;
  std::string_view input(reinterpret_cast<const char*>(data + 2), size - 2);
  while (!input.empty()) {
    size_t end = input.find('\n');
    lines.emplace_back(input.substr(0, end));  // a line as read, cut at a zero byte as the reader does
    if (end == std::string_view::npos) break;
    input.remove_prefix(end + 1);
  }

  try {
    tx::CountingReport report;
    tx::CompileCounters counters;
    tx::NodelistParser parser(cfg, counters);
    tx::V7DataRecordStep step(cfg);
    parser.BeginCompilation(kTargets[t], kSeparators[t], defaultExclusion);
    if (kTargets[t] == tx::kTargetV7) parser.SetEntryStep(&step);
    parser.StartList(listKind, defaultZone);
    int32_t lineNumber = 0;
    for (const std::string& line : lines) {
      ++lineNumber;
      bool included = parser.ParseLine(line.c_str());
      CheckRecord(parser, step);
      if (included) {
        // Holds with a default zone of 0 too: a line without a zone must not be included.
        Check(parser.State().ExcludeMark == 0 && parser.Record().Zone != 0);
        if (parser.Record().Kind >= tx::kEntryPoint) Check(parser.RebuildPointLine().size() <= tx::kPointLineLength);
      } else if (parser.State().Status != tx::kParseFine) {
        tx::ReportLineError(report, line, "FUZZ.001", lineNumber, parser.State().Status);
      }
    }
    // Made from whatever state the last line left, also when there were no lines.
    parser.MakePlaceholderEntry();
    CheckRecord(parser, step);
    Check(parser.Record().Zone == tx::NodelistParser::kPlaceholderZone);
  } catch (const tx::ProgramExit&) {
  }
  tx::SetOutput(nullptr);
  return 0;
}
