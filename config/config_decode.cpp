// tarnix's view of a TARNIX.BIN image.
#include <span>

#include "config/compiled_tables.h"
#include "config/config_blocks.h"
#include "config/configfile.h"
#include "config/record_codec.h"

namespace tx {
namespace {

// The bytes of a section, or false when the pair points outside the image.
bool SectionOf(std::span<const uint8_t> image, const SectionPair& pair, std::span<const uint8_t>& section) {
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
  const size_t count = section.size() / RecordCodec<Record>::kSize;
  records.reserve(count);
  ByteReader in(section);
  for (size_t i = 0; i < count; ++i) records.push_back(RecordCodec<Record>::Read(in));
  return records;
}

}  // namespace

DecodeResult DecodeConfiguration(std::span<const uint8_t> image, Configuration& cfg) {
  if (image.size() < kHeaderSize) return DecodeResult::Damaged;
  ByteReader headerIn(image.first(kHeaderSize));
  const ConfigHeader header = ReadHeader(headerIn);
  if (!HasConfigMagic(header)) return DecodeResult::BadMagic;
  // Another version may lay out everything else differently: its platform
  // byte means nothing here.
  if (header.Version != kConfigVersion) return DecodeResult::BadVersion;
  if (header.Platform != kConfigPlatform) return DecodeResult::BadPlatform;
  if (image.size() < static_cast<size_t>(kVariablePartOffset)) return DecodeResult::Damaged;

  Configuration loaded;
  ByteReader directoryIn(image.subspan(kSectionDirectoryOffset, 56));
  const SectionDirectory directory = ReadSectionDirectory(directoryIn);
  for (const ConfigBlock& block : ConfigurationBlocks()) {
    if (!block.ReadByTarnix) continue;
    ByteReader in(image.subspan(block.Offset, block.Size));
    block.Read(in, loaded);
  }

  // Pair 3 is unused and never looked at.
  std::span<const uint8_t> section;
  if (!SectionOf(image, directory[kPairDialTable], section) || !DecodeDialTable(section, loaded.DialTable))
    return DecodeResult::Damaged;
  if (!SectionOf(image, directory[kPairModemTable], section) || !DecodeModemTable(section, loaded.ModemTable))
    return DecodeResult::Damaged;
  if (!SectionOf(image, directory[kPairExecTable], section)) return DecodeResult::Damaged;
  loaded.ExecTable = ReadRecords<ExecEntry>(section);
  if (!SectionOf(image, directory[kPairMagicTable], section)) return DecodeResult::Damaged;
  loaded.MagicTable = ReadRecords<MagicEntry>(section);
  if (!SectionOf(image, directory[kPairNodeTable], section) || !DecodeNodeTable(section, loaded.NodeTable))
    return DecodeResult::Damaged;
  if (!SectionOf(image, directory[kPairNodelistTable], section)) return DecodeResult::Damaged;
  loaded.NodelistTable = ReadRecords<NodelistDef>(section);

  cfg = std::move(loaded);
  return DecodeResult::Ok;
}

}  // namespace tx
