#include "setup/actions/text_writer.h"

#include <algorithm>

#include "common/output_file.h"
#include "platform/files.h"
#include "setup/language/language.h"
#include "setup/language/text_numbers.h"

namespace tx {

namespace {

constexpr size_t kKeywordField = 10;
constexpr size_t kPatternField = 20;
constexpr size_t kCostField = 6;
constexpr unsigned kHighestStoredLevel = 4;  // LOGLEVEL 5

std::string PadTo(std::string text, size_t width) {
  if (text.size() < width) text.resize(width, ' ');
  return text;
}

std::string TrimRight(std::string text) {
  size_t end = text.find_last_not_of(' ');
  text.resize(end == std::string::npos ? 0 : end + 1);
  return text;
}

std::string Trim(const std::string& text) {
  std::string right = TrimRight(text);
  size_t first = right.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : right.substr(first);
}

class TextLines {
 public:
  void Line(const std::string& text = {}) { text_ += text + "\r\n"; }
  void Keyword(const char* keyword, const std::string& value) { Line(PadTo(keyword, kKeywordField) + value); }
  std::string Take() { return std::move(text_); }

 private:
  std::string text_;
};

std::string SwapWords(uint16_t bits) {
  std::string words;
  if (bits & 2) words += " XMS";
  if (bits & 4) words += " EMS";
  if (bits & 8) words += " HIDE";
  return Trim(words);
}

// The comment part in the form the reader takes apart again: the word after
// "%" is the code, the rest the comment. Without a code the comment is
// written as it is, unless a "%" in it would be taken for one.
std::string CostComment(const CostSource& c) {
  if (c.Code.empty() && c.Comment.find('%') == std::string::npos) return Trim(c.Comment);
  return Trim("%" + c.Code + " " + c.Comment);
}

std::string CostLine(const CostSource& c) {
  // An empty cost before a fee is written as 0 (which reads back as empty),
  // so that the fee is not read back as the cost.
  std::string cost = c.Cost.empty() && !c.Fee.empty() ? "0" : c.Cost;
  std::string line = PadTo("  " + c.Pattern + " ", kPatternField) + PadTo(cost, kCostField) + PadTo(c.Fee, kCostField);
  std::string comment = CostComment(c);
  if (!comment.empty()) line += ";" + comment;
  return TrimRight(line);
}

}  // namespace

std::string TextConfiguration(const SetupConfiguration& setup) {
  const Configuration& c = setup.Blocks;
  const std::string rule = "; " + std::string(40, '\xC4');
  TextLines out;
  out.Line(rule);
  out.Line(std::string("; Configuration ") + kProgramVersion + " ");
  out.Line(rule);
  out.Line();
  out.Line();

  const struct {
    const char* keyword;
    const std::string& value;
  } paths[] = {{"LSTPATH", c.LstPath}, {"INBOUND", c.Inbound}, {"INBOUND2", c.Inbound2}, {"BBSPATH", c.BbsPath},
               {"OLDPATH", c.OldPath}, {"SEMPATH", c.SemPath}, {"TMPPATH", c.TmpPath},   {"V7PATH", c.V7Path},
               {"TERPATH", c.TerPath}, {"POPPATH", c.PopPath}};
  // The reader refuses a directory keyword without its directory: an empty
  // setting is left out, and stays empty when the text is read again.
  for (const auto& p : paths)
    if (!p.value.empty()) out.Keyword(p.keyword, p.value);
  out.Line();

  if (!c.LogFile.empty()) out.Keyword("LOGFILE", c.LogFile);
  out.Keyword("LOGTYPE", PickFromList(Text(kTableGeneral, kTxtLogTypes), c.LogType));
  // LOGLEVEL says 1..5 and stores one less; the stored 5 of a new
  // configuration lets every line through, as level 5 does.
  out.Keyword("LOGLEVEL", std::to_string(std::min<unsigned>(c.LogLevel, kHighestStoredLevel) + 1));
  out.Line();
  out.Line(TrimRight(PadTo("EXESWAP", kKeywordField) + SwapWords(c.ExeSwap)));
  out.Line();
  out.Keyword("COUNTRY", std::to_string(c.Country));
  out.Line();

  // Without an own country the reader refuses the three blocks, and the
  // tables they fill are not built from them.
  if (c.Country == 0) return out.Take();
  const std::string domesticPrefix = std::to_string(c.Country) + "-";

  out.Keyword("DIAL", (c.DialDomestic.empty() ? "/" : c.DialDomestic) + " " +
                          (c.DialInternational.empty() ? "/" : c.DialInternational));
  // A pattern that is the own country's prefix is read and ignored.
  for (const DialSource& d : setup.Dials)
    if (d.Pattern != domesticPrefix) out.Line(TrimRight(PadTo("  " + d.Pattern + " ", kPatternField) + d.Replacement));
  out.Line("END");
  out.Line();

  out.Keyword("COST", std::to_string(c.CostDomestic) + " " + std::to_string(c.CostInternational));
  for (const CostSource& cost : setup.Costs) out.Line(CostLine(cost));
  out.Line("END");
  out.Line();

  out.Keyword("MSGFEE", std::to_string(c.FeeDomestic) + " " + std::to_string(c.FeeInternational));
  out.Line("END");
  out.Line();
  return out.Take();
}

int WriteTextConfiguration(std::string_view path, const SetupConfiguration& setup) {
  return WriteFileWhole(path, TextConfiguration(setup));
}

}  // namespace tx
