// The Maindoor records built from parsed lines: every line through the
// parser with the Maindoor target, the name record, its coordinator copy,
// the node record, both key texts and the rebuilt MDPOINTS.LST line of each
// included entry; then the sorted, unique records through the B-tree writer
// for both files, whose blocks must decode and hold every key once.
//
// Input: byte 0 chooses the list kind, the switches and (bit 6) whether the
// index files are written too, which costs far more time; the rest are lines.
#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "common/exitproc.h"
#include "common/textout.h"
#include "compile/md/md_index.h"
#include "compile/md/md_record.h"
#include "config/configuration.h"
#include "fuzz/fuzz_support.h"
#include "nodelist/parser.h"

namespace {

// Turns each line the parser accepts into Maindoor name and node records, checks their keys, and
// on request writes both sets as index files and walks the resulting trees. The entry function
// collects the records; WriteAndCheck sorts and thins one set, passes it on as a work file, and
// compares the number of keys CheckIndex finds with the number of records kept. The initialiser
// must have set hostDir before that. A failed check aborts, while a ProgramExit ends the input
// quietly.
class Discard : public tx::TextSink {
 public:
  void Write(std::string_view) override {}
};

void Check(bool condition) {
  if (!condition) abort();
}

std::string hostDir;

std::string ReadHost(const std::string& path) {
  std::string content;
  FILE* f = fopen(path.c_str(), "rb");
  if (!f) return content;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, f)) > 0) content.append(buffer, n);
  fclose(f);
  return content;
}

void CheckKeys(const uint8_t* name) {
  char key[tx::kMdMaxKeyLength];
  const size_t nameLength = tx::MaindoorNameKey(name, key);
  // The shortest key allowed is an empty name, one space and a 17-character address: 0 + 1 + 17 =
  // 18.
  Check(nameLength <= tx::kMdMaxKeyLength && nameLength >= 18);
  Check(std::memchr(key, 0, nameLength) == nullptr);
  const std::string_view text(key, nameLength);
  const size_t space = text.rfind(' ');
  Check(space != std::string_view::npos && space <= tx::kMdNameLength);
  for (char c : text.substr(0, space)) Check(c != ' ' && !(c >= 'A' && c <= 'Z'));
  // The last space parts name from address. With a 5-character name and a length of 23, the
  // address is 23 - 5 - 1 = 17 characters.
  const size_t address = nameLength - space - 1;
  Check(address == 17 || address == 23);

  uint8_t node[tx::kMdNodeRecordSize];
  tx::MakeMaindoorNodeRecord(name, node);
  // Bytes 0 to 7 and 40 to 63 of the name record must stand next to each other in the node record.
  Check(std::memcmp(node, name, 8) == 0 && std::memcmp(node + 8, name + 40, 24) == 0);
  // This overwrites the buffer that the name key's view points into, so the checks on the name
  // text have to come first.
  const size_t nodeLength = tx::MaindoorNodeKey(node, key);
  Check(nodeLength <= tx::kMdMaxKeyLength && std::memchr(key, 0, nodeLength) == nullptr);
  // strchr would also match a zero byte, which the check before has ruled out.
  Check(std::strchr("NOPZ", key[0]) != nullptr);
  Check(std::strchr("@ZOHPLD", key[nodeLength - 1]) != nullptr);
}

