/*
 * Maps a single target bit to its code; the views refer to string literals, so they stay valid.
 */
#include "compile/index_table.h"

#include "config/configuration.h"

namespace tx {

std::string_view IndexCodeOf(uint16_t target) {
  switch (target) {
    case kTargetV7: return "V7";
    case kTargetFd: return "FD";
    case kTargetGe: return "GE";
    case kTargetMd: return "MD";
    case kTargetMc: return "MC";
    case kTargetRa: return "RA";
    case kTargetTm: return "TM";
    case kTargetXe: return "XE";
    case kTargetV8: return "V8";
    default: return "??";
  }
}

}  // namespace tx
