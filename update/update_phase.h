// The update phase of tarnix: for every nodelist definition that takes part,
// the new lists, nodediffs and archives are found in the inbound, list and
// board directories, unpacked, applied week by week, packed and filed, and
// what was seen is remembered in TARNIX.DAT for the next run.
#pragma once

#include <span>

#include "fileareas/jobs/desc_jobs.h"
#include "runcontrol/run_context.h"

namespace tx {

// A file-list updater that carries out the description jobs (Portal, magic
// files, DESCRIPT.ION, FILES.BBS, the Remote Access file base, in that
// order); returns the first error code.
using DescUpdater = int (*)(RunContext& ctx, DescJobs& jobs);

// Runs the phase; returns the number of nodelists made newer (also added to
// ctx.Run.UpdatedLists).
int RunUpdatePhase(RunContext& ctx, std::span<const DescUpdater> updaters = {});

}  // namespace tx
