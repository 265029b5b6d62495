// The one table from error numbers to their English texts.
#include <array>
#include <string>
#include <utility>

#include "common/errors.h"

namespace tx {
namespace {

// Turns an error number into its English text through one constant table, searched by bisection.
// ErrorText first shifts the run-time library's critical range onto the rows it shares, then looks
// for an exact match, and it builds a text from the number when there is none. The search relies
// on the rows being in strictly ascending order, which is checked while compiling, so a new row
// has to go in at its numeric place.
struct ErrorRow {
  int code;
  // Texts are not unique: 53 and 67 read the same, and so do 79 and 81, so a number cannot be
  // recovered from its text.
  const char* text;
};

// Kept in number order; the lookup is a binary search.
constexpr ErrorRow kErrorRows[] = {
    {1, "Function number invalid"},
    {2, "File not found"},
    {3, "Path not found"},
    {4, "Too many open files (no handles available)"},
    {5, "File access denied"},
    {6, "Invalid handle"},
    {7, "Memory control block destroyed"},
    {8, "Insufficient memory"},
    {9, "Memory block address invalid"},
    {10, "Environment invalid (usually >32K in length)"},
    {11, "Format invalid"},
    {12, "Access code invalid"},
    {13, "Data invalid"},
    {14, "Unknown Error"},
    {15, "Invalid drive"},
    {16, "Attempted to remove current directory"},
    {17, "Not same device"},
    {18, "No more files"},
    {19, "Disk is write-protected"},
    {20, "Unknown unit"},
    {21, "Drive not ready--close door"},
    {22, "Bad disk command"},
    {23, "Data error (CRC)"},
    {24, "Bad request structure length"},
    {25, "Seek error"},
    {26, "Unknown media type (non-DOS disk)"},
    {27, "Sector not found"},
    {28, "Printer out of paper"},
    {29, "Write fault"},
    {30, "Read fault"},
    {31, "General failure or share/network error"},
    {32, "Sharing violation"},
    {33, "Lock violation"},
    {34, "Disk change invalid"},
    {35, "FCB unavailable"},
    {36, "Sharing buffer overflow"},
    {37, "Code page mismatch"},
    {38, "Cannot complete file operation (out of input)"},
    {39, "Insufficient disk space"},
    {50, "Network request not supported"},
    {51, "Remote computer not listening"},
    {52, "Duplicate name on network"},
    {53, "Network name not found"},
    {54, "Network busy"},
    {55, "Network device no longer exists"},
    {56, "Network BIOS command limit exceeded"},
    {57, "Network adapter hardware error"},
    {58, "Incorrect response from network"},
    {59, "Unexpected network error"},
    {60, "Incompatible remote adapter"},
    {61, "Print queue full"},
    {62, "Queue not full"},
    {63, "Not enough space to print file"},
    {64, "Network name was deleted"},
    {65, "Network: Access denied"},
    {66, "Network device type incorrect"},
    {67, "Network name not found"},
    {68, "Network name limit exceeded"},
    {69, "Network BIOS session limit exceeded"},
    {70, "Temporarily paused"},
    {71, "Network request not accepted"},
    {72, "Network print/disk redirection paused"},
    {73, "Network software not installed"},
    {74, "unexpected adapter close"},
    {75, "(LANtastic) password expired"},
    {76, "(LANtastic) login attempt invalid at this time"},
    {77, "(LANtastic v3+) disk limit exceeded on network node"},
    {78, "(LANtastic v3+) not logged in to network node"},
    {79, "Reserved"},
    {80, "File exists"},
    {81, "Reserved"},
    {82, "Cannot make directory"},
    {83, "Fail on INT 24h"},
    {84, "Too many redirections"},
    {85, "Duplicate redirection"},
    {86, "Invalid password"},
    {87, "Invalid parameter"},
    {88, "Network write fault"},
    {89, "Function not supported on network"},
    {90, "Required system component not installed"},
    {100, "Disk read error"},
    {101, "Disk write error (Disk full?)"},
    {102, "File not assigned"},
    {103, "File not open"},
    {104, "File not open for input"},
    {105, "File not open for output"},
    {106, "Invalid numeric format"},
    {107, "Invalid path or drive only"},
    {108, "Malformed path or invalid drive"},
    {109, "Missing command interpretor"},
    {110, "Unable to swap to EMS/XMS/DSK"},
    {111, "Invalid internal cache-size"},
    {112, "Internal error"},
    {113, "Invalid DOS version"},
    {114, "Invalid config-file"},
    {115, "Invalid parameter(s)"},
    {116, "Invalid DOS environment"},
    {117, "No mouse detected"},
    {118, "No vga detected"},
    {119, "Overlay init error"},
    {120, "Program already running"},
    {121, "Archiver undefined or not found"},
    {122, "Command line (parameters) to long"},
    {123, "Error in swap routine! Contact author!"},
    {124, "Error allocating swap resources"},
    {125, "Insufficient disk space for swap file"},
    {200, "Division by zero"},
    {201, "Range check"},
    {202, "Stack overflow"},
    {203, "Heap overflow"},
    {204, "Invalid pointer operation"},
    {205, "Floating point overflow"},
    {206, "Floating point underflow"},
    {207, "Invalid floating point operation"},
    {208, "Overlay manager not installed"},
    {209, "Overlay file read"},
    {210, "Object not initialized"},
    {211, "Call to abstract method"},
    {212, "Stream registration"},
    {213, "Collection index out of range"},
    {214, "Collection overflow"},
    {215, "Arithmetic overflow"},
    {216, "General Protection fault"},
    {255, "User requested abort"},
};

// Compares each row with the one before it, hence the start at 1. The test is >=, so a repeated
// number fails as well as a misplaced one.
constexpr bool RowsAscending() {
  for (size_t i = 1; i < std::size(kErrorRows); ++i)
    if (kErrorRows[i - 1].code >= kErrorRows[i].code) return false;
  return true;
}
// A row out of order stops the build here; otherwise the bisection could silently miss numbers
// that are in the table.
static_assert(RowsAscending(), "error rows must stay in number order");

// The run-time library reports critical errors 19-39 as 150-170.
constexpr int kCriticalFirst = 150;
constexpr int kCriticalLast = 170;
// 150 - 19 = 131. Both ends fit: 150 becomes 19 and 170 becomes 39, and every number between them
// has a row.
constexpr int kCriticalOffset = 131;

}  // namespace

// Works for any int. Zero, negative numbers and the gaps in the table, such as 40-49, get the
// fallback text.
std::string ErrorText(int code) {
  int lookup = code;
  // For example, 150 is looked up as 19 and gives "Disk is write-protected". Only the lookup
  // number changes; code keeps what the caller passed.
  if (lookup >= kCriticalFirst && lookup <= kCriticalLast) lookup -= kCriticalOffset;
  size_t lo = 0, hi = std::size(kErrorRows);
  // Narrows [lo, hi) to the first row whose code is not below lookup. For 19 in the 124 rows, mid
  // goes 62, 31, 15, 23, 19, 17, 18 and lo ends at 18, the row of 19.
  while (lo < hi) {
    size_t mid = (lo + hi) / 2;
    if (kErrorRows[mid].code < lookup)
      lo = mid + 1;
    else
      hi = mid;
  }
  // The bound is tested first because a number above 255 leaves lo one past the last row. A number
  // in a gap stops at the next higher row (40 stops at 50), so equality has to be checked too.
  if (lo < std::size(kErrorRows) && kErrorRows[lo].code == lookup) return kErrorRows[lo].text;
  // No space follows the colon: 40 gives "Unknown Error:40".
  return "Unknown Error:" + std::to_string(code);
}

}  // namespace tx
