/*
 * Gives a found file its DateKey, the day number by which generations are ordered and matched. For
 * a plain file the header date normally comes first, then the day in the extension, and last the
 * time stamp. An archive is unpacked into the work directory, and the matching files in it are
 * recognised like plain ones. That directory is emptied before and after, so callers must keep
 * nothing there across a call.
 */
#include "update/recognition.h"

#include <vector>

#include "common/buffered_file.h"
#include "common/dates.h"
#include "common/errors.h"
#include "common/fileops.h"
#include "nodelist/nlheader.h"
#include "platform/system.h"
#include "runner/execute.h"
#include "update/archive_ops.h"

namespace tx {
namespace {

constexpr int32_t kHeaderBuffer = 1024;
// Four centuries hold every weekday of every day of the year.
constexpr int kMostWeeksBack = 400 * 53;

int DayOfKey(int32_t key) {
  int y = 0, m = 0, d = 0;
  JulianToDate(key, y, m, d);
  return DayOfYear(y, m, d);
}

int32_t KeyOfStamp(uint32_t packed) {
  plat::DateTime t = plat::UnpackDateTime(packed);
  return DateToJulian(t.Year, t.Month, t.Day);
}

// The text must hold digits only, which the callers check first.
int DecimalValue(std::string_view text) {
  int value = 0;
  for (char c : text) value = value * 10 + (c - '0');
  return value;
}

// A header date before the first date a file system can stamp, or more than
// a year after the coming Friday, is no date of a list (a two-digit year
// gives the year 96 of our era).
bool PlausibleDate(int32_t key, int32_t releaseDay) {
  return key >= DateToJulian(1980, 1, 1) && key <= releaseDay + 366;
}

// A file that cannot be opened yields a default header, without any message.
NodelistHeader ReadHeader(std::string_view path) {
  ScopedErrorHandler silent(SilentReporter);
  BufferedFile in;
  NodelistHeader header;
  if (in.Open(path, kModeReadRecords, kHeaderBuffer) != 0) return header;
  // Installed before the first read, so that the hook sees its data.
  InstallNodelistReadHook(in);
  in.Read(0);
  header = NodelistHeaderOf(in);
  in.Close(true);
  return header;
}

}  // namespace

// Say releaseDay is day 12 of a year that follows one of 365 days: the weeks tried are days 12, 5,
// 363 and so on. Day 5 is found at week 1; day 63 with `twoDigits` is found at week 2, because 363
// % 100 = 63.
int32_t DayCountedBack(int32_t releaseDay, int day, bool twoDigits) {
  for (int week = 0; week < kMostWeeksBack; ++week) {
    const int32_t key = releaseDay - 7 * week;
    const int doy = DayOfKey(key);
    if ((twoDigits ? doy % 100 : doy) == day) return key;
  }
  return 0;
}

void RecognisePlainFile(UpdateContext& u, NodelistFile& file, int kind, std::string_view directory) {
  const std::string ext = Extension(file.FileName);
  // Three digits from 001 to 366.
  const bool dayExtension = IsDigits(ext, 3) && DecimalValue(ext) >= 1 && DecimalValue(ext) <= 366;
  const int32_t release = u.Run.Run.ReleaseDay;
  if ((u.Def.ArchiveFlags & kArchiveDayFromExtension) && dayExtension) {
    // A result of 0 falls through to the header.
    if (int32_t key = DayCountedBack(release, DecimalValue(ext), false)) {
      file.DateKey = key;
      return;
    }
  }
  const NodelistHeader header = ReadHeader(std::string(directory) + file.FileName);
  if ((header.HeaderFlags & kHeaderHasDate) && header.DateKey > 0) {
    // An implausible date is only warned about; the extension or the time stamp then decides.
    if (!PlausibleDate(header.DateKey, release)) {
      u.CountWarning();
      u.Line("1Corrupt " + file.FileName + ", header line incorrect");
      u.Line("3 -the date in the header is no valid date");
    } else {
      if (header.HeaderFlags & kHeaderHasDayNumber) {
        // This mismatch and the next one give warnings only; the header date is still used.
        if (DayOfKey(header.DateKey) != header.DayNumber) {
          u.CountWarning();
          u.Line("1Corrupt " + file.FileName + ", header line incorrect");
          u.Line("3 -Daynr is not corresponding with internal date");
        }
        // A nodediff carries the date of the list it applies to but is filed under the list it
        // leads to, a week later: header day 5 expects extension 012.
        const int expected = DayOfKey(kind == kNodediffKind ? header.DateKey + 7 : header.DateKey);
        if (!ext.empty() && IsDigits(ext, ext.size()) && DecimalValue(ext) != expected) {
          u.CountWarning();
          u.Line("1Corrupt " + file.FileName + ", extension & header dont match");
          u.Line("3 -file extension is: " + PadNumber(DecimalValue(ext), 3) +
                 " -day in fileheader is: " + PadNumber(expected, 3));
        }
      }
      file.DateKey = header.DateKey + (kind == kNodediffKind ? 7 : 0);
      return;
    }
  }
  if (dayExtension)
    if (int32_t key = DayCountedBack(release, DecimalValue(ext), false)) {
      file.DateKey = key;
      return;
    }
  // Last resort, so a key is set on every path.
  file.DateKey = KeyOfStamp(file.FileTime);
}

bool RecogniseArchive(UpdateContext& u, NodelistFile& file, std::string_view plainPattern, int kind) {
  const std::string ext = Extension(file.FileName);
  const int32_t release = u.Run.Run.ReleaseDay;
  bool recognised = false;
  auto fromExtension = [&]() -> int32_t {
    if (IsLetterAndTwoDigits(ext)) return DayCountedBack(release, DecimalValue(ext.substr(1)), true);
    return KeyOfStamp(file.FileTime);
  };
  // With this flag a usable extension settles the matter without unpacking. Otherwise the time
  // stamp becomes a provisional key, and the archive counts as recognised even if unpacking fails
  // or nothing in it matches.
  if (u.Def.ArchiveFlags & kArchiveDayFromExtension) {
    if (IsLetterAndTwoDigits(ext)) {
      if (int32_t key = fromExtension()) {
        file.DateKey = key;
        return true;
      }
    }
    file.DateKey = KeyOfStamp(file.FileTime);
    recognised = true;
  }
  const std::string& work = u.PrepareWorkDir();
  u.Line("3Checking " + file.FileName);
  ExecRecord record;
  int number = file.Archiver;
  std::vector<std::string> dropped;
  bool ok = RunArchiver(u.Archivers, u.ArchiverRun, kOpUnpack, number, work, u.PathOf(file), "", record, &dropped);
  // The archiver number is kept even when unpacking failed.
  if (number >= 1 && number <= 9) file.Archiver = static_cast<uint8_t>(number);
  if (!ok) {
    ReportUnpackRun(u.Run, record);
    return recognised;
  }
  ReportDroppedEntries(u, file.FileName, dropped);
  int32_t key = 0;
  bool matched = false;
  plat::SearchRec rec;
  std::vector<plat::SearchRec> found;
  for (int rc = FindFiles(work + "*.*", rec); rc == 0; rc = FindNextFile(rec)) found.push_back(rec);
  for (const plat::SearchRec& entry : found) {
    if (!PatternMatch(entry.Name, plainPattern)) continue;
    matched = true;
    NodelistFile inner;
    inner.FileName = entry.Name;
    inner.FileTime = entry.Time;
    inner.Slot = kSlotWork;
    RecognisePlainFile(u, inner, kind, work);
    // The first matching file with a key decides; the others are still checked for their warnings.
    if (key == 0 && inner.DateKey > 0) key = inner.DateKey;
  }
  if (!matched) {
    u.Line("1" + file.FileName + " contains no valid files ");
    u.CountWarning();
    u.PrepareWorkDir();
    return recognised;
  }
  u.PrepareWorkDir();
  // A matching file without a usable key still makes the archive recognised, by its own extension
  // or time stamp.
  file.DateKey = key > 0 ? key : fromExtension();
  return true;
}

}  // namespace tx
