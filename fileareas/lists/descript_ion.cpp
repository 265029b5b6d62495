// DESCRIPT.ION, 4DOS's list of descriptions: a replaced file's line is
// written where the old one stood, the rest of the new ones at the end, and
// the list is hidden afterwards, as 4DOS keeps it.
//
// Its attributes are not cleared before it is read, as they had to be where
// a read-only list could not be deleted: the new list takes the place of the
// old one by a rename, and gets the old one's attributes (read-only among
// them) with the hidden one added, so that a run that ends half-way never
// leaves the sysop's list stripped of them.
#include <string>

#include "common/errors.h"
#include "fileareas/lists/file_lists.h"
#include "fileareas/lists/line_reader.h"
#include "fileareas/lists/list_entries.h"
#include "fileareas/lists/list_rewrite.h"
#include "fileareas/lists/replace_lines.h"
#include "platform/files.h"

namespace tx {
namespace {

void Write(ListWriter& out, DescEntry& entry) {
  if (!ShouldWrite(entry, kDescDescriptIon)) return;
  out.EndOpenLine();
  out.Put(DescriptionLine(entry, false));
  entry.Done |= kDescDescriptIon;
}

// A line that starts with a space describes no file.
std::optional<std::string_view> DescribedName(std::string_view head) {
  if (head.empty() || head[0] == ' ') return std::nullopt;
  return LineFileName(head);
}

void RewriteDescriptIon(RunContext& ctx, DescDir& dir, const DescDir* removals) {
  ListRewrite list(ctx, dir.Path + "DESCRIPT.ION", dir.Path + "DESCRIPT.$$$");
  if (!list.Begin("4DOS")) return;
  LineReader lines(list.In());
  ListWriter& out = list.Out();
  ReplaceLines(lines, out, removals, dir, DescribedName, [&out](DescEntry& entry) { Write(out, entry); });
  list.Finish(lines.Error(), plat::kAttrHidden);
}

}  // namespace

int UpdateDescriptIon(RunContext& ctx, DescJobs& jobs) {
  if ((ctx.Cfg.DescOptionsAll & kDescDescriptIon) == 0) return FirstErrorCode();
  ScopedErrorHandler silent(SilentReporter);
  const DescDir* removals = FindDir(jobs, kRemovalDir);
  for (DescDir& dir : jobs.Dirs())
    if (!IsPseudoDir(dir)) RewriteDescriptIon(ctx, dir, removals);
  return FirstErrorCode();
}

}  // namespace tx
