// The bytes of a save, in the order and with the values of the file.
#include <cstring>

#include "config/byte_io.h"
#include "config/compiled_tables.h"
#include "config/config_blocks.h"
#include "config/config_image.h"
#include "config/record_codec.h"
#include "config/table_compilers.h"
#include "config/v7_translations.h"

namespace tx {
namespace {

// The Version7 node-flag bits whose names are fixed whatever the flags map to.
struct FixedFlagName {
  size_t Entry;
  const char* Name;
};
constexpr FixedFlagName kFixedFlagNames[] = {{8, "Hub"},  {9, "Host"},   {10, "Region"}, {11, "Zone"},
                                             {12, "CM"},  {20, "Point"}, {23, "Routed"}};

template <class Record>
void WriteList(ByteWriter& out, const std::vector<Record>& list) {
  for (const Record& r : list) RecordCodec<Record>::Write(out, r);
}

// The stars take the width of one record of that list, so a reader going record by record meets
// them as one.
template <class Record>
void WriteEndRecord(ByteWriter& out) {
  out.Fill('*', RecordCodec<Record>::kSize);
}

// A record table located by its directory pair: the records, then the end
// record, which the pair's size does not cover.
template <class Record>
SectionPair WriteRecordTable(ByteWriter& out, const std::vector<Record>& list) {
  // Position is the length of the image, so it is an absolute offset as long as out writes the
  // image from its first byte.
  SectionPair pair;
  pair.Offset = static_cast<int32_t>(out.Position());
  WriteList(out, list);
  pair.Size = static_cast<int32_t>(out.Position()) - pair.Offset;
  WriteEndRecord<Record>(out);
  return pair;
}

SectionPair AppendTable(std::vector<uint8_t>& image, const std::vector<uint8_t>& table) {
  // Offset is taken before the insert. Unlike in WriteRecordTable, the size covers the end record,
  // which the encoders have put into the table.
  SectionPair pair{static_cast<int32_t>(table.size()), static_cast<int32_t>(image.size())};
  image.insert(image.end(), table.begin(), table.end());
  return pair;
}

void OverwriteAt(std::vector<uint8_t>& image, size_t offset, const std::vector<uint8_t>& bytes) {
  // Requires that image already reaches to offset plus the new bytes; it does not grow.
  std::memcpy(image.data() + offset, bytes.data(), bytes.size());
}

}  // namespace

std::vector<uint8_t> BuildConfigurationImage(SetupConfiguration& setup, ConfigPrompts& ui) {
  Configuration& blocks = setup.Blocks;
  // Both calls change fields that the block loop writes, so they must run before it.
  SetBuiltInArchiverFields(blocks);
  RebuildXlatTable(setup.Translations, blocks.V7XlatTable);

  ui.SaveStep(1);
  std::vector<uint8_t> image;
  ByteWriter out(image);
  SectionDirectory directory{};
  out.Fill(0, kHeaderSize);  // the header goes in last: a file cut short is never taken for a whole one
  // Zeros of the final width hold the place until the offsets are known.
  WriteSectionDirectory(out, directory);
  for (const ConfigBlock& block : ConfigurationBlocks()) block.Write(out, blocks);

  // No directory pair locates these five lists; a loader finds them by their order and end
  // records.
  WriteList(out, setup.Modems);
  WriteEndRecord<ModemSource>(out);
  WriteList(out, setup.Dials);
  WriteEndRecord<DialSource>(out);
  WriteList(out, setup.Costs);
  WriteEndRecord<CostSource>(out);
  WriteList(out, setup.Overrides);
  WriteEndRecord<NodeOverrideSource>(out);
  WriteList(out, setup.InclExcl);
  WriteEndRecord<NodeInclExclSource>(out);

  directory[kPairExecTable] = WriteRecordTable(out, blocks.ExecTable);
  directory[kPairMagicTable] = WriteRecordTable(out, blocks.MagicTable);
  // Cleared first, or options of definitions since removed would stay set. Options 1 and 4 combine
  // to 5. The ListSummary block is already in the image, so the result reaches it through front.
  blocks.NodelistOptionsAll = 0;
  blocks.DescOptionsAll = 0;
  for (const NodelistDef& d : blocks.NodelistTable) {
    blocks.NodelistOptionsAll |= d.Options;
    blocks.DescOptionsAll |= d.DescFlags;
  }
  directory[kPairNodelistTable] = WriteRecordTable(out, blocks.NodelistTable);

  ui.SaveStep(2);
  blocks.DialTable = CompileDialTable(blocks, setup.Dials, setup.Costs, ui);
  blocks.ModemTable = CompileModemTable(setup.Modems, blocks.FlagNames, ui);
  blocks.NodeTable = CompileNodeTable(setup.InclExcl, setup.Overrides, blocks, ui);
  directory[kPairDialTable] = AppendTable(image, EncodeDialTable(blocks.DialTable));
  directory[kPairModemTable] = AppendTable(image, EncodeModemTable(blocks.ModemTable));
  directory[kPairNodeTable] = AppendTable(image, EncodeNodeTable(blocks.NodeTable));

  ui.SaveStep(3);
  // Set after the compilers have run, so these names replace whatever stands in their entries.
  for (const auto& fixed : kFixedFlagNames) blocks.FlagNames[fixed.Entry] = fixed.Name;
  // Header, directory, ListSummary and FlagNames are adjacent, 10 + 56 + 8 + 1152 = 1226 bytes, so
  // a single overwrite covers them.
  std::vector<uint8_t> front;
  ByteWriter frontOut(front);
  WriteHeader(frontOut);
  WriteSectionDirectory(frontOut, directory);
  WriteListSummary(frontOut, blocks);
  WriteFlagNames(frontOut, blocks);
  OverwriteAt(image, kHeaderOffset, front);
  return image;
}

}  // namespace tx
