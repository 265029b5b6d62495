/*
 * Holds one configuration line as indexable words, and merges repeated values for a key so that
 * two lines either agree or clash.
 */
#include "setup/reader/reader_context.h"

namespace tx {

LineWords::LineWords(std::vector<std::string> words, bool body) : body_(body) {
  // Taken before the blank word goes in front: a body line of two words has Count() 2 but End() 3.
  count_ = static_cast<int>(words.size());
  if (body) words.insert(words.begin(), std::string());
  words_ = std::move(words);
}

const std::string& LineWords::operator[](size_t i) const {
  static const std::string kEmpty;
  return i < words_.size() ? words_[i] : kEmpty;
}

std::string LineWords::Join(size_t first, std::string_view separator) const {
  std::string out;
  for (size_t i = first; i < words_.size(); ++i) {
    if (i > first) out += separator;
    out += words_[i];
  }
  return out;
}

bool MergeText(std::string& have, const std::string& given) {
  if (given.empty() || given == have) return true;
  if (have.empty()) {
    have = given;
    return true;
  }
  return false;
}

bool MergeValue(uint32_t& have, uint32_t given) {
  // Zero stands for not given, so it never clashes and never clears a value.
  if (given == 0 || given == have) return true;
  if (have == 0) {
    have = given;
    return true;
  }
  return false;
}

bool MergeValue(uint16_t& have, uint16_t given) {
  uint32_t v = have;
  bool ok = MergeValue(v, given);
  have = static_cast<uint16_t>(v);
  return ok;
}

}  // namespace tx
