// FILES.BBS: the lines of removed and replaced files go together with their
// continuation lines (those starting with a space or "+"); the new
// descriptions are added at the end.
#include <string>

#include "common/errors.h"
#include "fileareas/lists/file_lists.h"
#include "fileareas/lists/line_reader.h"
#include "fileareas/lists/list_entries.h"
#include "fileareas/lists/list_rewrite.h"

namespace tx {
namespace {

bool IsContinuation(std::string_view head) { return !head.empty() && (head[0] == ' ' || head[0] == '+'); }

void RewriteFilesBbs(RunContext& ctx, DescDir& dir, const DescDir* removals) {
  ListRewrite list(ctx, dir.Path + "FILES.BBS", dir.Path + "FILES.$$$");
  if (!list.Begin("Files.Bbs")) return;
  LineReader lines(list.In());
  ListWriter& out = list.Out();
  bool dropping = false;
  std::string endMark;
  while (lines.Next()) {
    if (lines.TakeEndMark(endMark)) continue;
    std::string_view head = lines.Head();
    if (dropping && IsContinuation(head)) {
      lines.Skip();
      continue;
    }
    dropping = false;
    if (head.empty() || IsContinuation(head)) {
      lines.Copy(out);
      continue;
    }
    std::optional<std::string_view> name = LineFileName(head);
    if (name && (IsRemoved(removals, *name) || FindEntry(dir, *name))) {
      lines.Skip();
      dropping = true;
      continue;
    }
    lines.Copy(out);
  }
  for (DescEntry& entry : dir.Entries) {
    if (!ShouldWrite(entry, kDescFilesBbs)) continue;
    out.EndOpenLine();
    out.Put(DescriptionLine(entry, false));
    entry.Done |= kDescFilesBbs;
  }
  out.Put(endMark);
  list.Finish(lines.Error());
}

}  // namespace

int UpdateFilesBbs(RunContext& ctx, DescJobs& jobs) {
  if ((ctx.Cfg.DescOptionsAll & kDescFilesBbs) == 0) return FirstErrorCode();
  ScopedErrorHandler silent(SilentReporter);
  const DescDir* removals = FindDir(jobs, kRemovalDir);
  for (DescDir& dir : jobs.Dirs())
    if (!IsPseudoDir(dir)) RewriteFilesBbs(ctx, dir, removals);
  return FirstErrorCode();
}

}  // namespace tx
