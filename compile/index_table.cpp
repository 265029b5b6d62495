#include "compile/index_table.h"

#include "compile/compile_driver.h"

namespace tx {
namespace {

// Maindoor, Frontdoor, Version7, GoldEd, McMail, Termail, Remote Access.
constexpr IndexType kIndexTypes[] = {
    {"MD", "Md", kTargetMd, nullptr},
    {"FD", "Fd", kTargetFd, nullptr},
    {"V7", "V7", kTargetV7, CompileVersion7},
    {"GE", "Ge", kTargetGe, nullptr},
    {"MC", "Mc", kTargetMc, nullptr},
    {"TM", "Tm", kTargetTm, nullptr},
    {"RA", "Ra", kTargetRa, nullptr},
};

}  // namespace

std::span<const IndexType> IndexTypes() { return kIndexTypes; }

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
