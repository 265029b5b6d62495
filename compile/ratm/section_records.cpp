/*
 * Encodes section and list records byte by byte into buffers the caller provides, and turns the
 * entries of a list, taken in file order after StartList, into the sections they begin.
 */
#include "compile/ratm/section_records.h"

#include <cstring>

#include "nodelist/parser.h"

namespace tx {
namespace {

void Put16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}

void Put32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

}  // namespace

int SectionTypeOf(uint8_t kind) {
  switch (kind) {
    case kEntryZone:
      return kSectionZone;
    case kEntryRegion:
      return kSectionRegion;
    case kEntryHost:
      return kSectionNet;
    default:
      return -1;
  }
}

void EncodeSectionRecord(const SectionRecord& record, uint8_t* out) {
  out[0] = record.Type;
  Put16(out + 1, record.Number);
  Put16(out + 3, 0);
  out[5] = record.List;
  Put32(out + 6, record.Offset);
}

void EncodeListRecord(std::string_view fileName, uint32_t fileTime, uint8_t* out) {
  std::memset(out, 0, kListRecordSize);
  std::string_view name = fileName.substr(0, kListRecordNameLength);
  out[0] = static_cast<uint8_t>(name.size());
  std::memcpy(out + 1, name.data(), name.size());
  Put32(out + 1 + kListRecordNameLength, fileTime);
}

// Entries that begin no section leave first_ set, so the extra zone record precedes the first
// section, not the first entry. A list opening with host 2:5020 at offset 100 gives zone 2 and net
// 5020, both at 100. With zone 0 there is no extra record.
int ZoneSections::Take(uint8_t kind, uint16_t zone, uint16_t net, uint32_t offset, SectionRecord out[2]) {
  int type = SectionTypeOf(kind);
  if (type < 0) return 0;
  int n = 0;
  if (first_ && type != kSectionZone && zone != 0) out[n++] = {kSectionZone, zone, list_, offset};
  out[n++] = {static_cast<uint8_t>(type), type == kSectionZone ? zone : net, list_, offset};
  first_ = false;
  return n;
}

}  // namespace tx
