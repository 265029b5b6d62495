// The status screen of tarnix: the header panel (rows 1 to 11), the status
// line (row 10) and the separator row (11), and the keyboard poll.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "nodelist/compile_counters.h"
#include "runcontrol/runstate.h"

namespace tx {

class StatusScreen {
 public:
  // The panel shows the run's error and warning counts.
  explicit StatusScreen(const RunState& run) : run_(&run) {}

  // Colour attribute table (11 entries) and its monochrome twin; "/M" swaps
  // them.
  uint8_t Attribute(int entry) const;
  void UseMonochrome() { monochrome_ = !monochrome_; }

  // The header panel in one of its modes: 1 the start, 2 configured, 3 the
  // update phase, 4 a compilation.
  void DrawPanel(int mode);
  void RefreshPanel();
  // The figures a compilation's panel shows (nullptr: none).
  void ShowCounters(const CompileCounters* counters) { counters_ = counters; }

  void ShowStep(std::string_view verb, std::string_view object, std::string_view tail);
  void ShowNodelist(std::string_view name);
  void ShowProgress(int32_t value, int32_t total);
  // Puts the tag of the index being compiled on the separator row; returns the
  // time of that moment.
  uint32_t MarkIndex(std::string_view tag);
  void ShowWide(std::string_view text);
  void ShowShort(std::string_view text);
  // Text at a row and column in the normal attribute, cursor unmoved.
  void WriteStatusAt(int row, int col, std::string_view text);

 private:
  uint8_t Normal() const { return Attribute(6); }
  void DrawCounters();
  void ClearPanelRows(int from, int to);

  const RunState* run_;
  const CompileCounters* counters_ = nullptr;
  bool monochrome_ = false;
  int panelMode_ = 0;
  int indexColumn_ = 7;
};

// Reads a waiting key; Ctrl-C (and a termination request) ends the program
// with exit code 255.
void PollKeyboard();

// The system version text of the separator line.
std::string SystemVersionText();

}  // namespace tx
