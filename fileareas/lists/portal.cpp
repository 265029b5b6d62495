// PORTAL.OKF, Portal of Power's list of magic names: 128-byte records of a
// magic name and the path it stands for. A record is kept as it stood but
// for its path; new records are zero but for name, path and type.
#include <algorithm>
#include <array>
#include <string>

#include "common/errors.h"
#include "common/fileops.h"
#include "fileareas/lists/file_lists.h"
#include "fileareas/lists/list_entries.h"
#include "fileareas/lists/list_rewrite.h"

namespace tx {
namespace {

constexpr int32_t kRecordSize = 128;
constexpr size_t kNameAt = 1;  // String[20]
constexpr size_t kNameMax = 20;
constexpr size_t kPathAt = 22;  // String[79]
constexpr size_t kPathMax = 79;
constexpr size_t kTypeAt = 115;
constexpr uint8_t kNewRecordType = 2;

using Record = std::array<uint8_t, kRecordSize>;

std::string_view Field(const Record& record, size_t at, size_t max) {
  const size_t length = std::min<size_t>(record[at], max);
  return {reinterpret_cast<const char*>(record.data() + at + 1), length};
}

// The field's length byte and text; the rest of the field is cleared.
void SetField(Record& record, size_t at, size_t max, std::string_view text) {
  const size_t length = std::min(text.size(), max);
  std::fill(record.begin() + static_cast<ptrdiff_t>(at), record.begin() + static_cast<ptrdiff_t>(at + 1 + max), 0);
  record[at] = static_cast<uint8_t>(length);
  std::copy_n(text.begin(), length, record.begin() + static_cast<ptrdiff_t>(at + 1));
}

void Put(ListWriter& out, const Record& record) {
  out.Put(std::string_view(reinterpret_cast<const char*>(record.data()), record.size()));
}

bool Takes(const DescEntry& entry) { return entry.Text.has_value() && (entry.Targets & kDescPortal) != 0; }

}  // namespace

int UpdatePortal(RunContext& ctx, DescJobs& jobs) {
  DescDir* magics = FindDir(jobs, kMagicDir);
  if (ctx.Cfg.PopPath.empty() || !magics || (ctx.Cfg.DescOptionsAll & kDescPortal) == 0) return FirstErrorCode();
  ScopedErrorHandler silent(SilentReporter);
  const DescDir* removals = FindDir(jobs, kRemovalDir);
  const std::string dir = AddBackslash(ctx.Cfg.PopPath);
  ListRewrite list(ctx, dir + "PORTAL.OKF", dir + "PORTAL.TRX");
  if (!list.Begin("Portal")) return FirstErrorCode();
  ctx.Line("5Updated " + list.Path());
  BufferedFile& in = list.In();
  ListWriter& out = list.Out();
  int readError = 0;
  for (;;) {
    readError = in.Read(kRecordSize);
    // A piece shorter than a record at the end is no record.
    if (readError != 0 || in.AtEnd || in.Length < kRecordSize) break;
    Record record;
    std::copy_n(in.Data, kRecordSize, record.begin());
    const std::string_view name = Field(record, kNameAt, kNameMax);
    if (!name.empty() && name[0] != ' ') {
      if (IsRemoved(removals, name)) continue;
      DescEntry* entry = FindEntry(*magics, name);
      if (entry && Takes(*entry)) {
        SetField(record, kPathAt, kPathMax, *entry->Text);
        entry->Done |= kDescPortal;
      }
    }
    Put(out, record);
  }
  for (DescEntry& entry : magics->Entries) {
    if (!ShouldWrite(entry, kDescPortal)) continue;
    Record record{};
    SetField(record, kNameAt, kNameMax, entry.Name);
    SetField(record, kPathAt, kPathMax, *entry.Text);
    record[kTypeAt] = kNewRecordType;
    Put(out, record);
    entry.Done |= kDescPortal;
  }
  list.Finish(readError);
  return FirstErrorCode();
}

}  // namespace tx
