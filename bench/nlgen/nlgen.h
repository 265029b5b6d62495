// nlgen: deterministic FidoNet-style test data for the tests, the demo and the
// benchmarks.
//
// Makes nodelists, point lists (POINTS24, DK-POINT and Boss form) and user
// lists with a realistic structure, next week's nodelist together with the
// nodediff that turns one into the other, the nodediff between any two lists,
// and applies a nodediff as a reference for cross-checks. The same options and
// seed always give the same bytes, on every host.
//
// File forms: CR LF lines; a nodelist or point list starts with the header
//   ;A FidoNet Nodelist for Friday, January 5, 2024 -- Day number 005 : 12345
// whose five digits are the CRC-16 (polynomial 0x1021, initial value 0, no
// reflection) of every byte after the header line's CR LF, and ends with one
// end-of-file character 0x1A that the CRC leaves out. A nodediff starts with a
// copy of the header of the list it applies to, then commands "A<n>" (add the
// next n lines of the nodediff), "C<n>" (copy n lines of the old list) and
// "D<n>" (skip n lines of the old list), n at most 65535, and one final 0x1A.
// User lists have neither header nor end-of-file character.
//
// Generators stream their output: memory stays bounded by the text pools and
// one output buffer, whatever the number of entries (user lists, which come
// sorted by name, keep a few bytes per entry; the generic diff keeps both
// lists). Failures throw nlgen::Error with a message for the user.
#pragma once

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace nlgen {

struct Error : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// ---- CRC and dates -------------------------------------------------------

// CRC-16/XMODEM continued from crc; the nine digits "123456789" give 0x31C3.
uint16_t Crc16(uint16_t crc, const void* data, size_t length);

struct Date {
  int Year = 2024;
  int Month = 1;
  int Day = 5;
  friend bool operator==(const Date&, const Date&) = default;
};

// "YYYY-MM-DD"; false for anything else or a day that does not exist.
bool ParseDate(std::string_view text, Date& date);
std::string DateText(const Date& date);  // YYYY-MM-DD
int DayOfYear(const Date& date);         // 1..366
int Weekday(const Date& date);           // 0 Sunday .. 6 Saturday
Date AddDays(const Date& date, int days);
int32_t JulianDay(const Date& date);     // 1 January 2000 is 2451545

// The header line (without its line end) of a list of the given date, "what"
// being "Nodelist" or "Pointlist".
std::string HeaderText(std::string_view netName, std::string_view what, const Date& date, uint16_t crc);

// What the first line of a list file states, and the CRC its body has.
struct HeaderInfo {
  std::string Text;        // the first line without its line end
  bool IsHeader = false;   // starts with ";A" or ";S" (any case)
  bool HasCrc = false;     // five digits at the end of the line
  bool HasDate = false;    // an English date: weekday, month name, day, year
  bool HasDayNumber = false;
  uint16_t StatedCrc = 0;
  uint16_t HeaderCrc = 0;   // CRC of Text
  uint16_t RunningCrc = 0;  // CRC of everything after the first line's end
  Date DateStated;
  int32_t DateKey = 0;      // Julian day of DateStated, 0 without a date
  int DayNumber = 0;
  bool CrcOk() const { return HasCrc && StatedCrc == RunningCrc; }
};

// The header state of a whole file's bytes (end-of-file characters that end
// it are left out) or of a file.
HeaderInfo HeaderOf(std::string_view data);
HeaderInfo ReadHeaderInfo(const std::string& path);

// ---- Generated lists -----------------------------------------------------

// Entries counted by the kind the nodelist line parser gives them: index 1
// node, 2 zone, 3 region, 4 host, 5 hub, 6 Pvt, 7 Hold, 8 Down, 10 point,
// 11 point on hold, 12 down point, 13 private point (0 and 9 stay 0).
using KindCounts = std::array<uint64_t, 14>;

struct ListStats {
  std::string Path;
  uint64_t Entries = 0;  // entry lines (point lines for point lists, lines for user lists)
  uint64_t Bytes = 0;
  uint16_t Crc = 0;
  int DayNumber = 0;
  KindCounts Kinds{};
};

struct NodelistOptions {
  uint64_t Entries = 1000;  // entry lines, exactly
  uint64_t Seed = 1;
  Date ListDate;
  int Zones = 4;            // numbered 1..Zones
  std::string NetName = "FidoNet";
};
ListStats WriteNodelist(const NodelistOptions& options, const std::string& path);

enum class PointForm { Points24, DkPoint, Boss };
bool ParsePointForm(std::string_view text, PointForm& form);  // points24, dkpoint, boss

struct PointlistOptions {
  PointForm Form = PointForm::Points24;
  uint64_t Entries = 1000;  // point lines, exactly
  uint64_t Seed = 1;
  std::string NodelistPath;  // the bosses are chosen from its nodes
  bool HasDate = false;      // otherwise the nodelist's date
  Date ListDate;
  std::string NetName = "FidoNet";
};
ListStats WritePointlist(const PointlistOptions& options, const std::string& path);

struct UserlistOptions {
  uint64_t Entries = 1000;  // lines, exactly
  uint64_t Seed = 1;
  std::string NodelistPath;  // the addresses (and some names) come from its nodes
};
ListStats WriteUserlist(const UserlistOptions& options, const std::string& path);

// ---- Nodediffs -----------------------------------------------------------

struct DiffCounts {
  uint64_t Copied = 0, Deleted = 0, Added = 0;  // lines, by command
};

struct WeekOptions {
  uint64_t Seed = 1;
  double Change = 0.01;   // fraction of entries changed
  double Remove = 0.003;  // fraction of entries removed (node-level entries only)
  double Add = 0.003;     // fraction of entries added (new nodes in existing nets)
  std::string OutDir;     // default: the directory of the old list
  std::string DiffName = "NODEDIFF";
};

struct WeekResult {
  std::string ListPath, DiffPath;
  int NewDayNumber = 0;
  uint64_t Changed = 0, Removed = 0, Added = 0;
  DiffCounts Diff;
};

// Next week's list of a nodelist (date + 7 days, new day number and CRC) and
// the nodediff from the old list to it, named <list base>.ddd and
// <DiffName>.ddd with the new day number. Point lists are refused.
WeekResult WriteNextWeek(const std::string& oldPath, const WeekOptions& options);

// The nodediff that turns the list OLD into NEW.
DiffCounts WriteDiff(const std::string& oldPath, const std::string& newPath, const std::string& outPath);

struct ApplyResult {
  // 0 success; else bits 0x100 the nodediff's first line does not state what
  // the old header states (date, CRC, header text), 0x200 the old list fails
  // its CRC, 0x400 the new list fails its CRC.
  int Code = 0;
  DiffCounts Counts;
  std::vector<std::string> Notes;  // commands skipped, counts running past an end
  HeaderInfo OldHeader, DiffHeader, NewHeader;
};
inline constexpr int kHeaderMismatch = 0x100, kOldCrcFails = 0x200, kNewCrcFails = 0x400;

// Applies a nodediff and writes the new list to outPath (nothing is written
// when outPath is empty).
ApplyResult ApplyDiff(const std::string& listPath, const std::string& diffPath, const std::string& outPath);

// "NODELIST.016" with "NODEDIFF.023" gives "NODELIST.023"; a name without a
// three-digit extension stays as it is.
std::string AppliedName(std::string_view listName, std::string_view diffName);

}  // namespace nlgen
