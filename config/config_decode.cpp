// tarnix's view of a TARNIX.BIN image.
#include <span>
#include <string>

#include "config/compiled_tables.h"
#include "config/config_blocks.h"
#include "config/config_file_io.h"
#include "config/configfile.h"
#include "config/record_codec.h"

namespace tx {
namespace {

// The bytes of a section, or false when the pair points outside the image.
bool SectionOf(std::span<const uint8_t> image, const SectionPair& pair, std::span<const uint8_t>& section) {
  // Signs are tested before the casts, which would turn a negative value into a huge one. The end
  // is summed in 64 bits because two int32 can overflow. An empty section may lie right at the
  // image's end.
  if (pair.Size < 0 || pair.Offset < 0) return false;
  const int64_t end = static_cast<int64_t>(pair.Offset) + pair.Size;
  if (end > static_cast<int64_t>(image.size())) return false;
  section = image.subspan(static_cast<size_t>(pair.Offset), static_cast<size_t>(pair.Size));
  return true;
}

// Whole records only; a partial record at the end of the section is not one.
template <class Record>
std::vector<Record> ReadRecords(std::span<const uint8_t> section) {
  std::vector<Record> records;
  // Rounds down, so the reads below stay inside the section; two and a half records give two.
  const size_t count = section.size() / RecordCodec<Record>::kSize;
  records.reserve(count);
  ByteReader in(section);
  for (size_t i = 0; i < count; ++i) records.push_back(RecordCodec<Record>::Read(in));
  return records;
}

}  // namespace

DecodeResult DecodeConfiguration(std::span<const uint8_t> image, Configuration& cfg) {
  std::string fault;
  return DecodeConfiguration(image, cfg, fault);
}

// cfg changes only on Ok, since everything is gathered in loaded first. fault is written only for
// Damaged; the other results leave the caller's text as it was.
DecodeResult DecodeConfiguration(std::span<const uint8_t> image, Configuration& cfg, std::string& fault) {
  const auto damaged = [&fault](std::string what) {
    fault = std::move(what);
    return DecodeResult::Damaged;
  };
  const std::string size = std::to_string(image.size());
  // Must precede image.first, which requires that many bytes.
  if (image.size() < kHeaderSize) return damaged("the file is cut short (" + size + " bytes)");
  ByteReader headerIn(image.first(kHeaderSize));
  const ConfigHeader header = ReadHeader(headerIn);
  if (!HasConfigMagic(header)) return DecodeResult::BadMagic;
  // Another version may lay out everything else differently: its platform
  // byte means nothing here.
  if (header.Version != kConfigVersion) return DecodeResult::BadVersion;
  if (header.Platform != kConfigPlatform) return DecodeResult::BadPlatform;
  // Once the image is this long, the directory and the blocks lie inside it, because the last
  // block ends at kVariablePartOffset; their subspan calls need no further test.
  if (image.size() < static_cast<size_t>(kVariablePartOffset))
    return damaged("the file is cut short (" + size + " bytes, the fixed part alone takes " +
                   std::to_string(kVariablePartOffset) + ")");

  Configuration loaded;
  ByteReader directoryIn(image.subspan(kSectionDirectoryOffset, 56));
  const SectionDirectory directory = ReadSectionDirectory(directoryIn);
  for (const ConfigBlock& block : ConfigurationBlocks()) {
    // Skips NodelistTemplate, which keeps its default value in loaded.
    if (!block.ReadByTarnix) continue;
    ByteReader in(image.subspan(block.Offset, block.Size));
    block.Read(in, loaded);
  }

  // Pair 3 is unused and never looked at.
  std::span<const uint8_t> section;
  const auto outside = [&](const char* table, int pair) {
    const SectionPair& p = directory[static_cast<size_t>(pair)];
    return damaged("the " + std::string(table) + " lies outside the file (offset " + std::to_string(p.Offset) +
                   ", " + std::to_string(p.Size) + " bytes, in a file of " + size + ")");
  };
  const auto malformed = [&](const char* table) { return damaged("the " + std::string(table) + " does not decode"); };
  // Tables are taken in this order, and the first bad one decides the fault. An empty section
  // passes and gives an empty table.
  if (!SectionOf(image, directory[kPairDialTable], section)) return outside("dial table", kPairDialTable);
  if (!DecodeDialTable(section, loaded.DialTable)) return malformed("dial table");
  if (!SectionOf(image, directory[kPairModemTable], section)) return outside("flag table", kPairModemTable);
  if (!DecodeModemTable(section, loaded.ModemTable)) return malformed("flag table");
  if (!SectionOf(image, directory[kPairExecTable], section)) return outside("command table", kPairExecTable);
  // The pair's size leaves out the end record, so the section is records alone. A size that is no
  // multiple of the record is not a fault here.
  loaded.ExecTable = ReadRecords<ExecEntry>(section);
  if (!SectionOf(image, directory[kPairMagicTable], section)) return outside("magic file table", kPairMagicTable);
  loaded.MagicTable = ReadRecords<MagicEntry>(section);
  if (!SectionOf(image, directory[kPairNodeTable], section)) return outside("node table", kPairNodeTable);
  if (!DecodeNodeTable(section, loaded.NodeTable)) return malformed("node table");
  if (!SectionOf(image, directory[kPairNodelistTable], section))
    return outside("table of nodelist definitions", kPairNodelistTable);
  loaded.NodelistTable = ReadRecords<NodelistDef>(section);

  cfg = std::move(loaded);
  return DecodeResult::Ok;
}

// The size is passed apart from the image, because ReadFileImage may have cut the image at its
// limit. An empty result means just that no damage was found: a wrong magic, version or platform
// also gives it.
std::string ConfigurationFault(std::span<const uint8_t> image, uint64_t fileSize) {
  if (fileSize > kMaxConfigFileSize)
    return "the file holds " + std::to_string(fileSize) + " bytes, more than the " +
           std::to_string(kMaxConfigFileSize) + " a configuration may have";
  Configuration cfg;
  std::string fault;
  return DecodeConfiguration(image, cfg, fault) == DecodeResult::Damaged ? fault : std::string();
}

}  // namespace tx
