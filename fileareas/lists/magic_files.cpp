// The magic-name files: each line names a magic name (a list's base name,
// after any "@") and the path of the newest archive. Every magic file gets
// every magic name, so what was written to one file is forgotten before the
// next.
#include <string>

#include "common/errors.h"
#include "fileareas/lists/file_lists.h"
#include "fileareas/lists/line_reader.h"
#include "fileareas/lists/list_entries.h"
#include "fileareas/lists/list_rewrite.h"
#include "fileareas/lists/replace_lines.h"

namespace tx {
namespace {

// The magic name of a line: after leading "@", a word of at most 12
// characters followed by a space. A line of one word is no magic line, nor
// is one whose name starts past the head of the line (after some 240 "@").
std::optional<std::string_view> MagicName(std::string_view head) {
  const size_t start = head.find_first_not_of('@');
  if (start == std::string_view::npos) return std::nullopt;
  std::string_view rest = head.substr(start);
  const size_t space = rest.find(' ');
  if (space == std::string_view::npos) return std::nullopt;
  std::string_view word = rest.substr(0, space);
  if (word.empty() || word.size() > kMaxNameLength) return std::nullopt;
  return word;
}

void Write(ListWriter& out, DescEntry& entry, bool at) {
  if (!ShouldWrite(entry, kDescMagic)) return;
  out.EndOpenLine();
  out.Put(DescriptionLine(entry, at));
  entry.Done |= kDescMagic;
}

void ForgetWritten(DescDir* dir) {
  if (!dir) return;
  for (DescEntry& entry : dir->Entries) entry.Done &= static_cast<uint16_t>(~kDescMagic);
}

void RewriteMagicFile(RunContext& ctx, const MagicEntry& file, DescDir& magics, DescDir* removals) {
  ListRewrite list(ctx, file.File, WithExtension(file.File, "$$$"));
  if (!list.Begin("Magics")) return;
  ctx.Line("5Updated " + file.File);
  ForgetWritten(&magics);
  ForgetWritten(removals);
  const bool at = file.At != 0;
  LineReader lines(list.In());
  ListWriter& out = list.Out();
  ReplaceLines(lines, out, removals, magics, MagicName, [&out, at](DescEntry& entry) { Write(out, entry, at); });
  list.Finish(lines.Error());
}

}  // namespace

int UpdateMagicFiles(RunContext& ctx, DescJobs& jobs) {
  DescDir* magics = FindDir(jobs, kMagicDir);
  if (!magics) return FirstErrorCode();
  ScopedErrorHandler silent(SilentReporter);
  DescDir* removals = FindDir(jobs, kRemovalDir);
  for (const MagicEntry& file : ctx.Cfg.MagicTable)
    if (!file.File.empty()) RewriteMagicFile(ctx, file, *magics, removals);
  return FirstErrorCode();
}

}  // namespace tx
