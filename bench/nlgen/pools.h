// Texts drawn once per seed and then picked by index, so that a generated
// line costs a few random draws and copies: system and host names, sysops,
// phone numbers and the baud-and-flags tails of entries and points.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "bench/nlgen/random.h"
#include "bench/nlgen/words.h"

namespace nlgen {

inline char* Copy(char* p, std::string_view text) {
  std::memcpy(p, text.data(), text.size());
  return p + text.size();
}
inline char* Decimal(char* p, uint32_t value) {
  char digits[10];
  int n = 0;
  do digits[n++] = static_cast<char>('0' + value % 10);
  while ((value /= 10) != 0);
  while (n > 0) *p++ = digits[--n];
  return p;
}

// What the entries of one net share: the country, the phone prefix and the
// places its nodes are in.
struct NetContext {
  const words::Country* Country = nullptr;
  std::string_view City;
  std::string Prefix;  // "49-40-", or "45-" where the country has no area codes
  int Form = 0;        // which subscriber numbers: 0 North American, 1..4 five to eight digits
  std::array<std::string_view, 16> Places{};  // mostly the net's city
};

// Leaf entries by kind, the keyword written for them.
enum class Leaf : uint8_t { Node, Pvt, Hold, Down };

class Pools {
 public:
  explicit Pools(uint64_t seed);

  // A net in zone `zoneIndex` (0-based, any value) in a random country of
  // the zone, or in the given one.
  NetContext MakeNet(Rng& rng, int zoneIndex, int countryIndex = -1) const;
  // A net context for an entry whose phone and place are known.
  NetContext NetFor(Rng& rng, int zoneIndex, std::string_view phone, std::string_view place) const;
  const words::Country& CountryOf(int zoneIndex, int countryIndex) const;
  int CountriesIn(int zoneIndex) const;
  std::string_view ZoneLabel(int zoneIndex) const;
  std::string_view ZoneTitle(int zoneIndex) const;

  // A drawn leaf kind: 81% nodes, 8% Pvt, 5.5% Hold, 5.5% Down.
  static Leaf DrawLeaf(Rng& rng);
  static std::string_view Keyword(Leaf kind);

  // One entry line, without its line end, at p (room for kMaxLine bytes).
  char* LeafLine(char* p, Rng& rng, const NetContext& net, std::string_view keyword, Leaf kind, uint32_t number) const;
  // A Zone, Region, Host or Hub line.
  char* CoordLine(char* p, Rng& rng, std::string_view keyword, uint32_t number, const NetContext& net,
                  std::string_view system) const;
  // One point line of a point section.
  char* PointLine(char* p, Rng& rng, std::string_view keyword, uint32_t number, std::string_view bossPlace,
                  const NetContext& net) const;

  std::string_view Sysop(uint32_t index) const { return sysops_[index & 0xFFFF]; }
  std::string_view DrawSysop(Rng& rng) const { return sysops_[rng.Below(65536)]; }
  std::string_view DrawSystem(Rng& rng) const { return systems_[rng.Below(kSystems)]; }
  std::string_view DrawHost(Rng& rng) const { return hosts_[rng.Below(kHosts)]; }
  std::string DrawPhone(Rng& rng, const NetContext& net) const;
  std::string_view DrawSubscriber(Rng& rng, int form) const { return subscribers_[form][rng.Below(kSubscribers)]; }

  static constexpr size_t kMaxLine = 1024;

 private:
  static constexpr uint32_t kHosts = 2048, kSystems = 4096, kTails = 4096, kIpTails = 2048, kCoordTails = 1024,
                            kCoordIpTails = 256, kSubscribers = 16384;

  std::string MakeHost(Rng& rng) const;
  std::string MakeSystem(Rng& rng) const;
  std::string MakeFlags(Rng& rng, bool ipOnly, int baud, bool userFlags) const;
  static std::string MakeSubscriber(Rng& rng, int form);

  std::vector<std::string> hosts_, systems_, sysops_, pointSystems_;
  std::vector<std::string> tails_, ipTails_, coordTails_, coordIpTails_;
  std::array<std::vector<std::string>, 5> subscribers_;
  // The second place of each city's nets (another city of the country, now
  // and then one written in code page 437), by zone, country and city.
  std::vector<std::vector<std::vector<std::string_view>>> otherPlaces_;
};

}  // namespace nlgen
