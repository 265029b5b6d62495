/*
 * Turns a sysop's name into the key an index sorts it by, last name first. SortNameOf splits and
 * reorders the name, and the format functions on top of it choose the separator, the length and
 * the letter case. Words gives capitals, which the suffix tests rely on, and WordCase sets the
 * case once the key is put together.
 */
#include "query/sort_key.h"

#include <vector>

namespace tx::query {
namespace {

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

// Words at spaces and dots; runs of them count once.
std::vector<std::string> Words(std::string_view text) {
  std::vector<std::string> words;
  std::string word;
  for (char c : text) {
    if (c == ' ' || c == '.' || c == '\t' || c == '_') {
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word += Upper(c);
    }
  }
  if (!word.empty()) words.push_back(word);
  return words;
}

// Joins the words from from up to, but not including, to.
std::string Joined(const std::vector<std::string>& words, size_t from, size_t to) {
  std::string text;
  for (size_t i = from; i < to; ++i) {
    if (!text.empty()) text += ' ';
    text += words[i];
  }
  return text;
}

// A letter that starts a word upper case, every other letter lower case;
// anything but a letter starts a new word.
std::string WordCase(std::string text) {
  bool start = true;
  for (char& c : text) {
    if (IsLetter(c)) {
      c = start ? Upper(c) : Lower(c);
      start = false;
    } else {
      start = true;
    }
  }
  return text;
}

// Expects a word in capitals. A last word such as "III", "(2)" or "#1" is no last name by itself,
// so the word before it is taken along.
bool TakesTwoWords(const std::string& last) {
  if (last.empty()) return false;
  char c = last[0];
  return c == '(' || c == '-' || c == '#' || c == '[' || (c >= '0' && c <= '9') || last.rfind("II", 0) == 0;
}

// Whether the last word of the text follows a space (a suffix "Jr" does; the
// "Jr" of "John.Jr" does not).
bool AfterSpace(std::string_view text) {
  size_t end = text.find_last_not_of(" ._\t");
  if (end == std::string_view::npos || end < 2) return false;
  size_t start = text.find_last_of(" ._\t", end);
  return start != std::string_view::npos && (text[start] == ' ' || text[start] == '_');
}

std::string Trimmed(std::string_view text) {
  size_t from = text.find_first_not_of(" \t");
  if (from == std::string_view::npos) return {};
  size_t to = text.find_last_not_of(" \t");
  return std::string(text.substr(from, to - from + 1));
}

}  // namespace

std::string SortNameOf(std::string_view name, std::string_view separator) {
  std::string text = Trimmed(name);
  // Mail addresses are not split into words, since the dots in them would be lost.
  if (text.find('@') != std::string::npos) {
    for (char& c : text) c = Upper(c);
    return text;
  }
  size_t comma = text.find(',');
  if (comma != std::string::npos) {
    std::vector<std::string> last = Words(text.substr(0, comma));
    std::vector<std::string> first = Words(text.substr(comma + 1));
    std::string key = Joined(last, 0, last.size());
    if (!first.empty()) key += std::string(separator) + Joined(first, 0, first.size());
    return WordCase(key);
  }
  std::vector<std::string> words = Words(text);
  if (words.empty()) return {};
  std::string suffix;
  if (text.size() >= 3 && words.size() > 1 && (words.back() == "JR" || words.back() == "SR") &&
      AfterSpace(text)) {
    // Taken off before the last name is chosen and put back at the end: with ", " as separator,
    // "John Smith Jr" gives "Smith, John Jr".
    suffix = words.back();
    words.pop_back();
  }
  size_t lastFrom = words.size() - 1;
  // "John Smith III" has its last name start at word 1, which gives "Smith Iii, John".
  if (words.size() > 1 && TakesTwoWords(words.back())) lastFrom = words.size() - 2;
  std::string key = Joined(words, lastFrom, words.size());
  if (lastFrom > 0) key += std::string(separator) + Joined(words, 0, lastFrom);
  if (!suffix.empty()) key += " " + suffix;
  return WordCase(key);
}

std::string Version7NameKey(std::string_view name) { return SortNameOf(name, ", ").substr(0, 31); }

// Empty unless the text has an '@' and a dot and no space inside.
std::string Version7AddressNameKey(std::string_view name) {
  std::string text = Trimmed(name);
  if (text.find('@') == std::string::npos || text.find('.') == std::string::npos ||
      text.find(' ') != std::string::npos)
    return {};
  return WordCase(text).substr(0, 31);
}

std::string GoldEdNameKey(std::string_view name) { return SortNameOf(name, ", ").substr(0, 34); }

std::string FrontdoorNameKey(std::string_view name) {
  std::string key = SortNameOf(name, " ").substr(0, 15);
  for (char& c : key) c = Upper(c);
  // The field has a fixed width: "John Smith" becomes "SMITH JOHN" and five spaces.
  key.resize(15, ' ');
  return key;
}

std::string MaindoorNameKey(std::string_view name) {
  std::string key = SortNameOf(name, "_").substr(0, 31);
  // Replaces one character by one, so the cut to 31 still holds: "John Smith" gives "smith_john".
  for (char& c : key) c = c == ' ' ? '_' : Lower(c);
  return key;
}

}  // namespace tx::query
