// The records of the lists of TARNIX.BIN, each stated once as its field list.
//
// RecordCodec<T> gives the record size of one list, derived from its field
// list, and writes or reads one record of exactly that size through it; the
// writer and the reader of the variable part walk every list through it.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "config/byte_io.h"
#include "config/configfile.h"
#include "config/configuration.h"
#include "config/field_layout.h"

namespace tx {
namespace layout {

template <>
struct RecordLayout<NodelistDef> {
  static constexpr auto kFields = std::tuple{
      Field(&NodelistDef::DefName, Chars(32)),
      Field(&NodelistDef::ListName, Chars(13)),
      Field(&NodelistDef::ListArcName, Chars(13)),
      Field(&NodelistDef::KeepNode, U16),
      Field(&NodelistDef::ListArchiver, U16),
      Field(&NodelistDef::DiffName, Chars(13)),
      Field(&NodelistDef::DiffArcName, Chars(13)),
      Field(&NodelistDef::KeepDiff, U16),
      Field(&NodelistDef::DiffArchiver, U16),
      Field(&NodelistDef::OwnLstPath, Chars(80)),
      Field(&NodelistDef::OwnBbsPath, Chars(80)),
      Field(&NodelistDef::ListDescTemplate, Chars(80)),
      Field(&NodelistDef::DiffDescTemplate, Chars(80)),
      Field(&NodelistDef::PreApplyCommand, Chars(80)),
      Field(&NodelistDef::PostUpdateCommand, Chars(80)),
      Field(&NodelistDef::Options, U16),
      Field(&NodelistDef::ListKind, U16),
      Field(&NodelistDef::ArchiveFlags, U16),
      Field(&NodelistDef::UpdateFlags, U16),
      Field(&NodelistDef::DescFlags, U16),
      Field(&NodelistDef::RaAttr, U16),
      Field(&NodelistDef::Zone, U16),
      // Where tarnix keeps the facts of the list file in use: they belong to
      // one run only and never go into the file.
      Reserved(25),
  };
};

template <>
struct RecordLayout<ExecEntry> {
  static constexpr auto kFields = std::tuple{
      Field(&ExecEntry::Command, Chars(80)),
      Field(&ExecEntry::Ordinal, Chars(6)),
      Field(&ExecEntry::Phase, U16),
      Field(&ExecEntry::Swap, U16),
  };
};

template <>
struct RecordLayout<MagicEntry> {
  static constexpr auto kFields = std::tuple{
      Field(&MagicEntry::File, Chars(80)),
      Field(&MagicEntry::At, U16),
  };
};

template <>
struct RecordLayout<ModemSource> {
  static constexpr auto kFields = std::tuple{
      Field(&ModemSource::Name, Chars(12)),
      Field(&ModemSource::Baud, U16),
      Field(&ModemSource::NodeBit, U8),
      Field(&ModemSource::ModemBit, U8),
  };
};

template <>
struct RecordLayout<DialSource> {
  static constexpr auto kFields = std::tuple{
      Field(&DialSource::Pattern, Chars(32)),
      Field(&DialSource::Replacement, Chars(32)),
  };
};

template <>
struct RecordLayout<CostSource> {
  static constexpr auto kFields = std::tuple{
      Field(&CostSource::Pattern, Chars(32)),
      Field(&CostSource::Cost, Chars(5)),
      Field(&CostSource::Fee, Chars(5)),
      Field(&CostSource::Comment, Chars(32)),
      Field(&CostSource::Code, Chars(5)),
  };
};

template <>
struct RecordLayout<NodeOverrideSource> {
  static constexpr auto kFields = std::tuple{
      Field(&NodeOverrideSource::Address, Chars(32)),
      Field(&NodeOverrideSource::Phone, Chars(32)),
      Field(&NodeOverrideSource::Password, Chars(32)),
      Field(&NodeOverrideSource::FlagList, Chars(32)),
      Reserved(12),
  };
};

template <>
struct RecordLayout<NodeInclExclSource> {
  static constexpr auto kFields = std::tuple{
      Field(&NodeInclExclSource::Exclude, U8),
      Field(&NodeInclExclSource::Address, Chars(32)),
      Field(&NodeInclExclSource::Targets, U16),
  };
};

}  // namespace layout

template <class Record>
struct RecordCodec {
  static constexpr size_t kSize = layout::RecordCodecOf<Record>::Width();
  static void Write(ByteWriter& out, const Record& entry) { layout::RecordCodecOf<Record>::Write(out, entry); }
  static Record Read(ByteReader& in) {
    Record entry;
    layout::RecordCodecOf<Record>::Read(in, entry);
    return entry;
  }
};

// The record sizes the other program reads the lists by.
static_assert(RecordCodec<NodelistDef>::kSize == kNodelistDefSize);
static_assert(RecordCodec<ExecEntry>::kSize == kExecEntrySize);
static_assert(RecordCodec<MagicEntry>::kSize == kMagicEntrySize);
static_assert(RecordCodec<ModemSource>::kSize == 16);
static_assert(RecordCodec<DialSource>::kSize == 64);
static_assert(RecordCodec<CostSource>::kSize == 79);
static_assert(RecordCodec<NodeOverrideSource>::kSize == 140);
static_assert(RecordCodec<NodeInclExclSource>::kSize == 35);

// The record that ends a list: its own size, every byte '*'.
std::vector<uint8_t> EndRecordBytes(size_t size);
// Whether a record is an end record; of a longer record only the first 101
// bytes are looked at.
bool IsEndRecord(std::span<const uint8_t> record);

}  // namespace tx
