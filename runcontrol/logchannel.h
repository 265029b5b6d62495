// The log channel and the status screen of tarnix.
//
// Every message is a line whose first character may be a level digit: 1 an
// error, 2 a major step, 3 an action, 5 progress and statistics, 0 a line for
// the log file only. The channel drops the digit and copies the line to the
// screen and to the log file, each by its own threshold; in the file the line
// gets the prefix of the configured log style. Messages are written through
// the common text output (Say / SayLine), which this channel receives once it
// is opened.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tx {

enum LogTypes { kLogBinkley = 0, kLogFrontdoor = 1, kLogDbridge = 2 };

// Opens (or re-assigns) the channel; thresholds given as 0 become 5. A file
// that cannot be opened leaves the channel on the screen and says so.
void OpenLog(std::string_view fileName, int logType, int logThreshold, int screenThreshold);
// Writes the end line where the style has one and closes the file; output
// still reaches the console afterwards.
void CloseLog();

struct LogClock {
  int Year = 0, Month = 0, Day = 0, DayOfWeek = 0, Hour = 0, Minute = 0, Second = 0;
};

// The begin, prefix and end texts of a style at a given time (exposed for
// tests).
std::string BeginLine(int logType, const LogClock& clock);
std::string LinePrefix(int logType, int level, const LogClock& clock);
std::string EndLine(int logType, const LogClock& clock);

// Replaces the clock used for line prefixes (tests); nullptr = the real clock.
void SetLogClock(const LogClock* fixed);

// Colour attribute table (11 entries) and its monochrome twin; "/M" swaps them.
uint8_t ScreenAttribute(int entry);
void UseMonochrome();

// The header panel.
void DrawPanel(int mode);
void RefreshPanel();
// Reads a waiting key; Ctrl-C (and a termination request) ends the program
// with exit code 255.
void PollKeyboard();

// The status line (row 10) and the separator row (11).
void ShowStep(std::string_view verb, std::string_view object, std::string_view tail);
void ShowNodelist(std::string_view name);
void ShowProgress(int32_t value, int32_t total);
uint32_t MarkIndex(std::string_view tag);
void ShowWide(std::string_view text);
void ShowShort(std::string_view text);
// Text at a row and column in the normal attribute, cursor unmoved.
void WriteStatusAt(int row, int col, std::string_view text);

// Alignment helpers of the screen texts.
std::string LeftAlign(std::string_view text, size_t width);
std::string RightAlign(std::string_view text, size_t width);
std::string Centre(std::string_view text, size_t width);
std::string ProgressBar(int32_t value, int32_t total);

// The system version text of the separator line.
std::string SystemVersionText();

}  // namespace tx
