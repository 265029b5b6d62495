/*
 * Describes the fixed front of the file as lists of fields and derives both writing and reading
 * from them. RecordLayout specialisations cover the header, directory pairs and archivers; the
 * other lists name members of Configuration. Block ties such a list to its name, offset, computed
 * size and a pair of functions, and ConfigurationBlocks hands out the resulting table, which a
 * save writes in sequence and a load reads by offset. The header and section directory stand
 * before these blocks and have their own functions. Compile-time checks compare the sizes with the
 * offsets.
 */
#include "config/config_blocks.h"

#include "common/fileops.h"
#include "config/configfile.h"
#include "config/field_layout.h"
#include "config/record_codec.h"

namespace tx {
namespace layout {

// The specialisations must stand before the first use of RecordCodec or RecordOf with their types.
// The magic's 8 bytes, version and platform add up to the 10 of kHeaderSize.
template <>
struct RecordLayout<ConfigHeader> {
  static constexpr auto kFields = std::tuple{
      // A zero-terminated text: it never runs into the version byte.
      Field(&ConfigHeader::Magic, Chars(8)),
      Field(&ConfigHeader::Version, U8),
      Field(&ConfigHeader::Platform, U8),
  };
};

template <>
struct RecordLayout<SectionPair> {
  static constexpr auto kFields = std::tuple{
      Field(&SectionPair::Size, I32),
      Field(&SectionPair::Offset, I32),
  };
};

// The widths add up to 4 + 1 + 2 + 4 + 8 + 2 + 80 + 80 = 181 bytes, and the four sets of nine to
// 6516. A text field keeps one byte for its closing zero, so Extension has room for three
// characters.
template <>
struct RecordLayout<ArchiverDef> {
  static constexpr auto kFields = std::tuple{
      Field(&ArchiverDef::Extension, Chars(4)),
      Field(&ArchiverDef::ArchiverId, Char),
      // A zero byte, then the byte in which tarnix keeps its run-time bits:
      // they start clear in every run and never go into the file.
      Reserved(2),
      Field(&ArchiverDef::SigOffset, I32),
      Field(&ArchiverDef::Signature, Chars(8)),
      Field(&ArchiverDef::Swap, U16),
      Field(&ArchiverDef::Program, Chars(80)),
      Field(&ArchiverDef::Arguments, Chars(80)),
  };
};

}  // namespace layout

namespace {

using namespace layout;

constexpr auto kDirectoryCodec = ArrayOf<7>(RecordOf<SectionPair>);

// The fixed blocks after the section directory, each a field list over the
// configuration.
constexpr auto kListSummaryFields = std::tuple{
    Field(&Configuration::NodelistOptionsAll, U16),
    Field(&Configuration::DescOptionsAll, U16),
    Field(&Configuration::V7Default, U8),
    Field(&Configuration::FdDefault, U8),
    Field(&Configuration::GoldedDefault, U8),
    Field(&Configuration::MaindoorDefault, U8),
};

// A length byte and 47 text bytes per name: 24 * 48 = 1152 bytes.
constexpr auto kFlagNamesFields = std::tuple{
    Field(&Configuration::FlagNames, ArrayOf<24>(LengthPrefixed(47))),
};

// [ArchiverSet][archiver number - 1].
constexpr auto kArchiversFields = std::tuple{
    Field(&Configuration::Archivers, ArrayOf<4>(ArrayOf<9>(RecordOf<ArchiverDef>))),
};

constexpr auto kSwapOptionsFields = std::tuple{
    Field(&Configuration::ArcSwap, U16),
    Field(&Configuration::ExeSwap, U16),
};

// List order is file order. Two paths of equal width can be swapped here without failing the size
// checks below, yet existing files would then load each into the other's member. A path keeps at
// most 79 bytes.
constexpr auto kPathsFields = std::tuple{
    Field(&Configuration::LstPath, Chars(80)),
    Field(&Configuration::Inbound, Chars(80)),
    Field(&Configuration::TmpPath, Chars(80)),
    Field(&Configuration::V7Path, Chars(80)),
    Field(&Configuration::RaWorkPath1, Chars(80)),
    Field(&Configuration::RaWorkPath2, Chars(80)),
    Field(&Configuration::SemPath, Chars(80)),
    Field(&Configuration::TerPath, Chars(80)),
    Field(&Configuration::BbsPath, Chars(80)),
    Field(&Configuration::Inbound2, Chars(80)),
    Field(&Configuration::BadPath, Chars(80)),
    Field(&Configuration::OldPath, Chars(80)),
    Field(&Configuration::PopPath, Chars(80)),
    Field(&Configuration::LogFile, Chars(80)),
    Field(&Configuration::LogType, U16),
    Field(&Configuration::LogLevel, U16),
};

constexpr auto kDialOptionsFields = std::tuple{
    Field(&Configuration::DialDomestic, Chars(20)),
    Field(&Configuration::DialInternational, Chars(20)),
    Field(&Configuration::Country, U16),
    Field(&Configuration::CostDomestic, U16),
    Field(&Configuration::CostInternational, U16),
    Field(&Configuration::FeeDomestic, U16),
    Field(&Configuration::FeeInternational, U16),
};

// UnusedSwitch keeps its place because removing it would shift the switches after it by two bytes.
constexpr auto kSwitchesFields = std::tuple{
    Field(&Configuration::QuitNoFind, U16),
    Field(&Configuration::UnusedSwitch, U16),  // no keyword sets it
    Field(&Configuration::AddInternet, U16),
    Field(&Configuration::MailerType, U16),
    Field(&Configuration::Points24Host, U16),
    Field(&Configuration::PointsDkHost, U16),
    Field(&Configuration::StripDash, U16),
    Field(&Configuration::ClearPoints, U16),
    Field(&Configuration::UseRouting, U16),
    Field(&Configuration::FidoUser, U16),
    Field(&Configuration::SysopNdx, U16),
    Field(&Configuration::OldGolded, U16),
    Field(&Configuration::SwePulse, U16),
    Field(&Configuration::MaxBaud, U16),
};

// Indexed by character code.
constexpr auto kXlatTableFields = std::tuple{
    Field(&Configuration::V7XlatTable, ArrayOf<256>(U16)),
};

// No member stands behind these bytes; they hold the template block at its offset.
constexpr auto kReservedFields = std::tuple{Reserved(632)};

constexpr auto kTemplateFields = std::tuple{
    Field(&Configuration::NodelistTemplate, RecordOf<NodelistDef>),
};

// Taking the list as a template argument gives a function per list with the plain signature that
// ConfigBlock's pointers need.
template <const auto& Fields>
void WriteBlock(ByteWriter& out, const Configuration& cfg) {
  WriteFields(out, cfg, Fields);
}

template <const auto& Fields>
void ReadBlock(ByteReader& in, Configuration& cfg) {
  ReadFields(in, cfg, Fields);
}

template <const auto& Fields>
constexpr ConfigBlock Block(const char* name, size_t offset, bool readByTarnix) {
  return {name, offset, LayoutSize(Fields), readByTarnix, WriteBlock<Fields>, ReadBlock<Fields>};
}

// BuildConfigurationImage writes the blocks one after another without looking at Offset, so this
// order decides where they land. The false on the template makes DecodeConfiguration leave it out.
constexpr ConfigBlock kBlocks[] = {
    Block<kListSummaryFields>("ListSummary", kListSummaryOffset, true),
    Block<kFlagNamesFields>("FlagNames", kFlagNamesOffset, true),
    Block<kArchiversFields>("Archivers", kArchiversOffset, true),
    Block<kSwapOptionsFields>("SwapOptions", kSwapOptionsOffset, true),
    Block<kPathsFields>("Paths", kPathsOffset, true),
    Block<kDialOptionsFields>("DialOptions", kDialOptionsOffset, true),
    Block<kSwitchesFields>("Switches", kSwitchesOffset, true),
    Block<kXlatTableFields>("V7XlatTable", kV7XlatTableOffset, true),
    Block<kReservedFields>("ReservedBlock", kReservedBlockOffset, true),
    Block<kTemplateFields>("NodelistTemplate", kNodelistTemplateOffset, false),
};

// Every block ends where the next begins, and the last where the variable
// part begins: the field lists and the offsets the other program reads by
// cannot drift apart.
constexpr bool BlocksFollowEachOther() {
  // The header and directory end at 66; ListSummary adds 8, so FlagNames must start at 74 and the
  // next block at 1226.
  size_t at = kListSummaryOffset;
  for (const ConfigBlock& block : kBlocks) {
    if (block.Offset != at) return false;
    at += block.Size;
  }
  return at == kVariablePartOffset;
}
static_assert(BlocksFollowEachOther());
static_assert(RecordCodec<ConfigHeader>::kSize == kHeaderSize);
static_assert(kHeaderSize + kDirectoryCodec.Width() == kListSummaryOffset);
static_assert(RecordCodec<ArchiverDef>::kSize == kArchiverDefSize);

}  // namespace

void WriteHeader(ByteWriter& out) {
  RecordCodec<ConfigHeader>::Write(out, {kConfigMagic, kConfigVersion, kConfigPlatform});
}

ConfigHeader ReadHeader(ByteReader& in) { return RecordCodec<ConfigHeader>::Read(in); }

bool HasConfigMagic(const ConfigHeader& header) {
  // Magic ends at the first zero, so bytes behind it do not count; "TARNIX" passes as well.
  return EqualNoCase(header.Magic, kConfigMagic);
}

void WriteSectionDirectory(ByteWriter& out, const SectionDirectory& directory) {
  kDirectoryCodec.Write(out, directory);
}

SectionDirectory ReadSectionDirectory(ByteReader& in) {
  SectionDirectory directory;
  kDirectoryCodec.Read(in, directory);
  return directory;
}

// Uses the same list as the ListSummary block, so a rewrite cannot differ in layout from the first
// write.
void WriteListSummary(ByteWriter& out, const Configuration& cfg) { WriteFields(out, cfg, kListSummaryFields); }

void WriteFlagNames(ByteWriter& out, const Configuration& cfg) { WriteFields(out, cfg, kFlagNamesFields); }

std::span<const ConfigBlock> ConfigurationBlocks() { return kBlocks; }

}  // namespace tx
