// The three log styles: begin line, line prefix and end line.
#include <string>

#include "common/dates.h"
#include "config/configuration.h"
#include "runcontrol/logchannel.h"

namespace tx {
namespace {

constexpr char kLogTag[] = "TARNIX";

std::string Two(int value) { return PadNumber(value, 2); }

std::string VersionText() { return std::string(kVersionText) + " " + kBuildDay; }

std::string Clock(const LogClock& c) { return Two(c.Hour) + ":" + Two(c.Minute) + ":" + Two(c.Second); }

// The level characters of each style for levels 0..5 (level 0 never gets one).
constexpr char kLevelChars[3][6] = {
    {' ', '!', '+', ':', '#', ' '},  // Binkley
    {' ', '?', '#', '$', '~', ' '},  // Frontdoor
    {' ', '!', '+', ':', '#', ' '},  // Dbridge
};

// An unknown type falls back to Binkley, which also keeps the row index into kLevelChars in range.
int Style(int logType) { return logType >= 0 && logType <= 2 ? logType : kLogBinkley; }

const char* Month(const LogClock& c) { return c.Month >= 1 && c.Month <= 12 ? kMonthNames[c.Month] : "???"; }

}  // namespace

// The text carries no line end. LogChannel::Open adds it and puts a level digit 0 in front, so the
// line reaches the log file but not the screen.
std::string BeginLine(int logType, const LogClock& c) {
  switch (Style(logType)) {
    case kLogFrontdoor:
      return "----------  " + std::string(kDayNames[c.DayOfWeek % 7]) + " " + Two(c.Day) + " " +
             Month(c) + " " + Two(c.Year % 100) + ", " + VersionText();
    case kLogDbridge:
      return Two(c.Month) + "/" + Two(c.Day) + "/" + Two(c.Year % 100) + " " + Two(c.Hour) + ":" +
             Two(c.Minute) + "  " + kLogTag + " " + VersionText();
    default:
      return "+ " + Two(c.Day) + "-" + Month(c) + " " + Clock(c) + " " + kLogTag + " Begin, " +
             VersionText();
  }
}

std::string LinePrefix(int logType, int level, const LogClock& c) {
  // Keeps the column index into kLevelChars in range; lines of other levels go without a prefix.
  if (level <= 0 || level > 5) return {};
  int style = Style(logType);
  char mark = kLevelChars[style][level];
  switch (style) {
    case kLogFrontdoor: {
      std::string hour = Two(c.Hour);
      // This style shows a blank for the leading zero of the hour: 09:05:07 at level 3 gives "$
      // 9:05:07" and two spaces.
      if (hour[0] == '0') hour[0] = ' ';
      return std::string(1, mark) + " " + hour + ":" + Two(c.Minute) + ":" + Two(c.Second) + "  ";
    }
    case kLogDbridge:
      // Here the level character comes last, with no space after it, so the message text follows
      // it directly.
      return Two(c.Month) + "/" + Two(c.Day) + "/" + Two(c.Year % 100) + " " + Two(c.Hour) + ":" +
             Two(c.Minute) + " " + mark;
    default:
      return std::string(1, mark) + " " + Two(c.Day) + "-" + Month(c) + " " + Clock(c) + " " +
             kLogTag + " ";
  }
}

std::string EndLine(int logType, const LogClock& c) {
  // An empty result tells LogChannel::Close to write no end line. Unknown types count as Binkley
  // here and do get one.
  if (Style(logType) != kLogBinkley) return {};
  return "+ " + Two(c.Day) + "-" + Month(c) + " " + Clock(c) + " " + kLogTag + " End, " +
         VersionText();
}

}  // namespace tx
