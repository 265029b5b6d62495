#include "tarnix/index_types.h"

#include "compile/fd/frontdoor.h"
#include "compile/ge/goldnode.h"
#include "compile/mc/mcmail.h"
#include "compile/ratm/zone_index.h"
#include "compile/v7/version7.h"
#include "config/configuration.h"

namespace tx {
namespace {

// Maindoor, Frontdoor, Version7, GoldEd, McMail, Termail, Remote Access; a
// type without a compiler is accepted in a definition and skipped.
constexpr IndexType kIndexTypes[] = {
    {"MD", "Md", kTargetMd, nullptr},
    kFrontdoorIndex,
    kVersion7Index,
    kGoldEdIndex,
    kMcMailIndex,
    kTermailIndex,
    kRemoteAccessIndex,
};

}  // namespace

std::span<const IndexType> TarnixIndexTypes() { return kIndexTypes; }

}  // namespace tx
