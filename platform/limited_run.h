// Running a program of outside data under limits: the archivers that unpack
// what other systems send.
//
// The interpreter runs with "-c" as RunInterpreter starts it, but in a
// process group of its own, with nothing to read on its standard input, with
// a limit on the size of every file it writes, and watched while it runs: when the time limit passes, the watch says stop,
// or a termination request arrives, the whole group is killed.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

namespace plat {

struct RunLimits {
  int Seconds = 0;          // 0: no time limit
  uint64_t FileBytes = 0;   // the largest file the program may write; 0: no limit
  // Called every few milliseconds while the program runs; false stops it.
  std::function<bool()> Watch;
};

enum class LimitedEnd { Normal, TimeLimit, Watch, Termination };

// `command` is the text after "/C" (DOS paths in it translated as for
// RunInterpreter). Returns 0 and the exit status (128 + n after signal n), or
// the error number with which nothing could be started.
int RunInterpreterLimited(std::string_view comspec, std::string_view command, const RunLimits& limits,
                          int& errorlevel, LimitedEnd& end);

}  // namespace plat
