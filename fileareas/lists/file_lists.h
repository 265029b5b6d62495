// The updaters of the text and record file lists: Portal's PORTAL.OKF, the
// magic-name files, 4DOS's DESCRIPT.ION and FILES.BBS. Each carries out the
// description jobs that concern its kind of list and returns the run's first
// unexpected error code (0: none).
//
// Every list is rewritten whole into a temporary file beside it (FILES.$$$,
// DESCRIPT.$$$, <name>.$$$, PORTAL.TRX), flushed to the disk and put in the
// place of the old list in one step, so that a crash leaves the old list or
// the new one. The old list is never touched when the run met an unexpected
// error before (the temporary stays for the sysop to look at), nor when its
// own reading or writing failed.
#pragma once

#include "fileareas/jobs/desc_jobs.h"
#include "runcontrol/run_context.h"

namespace tx {

int UpdatePortal(RunContext& ctx, DescJobs& jobs);
int UpdateMagicFiles(RunContext& ctx, DescJobs& jobs);
int UpdateDescriptIon(RunContext& ctx, DescJobs& jobs);
int UpdateFilesBbs(RunContext& ctx, DescJobs& jobs);

}  // namespace tx
