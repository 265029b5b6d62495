// The DIAL, COST and MSGFEE blocks: dial translations, call costs and
// message fees, all relative to the own country.
#include "config/entry_lists.h"
#include "setup/reader/keyword_handlers.h"
#include "setup/reader/reader_messages.h"
#include "setup/reader/value_forms.h"

namespace tx {

namespace {

constexpr size_t kDialOptionWidth = 19;   // DialDomestic, DialInternational: char[20]
constexpr size_t kPatternWidth = 31;      // patterns and replacements: char[32]
constexpr size_t kCostTextWidth = 4;      // cost and fee texts: char[5]
constexpr size_t kCostCodeWidth = 4;
constexpr size_t kCostCommentWidth = 31;

bool Reject(ReaderContext& c, int detail) {
  c.detail = detail;
  return false;
}

// Strips blanks only, at both ends. Text made of nothing but blanks gives an empty string.
std::string Trim(std::string_view text) {
  size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  size_t last = text.find_last_not_of(' ');
  return std::string(text.substr(first, last - first + 1));
}

// "/" stands for a blank, so "/" alone gives an empty value.
bool DialOption(std::string_view word, std::string& value) {
  // "9/" becomes "9 " and is trimmed to "9"; "9/1" becomes "9 1" and is refused for its inner
  // blank. The caller's value is written only after both checks pass.
  std::string text(word);
  for (char& ch : text)
    if (ch == '/') ch = ' ';
  text = Trim(text);
  if (text.find(' ') != std::string::npos || text.size() > kDialOptionWidth) return false;
  value = text;
  return true;
}

// On failure the caller's value is left untouched.
bool CostNumber(std::string_view word, uint16_t& value) {
  uint32_t n = 0;
  if (!ParseNumber(word, n)) return false;
  value = static_cast<uint16_t>(n);
  return true;
}

// A cost or fee text as the cost entry stores it (leading zeros go), so the
// width is checked on what will be kept.
bool CostText(std::string_view word, std::string& text) {
  // The number is parsed only to prove that the word is one; the result is the word as written.
  // "0001250" is measured as "1250" and fits in four characters, while "12500" is refused. A word
  // of zeros alone measures as empty and passes.
  uint32_t n = 0;
  if (!ParseNumber(word, n)) return false;
  size_t first = word.find_first_not_of('0');
  std::string_view kept = first == std::string_view::npos ? std::string_view() : word.substr(first);
  if (kept.size() > kCostTextWidth) return false;
  text = std::string(word);
  return true;
}

// The comment after ";" gives the entry's comment, or with "%" its code (the
// word after "%") and the comment after that word.
void CostComment(std::string_view line, CostSource& entry) {
  // The first ";" counts. Without one, Comment and Code keep the values they had.
  size_t semicolon = line.find(';');
  if (semicolon == std::string_view::npos) return;
  std::string comment(line.substr(semicolon + 1));
  // Tabs and other control characters become blanks first, because the searches below look for
  // blanks only as word ends.
  for (char& ch : comment)
    if (static_cast<unsigned char>(ch) < ' ') ch = ' ';
  size_t start = comment.find_first_not_of(' ');
  comment = start == std::string::npos ? std::string() : comment.substr(start);
  // The "%" may stand anywhere in the comment; text in front of it is dropped once it is found.
  size_t percent = comment.find('%');
  if (percent == std::string::npos) {
    entry.Comment = comment.substr(0, kCostCommentWidth);
    return;
  }
  // With "%DK1 Denmark" the "%" is at 0 and the blank at 4, so the code is the 3 characters "DK1"
  // and the rest gives the comment "Denmark". A code longer than four characters is cut, not
  // refused.
  size_t wordEnd = comment.find(' ', percent + 1);
  std::string code = comment.substr(percent + 1, wordEnd == std::string::npos ? std::string::npos : wordEnd - percent - 1);
  entry.Code = code.substr(0, kCostCodeWidth);
  // The code was the last word, so there is no text left for a comment.
  if (wordEnd == std::string::npos) return;
  std::string rest = comment.substr(wordEnd);
  size_t restStart = rest.find_first_not_of(' ');
  entry.Comment = restStart == std::string::npos ? std::string() : rest.substr(restStart, kCostCommentWidth);
}

}  // namespace

// The keyword line sets the two dial options and each body line adds one translation. The country
// has to be known by then, so COUNTRY must come earlier in the text than this block; COST and
// MSGFEE make the same demand.
bool HandleDial(ReaderContext& c, const LineWords& w) {
  Configuration& cfg = c.Cfg();
  if (cfg.Country == 0) return Reject(c, kDetailCountryUndefined);
  if (!w.IsBody()) {
    std::string domestic, international;
    // On the keyword line Count() includes the keyword, so 3 means two values. Both are parsed
    // into locals first, so a bad second value leaves the configuration unchanged.
    if (w.Count() != 3 || !DialOption(w[1], domestic) || !DialOption(w[2], international))
      return Reject(c, kDetailDialString);
    cfg.DialDomestic = domestic;
    cfg.DialInternational = international;
    return true;
  }
  const std::string& pattern = w[1];
  const std::string& replacement = w[2];
  // A pattern that is just the own country, such as "45-" when the country is 45, is accepted but
  // adds no entry.
  if (pattern == std::to_string(cfg.Country) + "-") return true;
  if (pattern.size() > kPatternWidth || replacement.size() > kPatternWidth) return Reject(c, kDetailDialString);
  // Repeated patterns are not looked for here; entries gather in line order until PostProcess
  // inserts them all.
  c.entries.Dials.push_back(DialSource{pattern, replacement});
  return true;
}

bool HandleCost(ReaderContext& c, const LineWords& w) {
  Configuration& cfg = c.Cfg();
  if (cfg.Country == 0) return Reject(c, kDetailCountryUndefined);
  if (!w.IsBody()) {
    // International starts from the current setting, so a keyword line with a single number
    // changes the domestic cost alone.
    uint16_t domestic = 0, international = cfg.CostInternational;
    if (!CostNumber(w[1], domestic)) return Reject(c, kDetailCost);
    if (w.Count() > 2 && !CostNumber(w[2], international)) return Reject(c, kDetailCost);
    cfg.CostDomestic = domestic;
    cfg.CostInternational = international;
    return true;
  }
  // In a body line Count() leaves out the keyword position and the words start at w[1]. Three
  // words are therefore pattern, cost and fee, with the fee in w[3].
  if (w.Count() > 3 || w[1].size() > kPatternWidth) return Reject(c, kDetailCost);
  CostSource entry;
  entry.Pattern = w[1];
  if (w.Count() > 1 && !CostText(w[2], entry.Cost)) return Reject(c, kDetailCost);
  if (w.Count() > 2 && !CostText(w[3], entry.Fee)) return Reject(c, kDetailCost);
  // The comment is read from the whole line, not from the split words.
  CostComment(c.configLine, entry);
  c.entries.Costs.push_back(entry);
  return true;
}

bool HandleMsgFee(ReaderContext& c, const LineWords& w) {
  Configuration& cfg = c.Cfg();
  if (cfg.Country == 0) return Reject(c, kDetailCountryUndefined);
  // Body lines of this block are accepted without being read; only the keyword line carries fees.
  if (w.IsBody()) return true;
  uint16_t domestic = 0, international = cfg.FeeInternational;
  if (!CostNumber(w[1], domestic)) return false;
  if (w.Count() > 2 && !CostNumber(w[2], international)) return false;
  cfg.FeeDomestic = domestic;
  cfg.FeeInternational = international;
  return true;
}

}  // namespace tx
