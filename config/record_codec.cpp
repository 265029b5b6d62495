#include "config/record_codec.h"

#include <algorithm>

namespace tx {

void RecordCodec<NodelistDef>::Write(ByteWriter& out, const NodelistDef& d) {
  out.Chars(d.DefName, 32);
  out.Chars(d.ListName, 13);
  out.Chars(d.ListArcName, 13);
  out.U16(d.KeepNode);
  out.U16(d.ListArchiver);
  out.Chars(d.DiffName, 13);
  out.Chars(d.DiffArcName, 13);
  out.U16(d.KeepDiff);
  out.U16(d.DiffArchiver);
  out.Chars(d.OwnLstPath, 80);
  out.Chars(d.OwnBbsPath, 80);
  out.Chars(d.ListDescTemplate, 80);
  out.Chars(d.DiffDescTemplate, 80);
  out.Chars(d.PreApplyCommand, 80);
  out.Chars(d.PostUpdateCommand, 80);
  out.U16(d.Options);
  out.U16(d.ListKind);
  out.U16(d.ArchiveFlags);
  out.U16(d.UpdateFlags);
  out.U16(d.DescFlags);
  out.U16(d.RaAttr);
  out.U16(d.Zone);
  // The facts of the list file in use belong to one run of tarnix only.
  out.Fill(0, 25);
}

NodelistDef RecordCodec<NodelistDef>::Read(ByteReader& in) {
  NodelistDef d;
  d.DefName = in.Chars(32);
  d.ListName = in.Chars(13);
  d.ListArcName = in.Chars(13);
  d.KeepNode = in.U16();
  d.ListArchiver = in.U16();
  d.DiffName = in.Chars(13);
  d.DiffArcName = in.Chars(13);
  d.KeepDiff = in.U16();
  d.DiffArchiver = in.U16();
  d.OwnLstPath = in.Chars(80);
  d.OwnBbsPath = in.Chars(80);
  d.ListDescTemplate = in.Chars(80);
  d.DiffDescTemplate = in.Chars(80);
  d.PreApplyCommand = in.Chars(80);
  d.PostUpdateCommand = in.Chars(80);
  d.Options = in.U16();
  d.ListKind = in.U16();
  d.ArchiveFlags = in.U16();
  d.UpdateFlags = in.U16();
  d.DescFlags = in.U16();
  d.RaAttr = in.U16();
  d.Zone = in.U16();
  in.Skip(25);
  return d;
}

void RecordCodec<ExecEntry>::Write(ByteWriter& out, const ExecEntry& e) {
  out.Chars(e.Command, 80);
  out.Chars(e.Ordinal, 6);
  out.U16(e.Phase);
  out.U16(e.Swap);
}

ExecEntry RecordCodec<ExecEntry>::Read(ByteReader& in) {
  ExecEntry e;
  e.Command = in.Chars(80);
  e.Ordinal = in.Chars(6);
  e.Phase = in.U16();
  e.Swap = in.U16();
  return e;
}

void RecordCodec<MagicEntry>::Write(ByteWriter& out, const MagicEntry& e) {
  out.Chars(e.File, 80);
  out.U16(e.At);
}

MagicEntry RecordCodec<MagicEntry>::Read(ByteReader& in) {
  MagicEntry e;
  e.File = in.Chars(80);
  e.At = in.U16();
  return e;
}

void RecordCodec<ModemSource>::Write(ByteWriter& out, const ModemSource& e) {
  out.Chars(e.Name, 12);
  out.U16(e.Baud);
  out.U8(e.NodeBit);
  out.U8(e.ModemBit);
}

ModemSource RecordCodec<ModemSource>::Read(ByteReader& in) {
  ModemSource e;
  e.Name = in.Chars(12);
  e.Baud = in.U16();
  e.NodeBit = in.U8();
  e.ModemBit = in.U8();
  return e;
}

void RecordCodec<DialSource>::Write(ByteWriter& out, const DialSource& e) {
  out.Chars(e.Pattern, 32);
  out.Chars(e.Replacement, 32);
}

DialSource RecordCodec<DialSource>::Read(ByteReader& in) {
  DialSource e;
  e.Pattern = in.Chars(32);
  e.Replacement = in.Chars(32);
  return e;
}

void RecordCodec<CostSource>::Write(ByteWriter& out, const CostSource& e) {
  out.Chars(e.Pattern, 32);
  out.Chars(e.Cost, 5);
  out.Chars(e.Fee, 5);
  out.Chars(e.Comment, 32);
  out.Chars(e.Code, 5);
}

CostSource RecordCodec<CostSource>::Read(ByteReader& in) {
  CostSource e;
  e.Pattern = in.Chars(32);
  e.Cost = in.Chars(5);
  e.Fee = in.Chars(5);
  e.Comment = in.Chars(32);
  e.Code = in.Chars(5);
  return e;
}

void RecordCodec<NodeOverrideSource>::Write(ByteWriter& out, const NodeOverrideSource& e) {
  out.Chars(e.Address, 32);
  out.Chars(e.Phone, 32);
  out.Chars(e.Password, 32);
  out.Chars(e.FlagList, 32);
  out.Fill(0, 12);
}

NodeOverrideSource RecordCodec<NodeOverrideSource>::Read(ByteReader& in) {
  NodeOverrideSource e;
  e.Address = in.Chars(32);
  e.Phone = in.Chars(32);
  e.Password = in.Chars(32);
  e.FlagList = in.Chars(32);
  in.Skip(12);
  return e;
}

void RecordCodec<NodeInclExclSource>::Write(ByteWriter& out, const NodeInclExclSource& e) {
  out.U8(e.Exclude);
  out.Chars(e.Address, 32);
  out.U16(e.Targets);
}

NodeInclExclSource RecordCodec<NodeInclExclSource>::Read(ByteReader& in) {
  NodeInclExclSource e;
  e.Exclude = in.U8();
  e.Address = in.Chars(32);
  e.Targets = in.U16();
  return e;
}

std::vector<uint8_t> EndRecordBytes(size_t size) { return std::vector<uint8_t>(size, '*'); }

bool IsEndRecord(std::span<const uint8_t> record) {
  const size_t examined = std::min<size_t>(record.size(), 101);
  if (examined == 0) return false;
  return std::all_of(record.begin(), record.begin() + static_cast<std::ptrdiff_t>(examined),
                     [](uint8_t b) { return b == '*'; });
}

}  // namespace tx
