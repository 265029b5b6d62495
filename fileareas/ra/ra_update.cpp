// The updater of the Remote Access file base: FILES.RA read area by area, the
// areas whose directories have jobs rewritten.
#include <cstring>
#include <string>

#include "common/buffered_file.h"
#include "common/errors.h"
#include "common/fileops.h"
#include "fileareas/ra/ra_area.h"
#include "fileareas/ra/ra_file_base.h"
#include "fileareas/ra/ra_records.h"

namespace tx {
namespace {

constexpr int32_t kAreaReadBuffer = 4096;

struct AreaRecord {
  int Number = 0;
  std::string Name;
  std::string Dir;  // with its backslash; empty when the record names none
};

// The stored number is read as the signed 16-bit value it is, so that 0 and
// the values from 0x8000 up (65535 is -1) name no area.
AreaRecord ParseArea(const uint8_t* record, int position, bool v250) {
  AreaRecord area;
  area.Number = v250 ? static_cast<int16_t>(ra::GetU16(record + ra::kAreaNumber)) : position;
  area.Name = std::string(ra::GetString(record + ra::kAreaName, ra::kAreaNameMax));
  area.Dir = AddBackslash(ra::GetString(record + ra::kAreaPath, ra::kAreaPathMax));
  return area;
}

bool IsPseudoDir(std::string_view dir) { return !dir.empty() && (dir[0] == '+' || dir[0] == '='); }

DescDir* DirOf(DescJobs& jobs, std::string_view path) {
  if (path.empty() || IsPseudoDir(path)) return nullptr;
  for (DescDir& dir : jobs.Dirs())
    if (EqualNoCase(dir.Path, path)) return &dir;
  return nullptr;
}

void UpdateAreas(RunContext& ctx, DescJobs& jobs) {
  const DescDir* removals = jobs.Find(kRemovalDir);
  const std::string filesRa = ctx.Run.RaSystemPath + "FILES.RA";
  BufferedFile in;
  if (in.Open(filesRa, kModeReadRecords, kAreaReadBuffer) != 0) return;
  uint8_t record[ra::kAreaSize];
  for (int position = 1; FirstErrorCode() == 0; ++position) {
    if (in.Read(ra::kAreaSize) != 0 || in.AtEnd) break;
    if (in.Length < static_cast<int32_t>(ra::kAreaSize)) {
      ctx.CountWarning();
      ctx.Line("1Incomplete area record at the end of " + filesRa);
      break;
    }
    std::memcpy(record, in.Data, ra::kAreaSize);
    const AreaRecord area = ParseArea(record, position, ctx.Run.RaV250);
    if (area.Number <= 0) continue;
    const ra::AreaFiles files = ra::AreaFilesOf(ctx.Run.RaFdbPath, area.Number);
    // A replacement that an earlier run could not finish is finished before
    // anything reads the area, whether or not it has jobs now.
    ra::CompleteInterruptedReplacement(ctx, files);
    DescDir* dir = DirOf(jobs, area.Dir);
    if (dir == nullptr) continue;
    ctx.Screen.ShowStep("Checking", "RA-area", area.Name);
    ra::RewriteArea(ctx, files, *dir, removals);
    ra::ReplaceAreaFiles(ctx, files);
  }
  in.Close(true);
}

}  // namespace

int UpdateRaFileBase(RunContext& ctx, DescJobs& jobs) {
  if ((ctx.Cfg.DescOptionsAll & kDescRaFileBase) == 0) return FirstErrorCode();
  ScopedErrorHandler reporter(UnexpectedReporter);
  if (ctx.Run.RaStatus == 0) LocateRa(ctx);
  if (ctx.Run.RaStatus == 1) UpdateAreas(ctx, jobs);
  return FirstErrorCode();
}

}  // namespace tx
