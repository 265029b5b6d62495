// Cleaning a line into the parser's line buffer, and where its commas are.
//
// Every line of every list passes through here, so the cleaning works on
// sixteen characters at a time where the machine has the instructions for it,
// and notes the position of every comma in a bit map on the way: the fields
// and flags are then found without scanning the line again.
#include <cstring>

#include "nodelist/parser.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tx {

namespace {

bool IsBlank(unsigned char c) { return c <= ' ' || c == '_'; }

}  // namespace

bool NodelistParser::CleanLine(const char* line) {
  size_t i = 0;
  while (line[i] != 0 && IsBlank(static_cast<unsigned char>(line[i]))) ++i;
  leadingSkipped_ = i;
  size_t n = 0;
  if (line[i] != ';') {
    const char* from = line + i;
    n = strnlen(from, kLineBufferLength);
    std::memset(commas_, 0, sizeof(uint64_t) * ((n + 63) / 64 + 1));
    size_t k = 0;
#if defined(__SSE2__)
    const __m128i space = _mm_set1_epi8(' ');
    const __m128i underscore = _mm_set1_epi8('_');
    const __m128i comma = _mm_set1_epi8(',');
    for (; k + 16 <= n; k += 16) {
      const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + k));
      // Unsigned x <= ' ' is min(x, ' ') == x.
      const __m128i blank =
          _mm_or_si128(_mm_cmpeq_epi8(_mm_min_epu8(x, space), x), _mm_cmpeq_epi8(x, underscore));
      const __m128i cleaned = _mm_or_si128(_mm_andnot_si128(blank, x), _mm_and_si128(blank, space));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(line_ + k), cleaned);
      const auto bits = static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(x, comma))));
      commas_[k / 64] |= bits << (k % 64);
    }
#endif
    for (; k < n; ++k) {
      auto c = static_cast<unsigned char>(from[k]);
      line_[k] = IsBlank(c) ? ' ' : static_cast<char>(c);
      if (c == ',') commas_[k / 64] |= uint64_t{1} << (k % 64);
    }
    while (n > 0 && line_[n - 1] == ' ') --n;
  }
  line_[n] = 0;
  lineLength_ = n;
  return n != 0;
}

size_t NodelistParser::NextComma(size_t pos) const {
  if (pos >= lineLength_) return lineLength_;
  size_t word = pos / 64;
  uint64_t bits = commas_[word] & (~uint64_t{0} << (pos % 64));
  const size_t last = (lineLength_ - 1) / 64;
  while (bits == 0) {
    if (++word > last) return lineLength_;
    bits = commas_[word];
  }
  size_t at = word * 64 + static_cast<size_t>(__builtin_ctzll(bits));
  return at < lineLength_ ? at : lineLength_;
}

}  // namespace tx
