// The updaters of the board's file lists, in the order in which the update
// phase runs them after its last definition: Portal, the magic-name files,
// DESCRIPT.ION, FILES.BBS and the Remote Access file base.
#pragma once

#include <span>

#include "update/update_phase.h"

namespace tx {

std::span<const DescUpdater> TarnixDescUpdaters();

}  // namespace tx
