// nlsetup's load of the bytes of TARNIX.BIN.
#include "config/byte_io.h"
#include "config/config_blocks.h"
#include "config/config_image.h"
#include "config/record_codec.h"
#include "config/v7_translations.h"

namespace tx {
namespace {

// Appends the records of one list; stops after its end record, at a partial
// record or at the end of the image. Returns false when the image ended, so
// that the lists after it are not looked for.
template <class Record>
bool ReadList(std::span<const uint8_t> image, size_t& at, std::vector<Record>& list) {
  constexpr size_t kSize = RecordCodec<Record>::kSize;
  while (image.size() - at >= kSize) {
    std::span<const uint8_t> record = image.subspan(at, kSize);
    at += kSize;
    if (IsEndRecord(record)) return true;
    ByteReader in(record);
    list.push_back(RecordCodec<Record>::Read(in));
  }
  return false;
}

}  // namespace

SetupImageResult ParseSetupImage(std::span<const uint8_t> image, SetupConfiguration& setup, bool& changed) {
  if (image.size() < kHeaderSize) return SetupImageResult::NotTarnix;
  ByteReader headerIn(image.first(kHeaderSize));
  const ConfigHeader header = ReadHeader(headerIn);
  if (!HasConfigMagic(header)) return SetupImageResult::NotTarnix;
  if (header.Version != kConfigVersion) return SetupImageResult::OtherVersion;
  // Saved again in this platform's form.
  if (header.Platform != kConfigPlatform) changed = true;

  Configuration& blocks = setup.Blocks;
  for (const ConfigBlock& block : ConfigurationBlocks()) {
    if (block.Offset + block.Size > image.size()) break;
    ByteReader in(image.subspan(block.Offset, block.Size));
    block.Read(in, blocks);
  }
  setup.Translations = TranslationsFromXlatTable(blocks.V7XlatTable);

  size_t at = kVariablePartOffset;
  if (at <= image.size()) {
    const bool more = ReadList(image, at, setup.Modems) && ReadList(image, at, setup.Dials) &&
                      ReadList(image, at, setup.Costs) && ReadList(image, at, setup.Overrides) &&
                      ReadList(image, at, setup.InclExcl) && ReadList(image, at, blocks.ExecTable) &&
                      ReadList(image, at, blocks.MagicTable) && ReadList(image, at, blocks.NodelistTable);
    // What follows the definitions is tarnix's: the compiled tables.
    (void)more;
  }
  SetBuiltInArchiverFields(blocks);
  return SetupImageResult::Loaded;
}

}  // namespace tx
