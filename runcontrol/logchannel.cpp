// The level-filtering log channel.
//
// Each write statement is filtered character by character: a level digit at
// the start of a line sets the line's level and is dropped; the line then
// reaches the log file when its level is within the log threshold (with the
// style's prefix) and the screen when it is within the screen threshold.
#include "runcontrol/logchannel.h"

#include <string>

#include "common/errors.h"
#include "common/fileops.h"
#include "common/textout.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/system.h"

namespace tx {

LogChannel::~LogChannel() {
  if (file_.IsOpen()) plat::Close(file_);
  if (&Output() == this) SetOutput(nullptr);
}

LogClock LogChannel::ClockNow() const {
  if (fixedClock_) return *fixedClock_;
  plat::DateTime t = plat::Now();
  return LogClock{t.Year, t.Month, t.Day, t.DayOfWeek, t.Hour, t.Minute, t.Second};
}

void LogChannel::Open(std::string_view fileName, int logType, int logThreshold, int screenThreshold) {
  if (file_.IsOpen()) plat::Close(file_);
  fileName_ = std::string(fileName);
  fileClosed_ = false;
  logThreshold_ = logThreshold == 0 ? 5 : logThreshold;
  screenThreshold_ = screenThreshold == 0 ? 5 : screenThreshold;
  level_ = 1;
  previous_ = '\n';
  logType_ = logType;

  int error = 0;
  if (!fileName_.empty()) {
    error = EnsureFile(fileName_);
    if (error == 0) error = plat::Open(file_, fileName_, plat::Access::Write, plat::Share::DenyReadWrite);
    int64_t size = 0;
    if (error == 0) error = plat::Size(file_, size);
    if (error == 0) error = plat::Seek(file_, size);
  }
  SetOutput(this);
  Write("0\n0" + BeginLine(logType_, ClockNow()) + "\n");
  if (error != 0) {
    if (file_.IsOpen()) plat::Close(file_);
    SayLine("1" + ErrorText(error) + " " + fileName_);
  }
}

void LogChannel::Close() {
  if (file_.IsOpen()) {
    std::string end = EndLine(logType_, ClockNow());
    if (!end.empty()) Write("0" + end + "\n");
    plat::Close(file_);
  }
  fileClosed_ = true;
}

void LogChannel::Filter(std::string_view text, std::string& logText, std::string& screenText) {
  for (char ch : text) {
    unsigned char c = static_cast<unsigned char>(ch);
    bool dropped = false;
    if (previous_ == '\n' && c > ' ') {
      if (level_ == 0) level_ = 3;
      if (c >= '0' && c <= '5') {
        level_ = c - '0';
        dropped = true;
      }
      if (logThreshold_ >= level_ && level_ > 0) logText += LinePrefix(logType_, level_, ClockNow());
    }
    if (!dropped) {
      if (logThreshold_ >= level_) logText += ch;
      if (screenThreshold_ >= level_ && level_ > 0) screenText += ch;
    }
    previous_ = dropped ? '\0' : ch;
  }
}

void LogChannel::WriteLog(const std::string& text) {
  if (text.empty() || fileName_.empty()) return;
  if (file_.IsOpen()) {
    // Errors are ignored: the log never stops the run. Lines end in LF, as
    // every other log on this host does; what came from outside input is
    // plain text there (no escape sequence reaches a `tail -f`).
    const std::string visible = plat::console::VisibleControls(text);
    plat::Write(file_, visible.data(), visible.size());
  } else if (fileClosed_) {
    plat::console::WriteText(text);  // made visible there
  }
}

void LogChannel::Write(std::string_view text) {
  std::string logText, screenText;
  Filter(text, logText, screenText);
  if (!screenText.empty()) plat::console::WriteText(screenText);
  WriteLog(logText);
}

}  // namespace tx
