// The generator's one source of randomness: xoshiro256** seeded through
// SplitMix64, with a stream name mixed into the seed so that each part of a
// list draws from its own sequence. The same seed gives the same numbers on
// every host and with every standard library.
#pragma once

#include <cstdint>
#include <string_view>

namespace nlgen {

class Rng {
 public:
  Rng(uint64_t seed, std::string_view stream, uint64_t index = 0) {
    uint64_t h = 0xcbf29ce484222325ull;  // FNV-1a of the stream name
    for (char c : stream) h = (h ^ static_cast<uint8_t>(c)) * 0x100000001b3ull;
    uint64_t x = seed ^ h ^ (index * 0x9E3779B97F4A7C15ull);
    for (auto& s : s_) s = SplitMix(x);
  }

  uint64_t Next() {
    const uint64_t result = Rotl(s_[1] * 5, 7) * 9;
    const uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 45);
    return result;
  }
  // 0 <= value < n (n > 0).
  uint32_t Below(uint32_t n) { return static_cast<uint32_t>(((Next() >> 32) * n) >> 32); }
  uint64_t Below64(uint64_t n) { return static_cast<uint64_t>((static_cast<unsigned __int128>(Next()) * n) >> 64); }
  // lo <= value <= hi.
  int Between(int lo, int hi) { return lo + static_cast<int>(Below(static_cast<uint32_t>(hi - lo + 1))); }
  // True in `percent` of a hundred draws; PerMille in a thousand.
  bool Percent(uint32_t percent) { return Below(100) < percent; }
  bool PerMille(uint32_t perMille) { return Below(1000) < perMille; }
  double Unit() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }  // [0, 1)
  template <class T, size_t N>
  const T& Pick(const T (&items)[N]) {
    return items[Below(static_cast<uint32_t>(N))];
  }

 private:
  static uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
  static uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  uint64_t s_[4];
};

}  // namespace nlgen
