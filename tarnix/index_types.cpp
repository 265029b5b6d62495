#include "tarnix/index_types.h"

#include "compile/md/maindoor.h"
#include "compile/v7/version7.h"
#include "config/configuration.h"

namespace tx {
namespace {

// Maindoor, Frontdoor, Version7, GoldEd, McMail, Termail, Remote Access; a
// type without a compiler is accepted in a definition and skipped.
constexpr IndexType kIndexTypes[] = {
    kMaindoorIndex,
    {"FD", "Fd", kTargetFd, nullptr},
    kVersion7Index,
    {"GE", "Ge", kTargetGe, nullptr},
    {"MC", "Mc", kTargetMc, nullptr},
    {"TM", "Tm", kTargetTm, nullptr},
    {"RA", "Ra", kTargetRa, nullptr},
};

}  // namespace

std::span<const IndexType> TarnixIndexTypes() { return kIndexTypes; }

}  // namespace tx
