#include "config/config_blocks.h"

#include "common/fileops.h"
#include "config/configfile.h"
#include "config/record_codec.h"
#include "config/text_fields.h"

namespace tx {
namespace {

constexpr size_t kFlagNameLength = 47;
constexpr size_t kReservedSize = 632;

void WriteArchiver(ByteWriter& out, const ArchiverDef& a) {
  out.Chars(a.Extension, 4);
  out.U8(static_cast<uint8_t>(a.ArchiverId));
  out.U8(0);
  // Run-time bits of tarnix never go into the file.
  out.U8(0);
  out.I32(a.SigOffset);
  out.Chars(a.Signature, 8);
  out.U16(a.Swap);
  out.Chars(a.Program, 80);
  out.Chars(a.Arguments, 80);
}

ArchiverDef ReadArchiver(ByteReader& in) {
  ArchiverDef a;
  a.Extension = in.Chars(4);
  a.ArchiverId = static_cast<char>(in.U8());
  in.Skip(1);
  in.Skip(1);  // RunFlags start clear in every run
  a.SigOffset = in.I32();
  a.Signature = in.Chars(8);
  a.Swap = in.U16();
  a.Program = in.Chars(80);
  a.Arguments = in.Chars(80);
  return a;
}

void ReadListSummary(ByteReader& in, Configuration& c) {
  c.NodelistOptionsAll = in.U16();
  c.DescOptionsAll = in.U16();
  c.V7Default = in.U8();
  c.FdDefault = in.U8();
  c.GoldedDefault = in.U8();
  c.MaindoorDefault = in.U8();
}

void ReadFlagNames(ByteReader& in, Configuration& c) {
  for (auto& name : c.FlagNames) name = in.LengthPrefixed(kFlagNameLength);
}

void WriteArchivers(ByteWriter& out, const Configuration& c) {
  for (const auto& set : c.Archivers)
    for (const auto& archiver : set) WriteArchiver(out, archiver);
}

void ReadArchivers(ByteReader& in, Configuration& c) {
  for (auto& set : c.Archivers)
    for (auto& archiver : set) archiver = ReadArchiver(in);
}

void WriteSwapOptions(ByteWriter& out, const Configuration& c) {
  out.U16(c.ArcSwap);
  out.U16(c.ExeSwap);
}

void ReadSwapOptions(ByteReader& in, Configuration& c) {
  c.ArcSwap = in.U16();
  c.ExeSwap = in.U16();
}

// The 14 directory and file fields of Paths in file order.
std::array<std::string Configuration::*, 14> PathFields() {
  return {&Configuration::LstPath,     &Configuration::Inbound,     &Configuration::TmpPath,
          &Configuration::V7Path,      &Configuration::RaWorkPath1, &Configuration::RaWorkPath2,
          &Configuration::SemPath,     &Configuration::TerPath,     &Configuration::BbsPath,
          &Configuration::Inbound2,    &Configuration::BadPath,     &Configuration::OldPath,
          &Configuration::PopPath,     &Configuration::LogFile};
}

void WritePaths(ByteWriter& out, const Configuration& c) {
  for (auto field : PathFields()) out.Chars(c.*field, 80);
  out.U16(c.LogType);
  out.U16(c.LogLevel);
}

void ReadPaths(ByteReader& in, Configuration& c) {
  for (auto field : PathFields()) c.*field = in.Chars(80);
  c.LogType = in.U16();
  c.LogLevel = in.U16();
}

void WriteDialOptions(ByteWriter& out, const Configuration& c) {
  out.Chars(c.DialDomestic, 20);
  out.Chars(c.DialInternational, 20);
  out.U16(c.Country);
  out.U16(c.CostDomestic);
  out.U16(c.CostInternational);
  out.U16(c.FeeDomestic);
  out.U16(c.FeeInternational);
}

void ReadDialOptions(ByteReader& in, Configuration& c) {
  c.DialDomestic = in.Chars(20);
  c.DialInternational = in.Chars(20);
  c.Country = in.U16();
  c.CostDomestic = in.U16();
  c.CostInternational = in.U16();
  c.FeeDomestic = in.U16();
  c.FeeInternational = in.U16();
}

std::array<uint16_t Configuration::*, 14> SwitchFields() {
  return {&Configuration::QuitNoFind, &Configuration::UnusedSwitch,     &Configuration::AddInternet,
          &Configuration::MailerType, &Configuration::Points24Host, &Configuration::PointsDkHost,
          &Configuration::StripDash,  &Configuration::ClearPoints,  &Configuration::UseRouting,
          &Configuration::FidoUser,   &Configuration::SysopNdx,     &Configuration::OldGolded,
          &Configuration::SwePulse,   &Configuration::MaxBaud};
}

void WriteSwitches(ByteWriter& out, const Configuration& c) {
  for (auto field : SwitchFields()) out.U16(c.*field);
}

void ReadSwitches(ByteReader& in, Configuration& c) {
  for (auto field : SwitchFields()) c.*field = in.U16();
}

void WriteXlatTable(ByteWriter& out, const Configuration& c) {
  for (uint16_t entry : c.V7XlatTable) out.U16(entry);
}

void ReadXlatTable(ByteReader& in, Configuration& c) {
  for (uint16_t& entry : c.V7XlatTable) entry = in.U16();
}

void WriteReserved(ByteWriter& out, const Configuration&) { out.Fill(0, kReservedSize); }
void ReadReserved(ByteReader& in, Configuration&) { in.Skip(kReservedSize); }

void WriteTemplate(ByteWriter& out, const Configuration& c) {
  RecordCodec<NodelistDef>::Write(out, c.NodelistTemplate);
}
void ReadTemplate(ByteReader& in, Configuration& c) { c.NodelistTemplate = RecordCodec<NodelistDef>::Read(in); }

const ConfigBlock kBlocks[] = {
    {"ListSummary", kListSummaryOffset, 8, true, WriteListSummary, ReadListSummary},
    {"FlagNames", kFlagNamesOffset, 1152, true, WriteFlagNames, ReadFlagNames},
    {"Archivers", kArchiversOffset, 6516, true, WriteArchivers, ReadArchivers},
    {"SwapOptions", kSwapOptionsOffset, 4, true, WriteSwapOptions, ReadSwapOptions},
    {"Paths", kPathsOffset, 1124, true, WritePaths, ReadPaths},
    {"DialOptions", kDialOptionsOffset, 50, true, WriteDialOptions, ReadDialOptions},
    {"Switches", kSwitchesOffset, 28, true, WriteSwitches, ReadSwitches},
    {"V7XlatTable", kV7XlatTableOffset, 512, true, WriteXlatTable, ReadXlatTable},
    {"ReservedBlock", kReservedBlockOffset, kReservedSize, true, WriteReserved, ReadReserved},
    {"NodelistTemplate", kNodelistTemplateOffset, kNodelistDefSize, false, WriteTemplate, ReadTemplate},
};

}  // namespace

void WriteHeader(ByteWriter& out) {
  out.Chars(kConfigMagic, 8);
  out.U8(kConfigVersion);
  out.U8(kConfigPlatform);
}

ConfigHeader ReadHeader(ByteReader& in) {
  ConfigHeader header;
  // The magic is a zero-terminated text; it never runs into the version byte.
  header.Magic = in.Chars(8);
  header.Version = in.U8();
  header.Platform = in.U8();
  return header;
}

bool HasConfigMagic(const ConfigHeader& header) {
  return EqualNoCase(header.Magic, kConfigMagic);
}

void WriteSectionDirectory(ByteWriter& out, const SectionDirectory& directory) {
  for (const auto& pair : directory) {
    out.I32(pair.Size);
    out.I32(pair.Offset);
  }
}

SectionDirectory ReadSectionDirectory(ByteReader& in) {
  SectionDirectory directory;
  for (auto& pair : directory) {
    pair.Size = in.I32();
    pair.Offset = in.I32();
  }
  return directory;
}

void WriteListSummary(ByteWriter& out, const Configuration& c) {
  out.U16(c.NodelistOptionsAll);
  out.U16(c.DescOptionsAll);
  out.U8(c.V7Default);
  out.U8(c.FdDefault);
  out.U8(c.GoldedDefault);
  out.U8(c.MaindoorDefault);
}

void WriteFlagNames(ByteWriter& out, const Configuration& c) {
  for (const auto& name : c.FlagNames) out.LengthPrefixed(name, kFlagNameLength);
}

std::span<const ConfigBlock> ConfigurationBlocks() { return kBlocks; }

}  // namespace tx