// Walks an index file from block 0; returns the number of keys, or aborts.
size_t CheckIndex(const std::string& bytes) {
  // An index is 1030 bytes plus whole blocks of 1024, with at least one block: 1030 + 1024 = 2054.
  Check(bytes.size() >= 2054 && (bytes.size() - 1030) % 1024 == 0);
  const size_t blocks = (bytes.size() - 1030) / 1024;
  // The last block repeats the root at the start of the file, apart from its first four bytes. The
  // walk starts at the root at offset 0, so the repeat is marked as seen beforehand and a link to
  // it fails.
  Check(std::memcmp(bytes.data() + 4, bytes.data() + bytes.size() - 1020, 1020) == 0);
  std::vector<bool> seen(blocks, false);
  seen.back() = true;
  size_t keys = 0;
  auto u32 = [&](size_t at) {
    uint32_t v;
    std::memcpy(&v, bytes.data() + at, 4);
    return v;  // the fuzz hosts are little-endian
  };
  // A lambda cannot name itself, so it receives itself as an argument in order to recurse. The
  // depth limit bounds the recursion.
  auto visit = [&](auto&& self, uint32_t offset, int depth) -> void {
    Check(depth < 16);
    if (offset != 0) {
      Check(offset >= 1030 && (offset - 1030) % 1024 == 0 && (offset - 1030) / 1024 < blocks);
      const size_t index = (offset - 1030) / 1024;
      // A block other than the root carries its own file offset in its first four bytes. The seen
      // test rejects a block reached twice, which also stops cycles.
      Check(!seen[index] && u32(offset) == offset);
      seen[index] = true;
    }
    const uint16_t used = static_cast<uint16_t>(static_cast<uint8_t>(bytes[offset + 4]) |
                                                static_cast<uint8_t>(bytes[offset + 5]) << 8);
    Check(10u + used <= 1023u);
    const uint32_t leftmost = u32(offset + 6);
    if (leftmost != 0xFFFFFFFFu) self(self, leftmost, depth + 1);
    for (size_t at = offset + 10, end = at + used; at < end;) {
      // An entry is a 4-byte link, a 4-byte value, the key text and a zero, so a key of 18
      // characters takes 27 bytes. Fewer than 9 bytes left could not hold one, and the search for
      // the zero would start past the used part.
      Check(end - at >= 9);
      const void* zero = std::memchr(bytes.data() + at + 8, 0, end - at - 8);
      Check(zero != nullptr);
      const size_t length = static_cast<size_t>(static_cast<const char*>(zero) - (bytes.data() + at + 8));
      Check(length > 0 && u32(at + 4) < (1u << 24));
      ++keys;
      const uint32_t link = u32(at);
      // The link leads to the subtree after this key; 0xFFFFFFFF means there is none.
      if (link != 0xFFFFFFFFu) self(self, link, depth + 1);
      at += length + 9;
    }
    for (size_t i = offset + 10 + used; i < offset + 1024; ++i) Check(bytes[i] == 0);
  };
  visit(visit, 0, 0);
  // A block that no link reaches would be lost to a search, so it fails here.
  for (bool b : seen) Check(b);
  return keys;
}

