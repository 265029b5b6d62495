// Reporting malformed list lines.
#include <string>

#include "nodelist/parser.h"

namespace tx {

// Puts a rejected line into the report as two lines, first the list, line number and reason, then
// the line itself, and counts one warning. A status without a text of its own appears as its
// number.
std::string ParseStatusText(uint8_t status) {
  switch (status) {
    case kInvalidLine: return "Invalid line";
    case kInvalidKeyword: return "Invalid keyword";
    case kInvalidAddress: return "Invalid address";
    case kInvalidBaudrate: return "Invalid baudrate";
    default: return std::to_string(status);
  }
}

void ReportLineError(RunReport& report, std::string_view line, std::string_view listName, int32_t lineNumber,
                     uint8_t status) {
  // Statuses 0 and 1 leave no trace in the report.
  if (status <= 1) return;
  std::string where = "1";
  where += listName;
  where += " (#";
  where += std::to_string(lineNumber);
  where += ") ";
  where += ParseStatusText(status);
  report.Line(where);
  std::string text = "1";
  text += line;
  report.Line(text);
  report.CountWarning();
}

}  // namespace tx
