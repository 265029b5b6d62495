// The sysop name in its two forms: as written (first names, last name) and as
// a sort key (last name, separator, first names).
#include "nodelist/parser.h"

namespace tx {

void CapitaliseWords(char* text, size_t length) {
  bool wordStart = true;
  for (size_t i = 0; i < length; ++i) {
    char& c = text[i];
    bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    if (!letter) {
      wordStart = true;
      continue;
    }
    if (wordStart && c >= 'a') c = static_cast<char>(c - 'a' + 'A');
    if (!wordStart && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    wordStart = false;
  }
}

namespace {

void ApplyLetterCase(EntryText& text) { CapitaliseWords(text.Text, text.Length); }

// A numeral after the last name (II, III): part of the last name.
bool IsRomanNumeralSuffix(std::string_view word) {
  if (word.size() < 2) return false;
  for (char c : word) {
    if (c != 'I') return false;
  }
  return true;
}

bool JoinsLastName(std::string_view word) {
  char c = word[0];
  return c == '(' || c == '-' || c == '#' || c == '[' || (c >= '0' && c <= '9') || IsRomanNumeralSuffix(word);
}

struct Words {
  static constexpr int kMax = kEntryTextLength / 2 + 1;
  std::string_view Items[kMax];
  int Count = 0;
};

}  // namespace

void NodelistParser::SysopForms() {
  if (record_.SysopIsAddress != 0) {
    record_.SortName = record_.Sysop;
    ApplyLetterCase(record_.Sysop);
    return;
  }

  char text[kEntryTextLength + 1];
  const uint32_t length = record_.Sysop.Length;
  for (uint32_t i = 0; i < length; ++i) {
    char c = record_.Sysop.Text[i];
    text[i] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  }

  Words words;
  for (uint32_t i = 0; i < length;) {
    while (i < length && (text[i] == ' ' || text[i] == '.')) ++i;
    uint32_t start = i;
    while (i < length && text[i] != ' ' && text[i] != '.') ++i;
    if (i > start) words.Items[words.Count++] = std::string_view(text + start, i - start);
  }

  std::string_view suffix;
  if (length >= 3 && words.Count > 0) {
    std::string_view last = words.Items[words.Count - 1];
    size_t at = static_cast<size_t>(last.data() - text);
    if ((last == "JR" || last == "SR") && at > 0 && text[at - 1] == ' ') {
      suffix = last;
      --words.Count;
    }
  }

  int lastNameStart = words.Count > 0 ? words.Count - 1 : 0;
  if (words.Count >= 2 && JoinsLastName(words.Items[words.Count - 1])) lastNameStart = words.Count - 2;

  auto appendWords = [&](EntryText& out, int from, int to) {
    for (int i = from; i < to; ++i) {
      if (i > from) out.Append(" ");
      out.Append(words.Items[i]);
    }
  };
  const bool hasFirstNames = lastNameStart > 0;

  EntryText& sortName = record_.SortName;
  sortName.Clear();
  appendWords(sortName, lastNameStart, words.Count);
  if (hasFirstNames) {
    sortName.Append(separator_);
    appendWords(sortName, 0, lastNameStart);
  }
  if (!suffix.empty()) {
    sortName.Append(" ");
    sortName.Append(suffix);
  }

  EntryText sysop;
  if (hasFirstNames) {
    appendWords(sysop, 0, lastNameStart);
    sysop.Append(" ");
  }
  appendWords(sysop, lastNameStart, words.Count);
  if (!suffix.empty()) {
    sysop.Append(" ");
    sysop.Append(suffix);
  }
  record_.Sysop = sysop;

  ApplyLetterCase(record_.SortName);
  ApplyLetterCase(record_.Sysop);
}

}  // namespace tx
