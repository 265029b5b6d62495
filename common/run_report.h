// Where the messages of a piece of work go, and its errors and warnings are
// counted.
//
// tarnix's run context writes the lines to the log channel and counts into the
// run state; tests and other callers record them. Every part that reports an
// error or a warning counts it itself, through the same object.
#pragma once

#include <string_view>

namespace tx {

class RunReport {
 public:
  virtual ~RunReport() = default;
  // One message line, its level digit first (the line end is added).
  virtual void Line(std::string_view text) = 0;
  virtual void CountError() = 0;
  virtual void CountWarning() = 0;
  // The counts changed: a status display may show them now.
  virtual void Refresh() {}
};

// A report onto the common text output with counters of its own.
class CountingReport : public RunReport {
 public:
  void Line(std::string_view text) override;
  void CountError() override { ++Errors; }
  void CountWarning() override { ++Warnings; }
  int Errors = 0;
  int Warnings = 0;
};

}  // namespace tx
