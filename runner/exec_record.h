// The record of one run of an external program.
#pragma once

#include <cstdint>
#include <string>

namespace tx {

// Cleared before each use; filled by Execute (and by the archiver runner for
// the failures it finds before a program is started), read by ReportRun.
struct ExecRecord {
  uint16_t Code = 0;        // 0, or the error number with which nothing ran (122: parameters too long)
  uint16_t Errorlevel = 0;  // exit code of the program
  std::string Program;      // what was started: always the command interpreter
  std::string Parameters;   // "/C " + program path + its parameters
  std::string Detail;       // extra text for codes 124 and 125
  std::string Message1;     // up to 80 characters
  std::string Message2;     // up to 80 characters

  void Clear() { *this = ExecRecord{}; }
};

// The message fields hold at most this many characters.
inline constexpr size_t kExecMessageWidth = 80;

}  // namespace tx
