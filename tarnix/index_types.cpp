/*
 * Gathers the index descriptions of the separate compilers into one constant table, which
 * MainProcedure hands to the compile phase.
 */
#include "tarnix/index_types.h"

#include "compile/fd/frontdoor.h"
#include "compile/ge/goldnode.h"
#include "compile/mc/mcmail.h"
#include "compile/md/maindoor.h"
#include "compile/ratm/zone_index.h"
#include "compile/v7/version7.h"
#include "config/configuration.h"

namespace tx {
namespace {

// Maindoor, Frontdoor, Version7, GoldEd, McMail, Termail, Remote Access.
constexpr IndexType kIndexTypes[] = {
    kMaindoorIndex,
    kFrontdoorIndex,
    kVersion7Index,
    kGoldEdIndex,
    kMcMailIndex,
    kTermailIndex,
    kRemoteAccessIndex,
};

}  // namespace

// The span refers to the static array, so it stays valid for the whole run.
std::span<const IndexType> TarnixIndexTypes() { return kIndexTypes; }

}  // namespace tx
