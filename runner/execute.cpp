// Starting a program through the command interpreter.
#include <string>

#include "common/fileops.h"
#include "platform/console.h"
#include "platform/process.h"
#include "runner/execute.h"

namespace tx {
namespace {

// The interpreter's parameter block has room for less than this.
constexpr size_t kParameterLimit = 128;

std::string TrimSpaces(std::string_view text) {
  // Strips blanks only, not tabs. A text of nothing but blanks becomes empty.
  size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  size_t last = text.find_last_not_of(' ');
  return std::string(text.substr(first, last - first + 1));
}

// Upper-cases the program path but leaves the parameters as given: "c:\x.exe" with "a b" becomes
// "/C C:\X.EXE a b". With both empty the result is empty, without "/C".
std::string BuildParameters(std::string_view programPath, std::string_view parameters) {
  if (!programPath.empty()) {
    std::string text = "/C " + UpperCase(programPath);
    if (!parameters.empty()) text += " " + std::string(parameters);
    return text;
  }
  if (parameters.empty()) return {};
  return "/C " + std::string(parameters);
}

}  // namespace

void StandardScreenSaver(int phase) {
  if (phase == 0)
    plat::console::SaveCursor();
  else
    plat::console::RestoreCursor();
}

bool Execute(std::string_view interpreter, std::string_view programPath, std::string_view parameters,
             std::string_view tmpDir, ScreenSaver saver, uint16_t swapFlags, ExecRecord& record) {
  record.Clear();
  record.Program = std::string(interpreter);
  record.Parameters = TrimSpaces(BuildParameters(programPath, parameters));
  // The length includes "/C ", so 127 characters pass and 128 are refused. This comes before the
  // saver call, so a refused command leaves the screen alone.
  if (record.Parameters.size() >= kParameterLimit) {
    record.Code = 122;
    record.Message2 = "The parameters take more then 128 characters!";
    return false;
  }
  if (saver) saver(0);
  int errorlevel = 0;
  int code = plat::RunInterpreter(record.Program, record.Parameters, errorlevel);
  if (saver) saver(1);
  // Only one of the two fields is set: a nonzero code leaves Errorlevel at 0.
  if (code != 0)
    record.Code = static_cast<uint16_t>(code);
  else
    record.Errorlevel = static_cast<uint16_t>(errorlevel);
  return record.Code == 0 && record.Errorlevel == 0;
}

bool ExecuteLimited(std::string_view interpreter, std::string_view programPath, std::string_view parameters,
                    const plat::RunLimits& limits, ExecRecord& record, plat::LimitedEnd& end) {
  record.Clear();
  // Set before the length check, so a caller also finds a defined value after the early return.
  end = plat::LimitedEnd::Normal;
  record.Program = std::string(interpreter);
  record.Parameters = TrimSpaces(BuildParameters(programPath, parameters));
  if (record.Parameters.size() >= kParameterLimit) {
    record.Code = 122;
    record.Message2 = "The parameters take more then 128 characters!";
    return false;
  }
  StandardScreenSaver(0);
  int errorlevel = 0;
  // The limited run takes the command without its leading "/C ": "/C C:\X.EXE" is passed as
  // "C:\X.EXE". A text of three characters or fewer is passed whole.
  std::string_view command = std::string_view(record.Parameters).substr(record.Parameters.size() > 3 ? 3 : 0);
  int code = plat::RunInterpreterLimited(record.Program, command, limits, errorlevel, end);
  StandardScreenSaver(1);
  if (code != 0)
    record.Code = static_cast<uint16_t>(code);
  else
    record.Errorlevel = static_cast<uint16_t>(errorlevel);
  // A run stopped by a limit counts as failed even when code and errorlevel are both 0.
  return record.Code == 0 && record.Errorlevel == 0 && end == plat::LimitedEnd::Normal;
}

}  // namespace tx
