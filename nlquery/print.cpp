/*
 * Writes lookup entries and check reports as text. PrintEntry passes each value below its heading
 * through Fact, which aligns the values and drops empty ones, so an entry shows only what its
 * index supplied.
 */
#include "nlquery/print.h"

namespace tx {
namespace {

void Fact(std::ostream& out, const std::string& label, const std::string& value) {
  if (value.empty()) return;
  std::string padded = label + ":";
  // Pads to 12 characters but keeps at least one blank: "system:" grows from 7 to 12, while a
  // label of 12 with its colon grows to 13.
  padded.resize(std::max<size_t>(padded.size() + 1, 12), ' ');
  out << "  " << padded << value << "\n";
}

}  // namespace

void PrintEntry(std::ostream& out, const std::string& code, const query::FoundEntry& e) {
  out << code << " " << query::FormatAddress(e.Where);
  if (!e.Key.empty()) out << " \"" << e.Key << "\"";
  out << "\n";
  Fact(out, "system", e.System);
  Fact(out, "location", e.Location);
  Fact(out, "sysop", e.Sysop);
  Fact(out, "phone", e.Phone);
  if (e.Baud != 0) Fact(out, "baud", std::to_string(e.Baud));
  Fact(out, "flags", e.Flags);
  Fact(out, "kind", e.Kind);
  for (const auto& [label, value] : e.More) Fact(out, label, value);
  if (!e.From.empty()) {
    std::string from = e.From;
    if (e.Line != 0) from += ", line " + std::to_string(e.Line);
    from += (e.Line != 0 ? " (offset " : " at offset ") + std::to_string(e.Offset) + (e.Line != 0 ? ")" : "");
    Fact(out, "from", from);
  }
  Fact(out, "line", e.LineText);
}

void PrintCheck(std::ostream& out, const std::string& code, const std::string& title,
                const query::CheckReport& report) {
  out << code << " (" << title << ")\n";
  for (const std::string& note : report.Notes()) out << "  " << note << "\n";
  for (const std::string& fault : report.FaultTexts()) out << "  fault: " << fault << "\n";
  // The report may count more faults than it keeps texts for: 25 faults with 20 texts give "...
  // and 5 more faults".
  if (report.Faults() > report.FaultTexts().size())
    out << "  ... and " << report.Faults() - report.FaultTexts().size() << " more faults\n";
  if (report.Faults() == 0) out << code << ": no faults\n";
  else out << code << ": " << report.Faults() << (report.Faults() == 1 ? " fault\n" : " faults\n");
}

}  // namespace tx
