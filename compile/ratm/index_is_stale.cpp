// The up-to-date test of the Remote Access and Termail indexes, on their
// own .INC file.
#include <set>
#include <string>

#include "common/buffered_file.h"
#include "common/errors.h"
#include "common/fileops.h"
#include "compile/compile_driver.h"
#include "compile/ratm/section_records.h"
#include "compile/ratm/zone_index.h"

namespace tx {

bool IndexIsStale(const RunContext& ctx, uint16_t target, std::string_view incFile, std::string_view idxFile) {
  if (MissingOrSmall(incFile, 2) || !FileExists(idxFile)) return true;
  int remaining = 0;
  // Counts the lists still to be found in the .INC file; each match below takes one off, and only
  // 0 means up to date.
  for (const NodelistDef& def : ctx.Cfg.NodelistTable)
    if (TakesPart(def, target)) ++remaining;

  // Failures here are not reported, they just make the index stale.
  ScopedErrorHandler silent(SilentReporter);
  BufferedFile file;
  int error = file.Open(incFile, kModeReadRecords, 4096);
  // A list named twice must not stand in for another that changed.
  std::set<const NodelistDef*> seen;
  while (error == 0) {
    error = file.Read(static_cast<int32_t>(kListRecordSize));
    if (error != 0 || file.AtEnd || file.Length < static_cast<int32_t>(kListRecordSize)) break;
    const uint8_t* r = file.Data;
    // The length byte comes from the file, so it is capped to keep the name inside its field.
    size_t length = r[0] < kListRecordNameLength ? r[0] : kListRecordNameLength;
    std::string name = UpperCase(std::string(reinterpret_cast<const char*>(r + 1), length));
    uint32_t time = static_cast<uint32_t>(r[13]) | static_cast<uint32_t>(r[14]) << 8 |
                    static_cast<uint32_t>(r[15]) << 16 | static_cast<uint32_t>(r[16]) << 24;
    for (const NodelistDef& def : ctx.Cfg.NodelistTable) {
      if (!TakesPart(def, target) || seen.count(&def)) continue;
      const ListRun& list = ctx.ListOf(def);
      // The record holds at most 12 characters of the name, so the list's name is cut the same
      // way; uncut, a longer name would never match and every run would rebuild.
      if (UpperCase(list.CurrentFile.substr(0, kListRecordNameLength)) != name || list.CurrentFileTime != time)
        continue;
      seen.insert(&def);
      --remaining;
      // One record settles one list: two definitions of the same file need two records, which is
      // what the compile pass writes.
      break;
    }
  }
  file.Close(true);
  return error != 0 || remaining != 0;
}

}  // namespace tx
