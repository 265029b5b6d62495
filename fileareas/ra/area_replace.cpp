// Putting an area's rewritten files in place.
//
// The three files cannot change together, so the order decides what a kill
// between two replacements leaves. The text file goes first: until the
// header follows, the old headers name offsets in the new text file, and
// that is the one state that can outlast a moment. It is marked by what it
// leaves beside the area: the header temporary, complete and on the disk,
// without the text temporary (every other way out of a rewrite leaves both
// or neither). The next run sees that mark before it reads the area and puts
// the header, then the index, in place, so the old headers are never read
// against the new texts, and their texts never baked into a new file. The
// index goes last: it only mirrors the headers for searches.
#include <string>

#include "common/errors.h"
#include "common/fileops.h"
#include "fileareas/ra/ra_area.h"
#include "platform/files.h"

namespace tx::ra {

AreaFiles AreaFilesOf(const std::string& fdbPath, int number) {
  const std::string n = std::to_string(number);
  return {fdbPath + "HDR\\FDB" + n + ".HDR", fdbPath + "TXT\\FDB" + n + ".TXT", fdbPath + "IDX\\FDB" + n + ".IDX",
          fdbPath + "HDR\\FDB" + n + ".HD$", fdbPath + "TXT\\FDB" + n + ".TX$", fdbPath + "IDX\\FDB" + n + ".IX$"};
}

namespace {

bool Replace(RunContext& ctx, const std::string& temp, const std::string& final, const char* failure) {
  if (plat::ReplaceFile(temp, final) == 0) return true;
  ctx.CountError();
  ctx.Line(failure);
  return false;
}

// The header and then the index, once the text file is in place.
void ReplaceRest(RunContext& ctx, const AreaFiles& files, bool withHeader) {
  if (withHeader && !Replace(ctx, files.HdrTemp, files.Hdr, "1Ra Error!")) return;
  Replace(ctx, files.IdxTemp, files.Idx, "1Ra Error!");
}

}  // namespace

void ReplaceAreaFiles(RunContext& ctx, const AreaFiles& files) {
  if (FirstErrorCode() != 0) return;
  if (!Replace(ctx, files.TxtTemp, files.Txt, "1Ra FDB is in use")) return;
  ReplaceRest(ctx, files, true);
}

bool CompleteInterruptedReplacement(RunContext& ctx, const AreaFiles& files) {
  if (FileExists(files.TxtTemp)) return false;
  const bool header = FileExists(files.HdrTemp);
  if (!header && !FileExists(files.IdxTemp)) return false;
  ctx.Line("3Completing the interrupted update of " + files.Hdr);
  ReplaceRest(ctx, files, header);
  return true;
}

}  // namespace tx::ra
