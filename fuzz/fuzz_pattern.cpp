// The file-name pattern matcher and the kinds of extensions, against a
// reference written differently: the input is a name and a pattern.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fileareas/jobs/desc_jobs.h"
#include "update/files/file_names.h"

namespace {

bool Digit(char c) { return c >= '0' && c <= '9'; }
bool Letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
char Fold(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

// Character by character, from the end.
bool Reference(std::string_view name, std::string_view pattern) {
  if (name.size() != pattern.size()) return false;
  for (size_t i = name.size(); i-- > 0;) {
    const char p = pattern[i], c = name[i];
    const bool ok = p == '#' ? Digit(c) : p == '=' ? Letter(c) : p == '?' || Fold(p) == Fold(c);
    if (!ok) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const size_t cut = input.find('\n');
  const std::string_view name = input.substr(0, cut);
  const std::string_view pattern = cut == std::string_view::npos ? std::string_view() : input.substr(cut + 1);
  if (tx::PatternMatch(name, pattern) != Reference(name, pattern)) abort();
  // A name matches itself unless it holds the pattern characters.
  if (name.find_first_of("#=") == std::string_view::npos && !tx::PatternMatch(name, name)) abort();
  // Case never matters to a match.
  std::string upper(name);
  for (char& c : upper) c = Fold(c);
  if (tx::PatternMatch(upper, pattern) != tx::PatternMatch(name, pattern)) abort();
  const int kind = tx::FoundKind(tx::Extension(name), tx::BuiltInArchiverNames());
  if (kind < 0 || kind > 3) abort();
  if (tx::IsLetterAndTwoDigits(tx::Extension(name)) && kind == tx::kKindDayNumber) abort();
  (void)tx::MatchesRemovalPattern(name, pattern);
  (void)tx::BaseName(name);
  return 0;
}
