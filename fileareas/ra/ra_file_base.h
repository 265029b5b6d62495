// The Remote Access 2.x file base: the description jobs carried out on the
// file database of every file area whose directory has jobs.
//
// Each area keeps three files under the file-database directory: a header
// file of fixed records (HDR\FDBn.HDR), the long descriptions (TXT\FDBn.TXT)
// and an index (IDX\FDBn.IDX). An area with jobs is rewritten whole: records
// of removed files dropped, described files given new records, new files
// appended, the texts of the kept records packed into a new text file, and
// the index rebuilt. Areas without jobs are not opened.
#pragma once

#include <cstdint>
#include <string_view>

#include "fileareas/jobs/desc_jobs.h"
#include "runcontrol/run_context.h"

namespace tx {

// Finds CONFIG.RA (along RA, the current directory, \RA and PATH), checks it
// and the directories it names, and fills RaStatus, RaV250, RaSystemPath and
// RaFdbPath of the run state. A locked CONFIG.RA is waited for, at most ten
// attempts two seconds apart, through the configuration loader's retry pause
// (so a key or a termination request is still seen while it waits).
void LocateRa(RunContext& ctx);

// The updater of the Remote Access file base; does nothing unless some
// definition asks for it (RA2X-DESC). Returns the run's first unexpected
// error code.
int UpdateRaFileBase(RunContext& ctx, DescJobs& jobs);

// The keyword code of the index: reflected CRC-32 (0xEDB88320) started at
// 0xFFFFFFFF, without the final inversion, over the keyword as stored.
uint32_t KeywordCrc(std::string_view keyword);

}  // namespace tx
