// A point written back as a point-list line, for the index files that point
// into a text file of their own.
#include <algorithm>
#include <charconv>

#include "nodelist/parser.h"

namespace tx {

// Writes record_ as one comma-separated line into the buffer pointLine_ and returns a view of that
// buffer, so the next call overwrites what an earlier view shows. It also leaves in state_ where
// the system name begins.
std::string_view NodelistParser::RebuildPointLine() {
  size_t n = 0;
  auto put = [&](std::string_view text) {
    // Text past the limit is cut and n stops at kPointLineLength, so the closing zero may need one
    // byte beyond that.
    size_t count = std::min(text.size(), kPointLineLength - n);
    std::memcpy(pointLine_ + n, text.data(), count);
    n += count;
  };
  auto putNumber = [&](uint16_t value) {
    char digits[8];
    auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    put({digits, static_cast<size_t>(end - digits)});
  };
  auto putField = [&](const EntryText& text, std::string_view whenEmpty) {
    put(",");
    put(text.Empty() ? whenEmpty : text.View());
  };

  switch (record_.Kind) {
    case kEntryHoldPoint: put("Hold"); break;
    case kEntryDownPoint: put("Down"); break;
    case kEntryPvtPoint: put("Pvt"); break;
    default: break;
  }
  put(",");
  putNumber(record_.Point);
  put(",");
  // The offset varies with what precedes it: with no kind word, point 5 gives ",5," and offset 3.
  const size_t systemField = n;
  put(record_.SystemName.Empty() ? std::string_view("_") : record_.SystemName.View());
  putField(record_.Location, "_");
  putField(record_.Sysop, "_");
  putField(record_.Phone, "-Unpublished-");
  put(",");
  putNumber(record_.Baud);
  for (const FlagText& flag : record_.Flags) {
    if (flag.Empty()) continue;
    put(",");
    put(flag.View());
  }
  std::replace(pointLine_, pointLine_ + n, ' ', '_');
  pointLine_[n] = 0;
  state_.SystemFieldOffset = static_cast<uint32_t>(systemField);
  return {pointLine_, n};
}

}  // namespace tx