// Sorts and drops duplicates as the merge would, then writes one index.
void WriteAndCheck(std::vector<uint8_t> records, const tx::SortSpec& spec, tx::MdKey key) {
  const size_t size = static_cast<size_t>(spec.RecordSize);
  const size_t count = records.size() / size;
  tx::RunSort(records.data(), static_cast<int32_t>(count), spec);
  std::string unique;
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* r = records.data() + i * size;
    // Sorting puts equal records side by side, so comparing with the one just before is enough,
    // even if that one was itself dropped.
    if (i > 0 && spec.CompareRecords(r - size, r) == 0) continue;
    unique.append(reinterpret_cast<const char*>(r), size);
  }
  FILE* f = fopen((hostDir + "/$ME$.$1").c_str(), "wb");
  Check(f != nullptr);
  if (!unique.empty()) Check(fwrite(unique.data(), 1, unique.size(), f) == unique.size());
  // The file must be closed before the index writer opens it through drive C:, or buffered records
  // could be absent from it.
  fclose(f);
  const tx::SortWork work{"C:\\", {}};
  Check(tx::WriteMaindoorIndex("C:\\MD.NDX", "C:\\$ME$.$1", key, work) == 0);
  Check(CheckIndex(ReadHost(hostDir + "/MD.NDX")) == unique.size() / size);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  hostDir = fuzzsupport::MapDriveToScratch("fuzz_md_record");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Discard discard;
  static tx::Configuration cfg;
  tx::SetOutput(&discard);
  if (size == 0) return 0;
  const uint8_t options = data[0];
  const uint16_t listKind = options & 3;
  cfg.UseRouting = options >> 2 & 1;
  cfg.ClearPoints = options >> 3 & 1;
  cfg.Points24Host = options >> 4 & 1;
  cfg.PointsDkHost = options >> 5 & 1;

  std::vector<std::string> lines;
  std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);
  // The cap on lines bounds the time one input can take.
  while (!input.empty() && lines.size() < 4000) {
    size_t end = input.find('\n');
    lines.emplace_back(input.substr(0, end));
    if (end == std::string_view::npos) break;
    input.remove_prefix(end + 1);
  }

  try {
    tx::CompileCounters counters;
    tx::NodelistParser parser(cfg, counters);
    parser.BeginCompilation(tx::kTargetMd, "_", 0);
    parser.StartList(listKind, 2);
    std::vector<uint8_t> names, nodes;
    uint32_t offset = 0;
    uint8_t listNumber = options;
    // Both sets grow together, one node record for each name record. The bytes are copied, so the
    // caller may reuse its buffer.
    auto add = [&](const uint8_t* record) {
      CheckKeys(record);
      names.insert(names.end(), record, record + tx::kMdNameRecordSize);
      uint8_t node[tx::kMdNodeRecordSize];
      tx::MakeMaindoorNodeRecord(record, node);
      nodes.insert(nodes.end(), node, node + tx::kMdNodeRecordSize);
    };
    for (const std::string& line : lines) {
      if (!parser.ParseLine(line.c_str())) continue;
      const tx::NodeRecord& entry = parser.Record();
      const tx::MdLetters letters = tx::MaindoorLetters(entry.Kind);
      Check(letters.Type != 0 && letters.Class != 0);
      if (entry.Kind >= tx::kEntryPoint) {
        // The line must stay one line of MDPOINTS.LST.
        std::string_view point = parser.RebuildPointLine();
        Check(point.size() <= tx::kPointLineLength);
        // The length 3 is given because a view made from the literal alone would stop before the
        // zero byte.
        Check(point.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos);
      }
      uint8_t record[tx::kMdNameRecordSize];
      tx::MakeMaindoorNameRecord(entry, offset, listNumber, record);
      // The list number fills the top byte above the offset: offset 0x123 in list 0x45 gives
      // 0x45000123.
      Check(tx::MaindoorDataOffset(record) == (offset | static_cast<uint32_t>(listNumber) << 24));
      add(record);
      // The copy is made in the same buffer, so the original record has to be added before this
      // call.
      if (tx::MakeCoordinatorCopy(record)) {
        Check(record[7] == 'O' || record[7] == 'Z');
        add(record);
      }
      // The offset moves on by the line and two bytes for its end, so a 30-character line at 0
      // leads to 32. The mask keeps it below the limit. Skipped lines do not count, so it is not
      // the position in the input.
      offset = (offset + static_cast<uint32_t>(line.size()) + 2) & (tx::kMdOffsetLimit - 1);
    }
    // The placeholder becomes the parser's current record, so it comes after the loop. It also
    // gives both sets at least one record when no line was accepted.
    parser.MakePlaceholderEntry();
    uint8_t placeholder[tx::kMdNameRecordSize];
    tx::MakeMaindoorNameRecord(parser.Record(), 0, 0, placeholder);
    add(placeholder);
    if (options & 0x40) {
      WriteAndCheck(std::move(names), tx::MaindoorNameSortSpec(), tx::MdKey::Name);
      WriteAndCheck(std::move(nodes), tx::MaindoorNodeSortSpec(), tx::MdKey::Node);
    }
  } catch (const tx::ProgramExit&) {
  }
  // Reached after a ProgramExit as well, so the sink is detached on that path too.
  tx::SetOutput(nullptr);
  return 0;
}
