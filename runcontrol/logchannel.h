// The log channel of tarnix.
//
// Every message is a line whose first character may be a level digit: 1 an
// error, 2 a major step, 3 an action, 5 progress and statistics, 0 a line for
// the log file only. The channel drops the digit and copies the line to the
// screen and to the log file, each by its own threshold; in the file the line
// gets the prefix of the configured log style. Once opened, the channel is the
// common text output (Say / SayLine), so the messages of the common library
// reach it too.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/textout.h"
#include "platform/files.h"

namespace tx {

enum LogTypes { kLogBinkley = 0, kLogFrontdoor = 1, kLogDbridge = 2 };

struct LogClock {
  int Year = 0, Month = 0, Day = 0, DayOfWeek = 0, Hour = 0, Minute = 0, Second = 0;
};

// The begin, prefix and end texts of a style at a given time.
std::string BeginLine(int logType, const LogClock& clock);
std::string LinePrefix(int logType, int level, const LogClock& clock);
std::string EndLine(int logType, const LogClock& clock);

class LogChannel final : public TextSink {
 public:
  LogChannel() = default;
  ~LogChannel() override;
  LogChannel(const LogChannel&) = delete;
  LogChannel& operator=(const LogChannel&) = delete;

  // Opens (or re-assigns) the channel and makes it the text output;
  // thresholds given as 0 become 5. A file that cannot be opened leaves the
  // channel on the screen and says so.
  void Open(std::string_view fileName, int logType, int logThreshold, int screenThreshold);
  // Writes the end line where the style has one and closes the file; output
  // still reaches the console afterwards.
  void Close();
  void Write(std::string_view text) override;

  // A fixed clock for the line prefixes (tests); nullptr = the real clock.
  void UseClock(const LogClock* fixed) { fixedClock_ = fixed; }

 private:
  LogClock ClockNow() const;
  void Filter(std::string_view text, std::string& logText, std::string& screenText);
  void WriteLog(const std::string& text);

  std::string fileName_;
  plat::File file_;
  bool fileClosed_ = false;  // after Close the file side is the console
  int logType_ = kLogBinkley;
  int logThreshold_ = 5;
  int screenThreshold_ = 5;
  int level_ = 1;
  char previous_ = '\n';
  const LogClock* fixedClock_ = nullptr;
};

}  // namespace tx
