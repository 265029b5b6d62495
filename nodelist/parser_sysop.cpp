// The sysop name in its two forms: as written (first names, last name) and as
// a sort key (last name, separator, first names).
//
// Both forms are built once per entry straight into the record's fixed
// storage: every entry of every list goes through here.
#include <array>

#include "nodelist/parser.h"

namespace tx {

namespace {

struct LetterTables {
  std::array<uint8_t, 256> NotLetter{};
  std::array<char, 256> Upper{};
  // [1] a letter that starts a word in upper case, [0] one inside in lower
  // case; everything else as it is.
  std::array<std::array<char, 256>, 2> Cased{};
};

constexpr LetterTables MakeLetterTables() {
  LetterTables t;
  for (int c = 0; c < 256; ++c) {
    const bool upper = c >= 'A' && c <= 'Z', lower = c >= 'a' && c <= 'z';
    t.NotLetter[c] = !(upper || lower);
    t.Upper[c] = static_cast<char>(lower ? c - 'a' + 'A' : c);
    t.Cased[1][c] = t.Upper[c];
    t.Cased[0][c] = static_cast<char>(upper ? c - 'A' + 'a' : c);
  }
  return t;
}
constexpr LetterTables kLetters = MakeLetterTables();

}  // namespace

void CapitaliseWords(char* text, size_t length) {
  uint8_t wordStart = 1;
  for (size_t i = 0; i < length; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    text[i] = kLetters.Cased[wordStart][c];
    wordStart = kLetters.NotLetter[c];
  }
}

namespace {

void ApplyLetterCase(EntryText& text) { CapitaliseWords(text.Text, text.Length); }

// A numeral after the last name (II, III): part of the last name.
bool IsRomanNumeralSuffix(const char* word, size_t length) {
  if (length < 2) return false;
  for (size_t i = 0; i < length; ++i) {
    if (word[i] != 'I') return false;
  }
  return true;
}

bool JoinsLastName(const char* word, size_t length) {
  char c = word[0];
  return c == '(' || c == '-' || c == '#' || c == '[' || (c >= '0' && c <= '9') || IsRomanNumeralSuffix(word, length);
}

bool IsSeparator(char c) { return c == ' ' || c == '.'; }

// The words of the name: where each begins in the upper-cased text and how
// long it is.
struct Words {
  static constexpr int kMax = kEntryTextLength / 2 + 1;
  uint8_t Start[kMax];
  uint8_t Length[kMax];
  int Count = 0;
};

// Room for any joining of the words (at most 63 characters and the spaces
// between them), a separator of up to 3 characters and a suffix; the result is
// cut to the 63 characters of a record text.
constexpr size_t kJoinRoom = 3 * kEntryTextLength + 16;

class Joiner {
 public:
  Joiner(const char* text, const Words& words) : text_(text), words_(words) {}
  void Put(const char* p, size_t n) {
    std::memcpy(out_ + length_, p, n);
    length_ += n;
  }
  // The words come from a text with room behind it, and out_ has room
  // behind any joining: a word is copied in a fixed size.
  void PutWords(int from, int to) {
    for (int i = from; i < to; ++i) {
      if (i > from) out_[length_++] = ' ';
      const char* word = text_ + words_.Start[i];
      if (words_.Length[i] <= 16)
        std::memcpy(out_ + length_, word, 16);
      else
        std::memcpy(out_ + length_, word, kEntryTextLength + 1);
      length_ += words_.Length[i];
    }
  }
  void StoreInto(EntryText& target) const {
    const size_t n = length_ < EntryText::kCapacity ? length_ : EntryText::kCapacity;
    std::memcpy(target.Text, out_, n);
    target.Text[n] = 0;
    target.Length = static_cast<uint32_t>(n);
    ApplyLetterCase(target);
  }

 private:
  const char* text_;
  const Words& words_;
  char out_[kJoinRoom];
  size_t length_ = 0;
};

}  // namespace

void NodelistParser::SysopForms(NodeRecord& record, bool upperCased) const {
  if (record.SysopIsAddress != 0) {
    record.SortName.CopyFrom(record.Sysop);
    ApplyLetterCase(record.Sysop);
    return;
  }

  // The words are taken from the text in upper case; a nodelist's sysop
  // field is read so already. Both forms are joined in buffers of their own
  // before either is stored.
  char text[2 * (kEntryTextLength + 1)];
  const uint32_t length = record.Sysop.Length;
  std::memcpy(text, record.Sysop.Text, kEntryTextLength + 1);
  if (!upperCased) {
    for (uint32_t i = 0; i < length; ++i) text[i] = kLetters.Upper[static_cast<unsigned char>(text[i])];
  }

  Words words;
  for (uint32_t i = 0; i < length;) {
    while (i < length && IsSeparator(text[i])) ++i;
    const uint32_t start = i;
    while (i < length && !IsSeparator(text[i])) ++i;
    if (i > start) {
      words.Start[words.Count] = static_cast<uint8_t>(start);
      words.Length[words.Count] = static_cast<uint8_t>(i - start);
      ++words.Count;
    }
  }

  int suffix = -1;
  if (length >= 3 && words.Count > 0) {
    const int last = words.Count - 1;
    const char* w = text + words.Start[last];
    const bool juniorOrSenior = words.Length[last] == 2 && (w[0] == 'J' || w[0] == 'S') && w[1] == 'R';
    if (juniorOrSenior && words.Start[last] > 0 && text[words.Start[last] - 1] == ' ') {
      suffix = last;
      --words.Count;
    }
  }

  int lastNameStart = words.Count > 0 ? words.Count - 1 : 0;
  if (words.Count >= 2 && JoinsLastName(text + words.Start[words.Count - 1], words.Length[words.Count - 1]))
    lastNameStart = words.Count - 2;
  const bool hasFirstNames = lastNameStart > 0;

  Joiner sortName(text, words);
  sortName.PutWords(lastNameStart, words.Count);
  if (hasFirstNames) {
    sortName.Put(separator_, separatorLength_);
    sortName.PutWords(0, lastNameStart);
  }
  if (suffix >= 0) {
    sortName.Put(" ", 1);
    sortName.PutWords(suffix, suffix + 1);
  }

  Joiner sysop(text, words);
  if (hasFirstNames) {
    sysop.PutWords(0, lastNameStart);
    sysop.Put(" ", 1);
  }
  sysop.PutWords(lastNameStart, words.Count);
  if (suffix >= 0) {
    sysop.Put(" ", 1);
    sysop.PutWords(suffix, suffix + 1);
  }

  sortName.StoreInto(record.SortName);
  sysop.StoreInto(record.Sysop);
}

}  // namespace tx
