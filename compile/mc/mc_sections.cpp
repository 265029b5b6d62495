/*
 * Turns lines into section records, remembering the last type so that missing upper levels are
 * filled in only before a list's first record.
 */
#include "compile/mc/mc_sections.h"

#include "nodelist/parser.h"

namespace tx {

int McSections::Take(uint8_t kind, uint16_t zone, uint16_t net, uint32_t offset, SectionRecord out[kMaxRecords]) {
  int n = 0;
  if (kind == kEntryBoss) {
    if (previous_ == -1) out[n++] = {kSectionZone, 0, list_, offset};
    out[n++] = {kSectionNet, 0, list_, offset};
    previous_ = kSectionNet;
    return n;
  }
  int type = SectionTypeOf(kind);
  if (type < 0) return 0;
  // A first host in net 280 of zone 2 gives zone 2, region 280, net 280.
  if (previous_ == -1) {
    if (type > kSectionZone) out[n++] = {kSectionZone, zone, list_, offset};
    if (type > kSectionRegion) out[n++] = {kSectionRegion, net, list_, offset};
  }
  out[n++] = {static_cast<uint8_t>(type), type == kSectionZone ? zone : net, list_, offset};
  previous_ = type;
  return n;
}

}  // namespace tx
