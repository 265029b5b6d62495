/*
 * Builds large lists of made-up hosts, system names, sysops, phone numbers and line endings from
 * one seed, then puts list entries together from them. MakeNet or NetFor first fixes the place and
 * phone prefix of a net; LeafLine, CoordLine and PointLine then write entries for it into the
 * caller's buffer and return the end, without a line break. Each of these three draws a single
 * 64-bit number and cuts it into bit fields that index the lists, which keeps the cost per line
 * low. The list sizes used as bit masks must therefore be powers of two.
 */
#include "bench/nlgen/pools.h"

#include <algorithm>

namespace nlgen {
namespace {

using words::Zones;

// Repeated values act as weights: 10 of the 22 entries are 9600 and 4 are 33600.
constexpr int kBauds[] = {9600, 9600, 9600, 9600, 9600,  9600, 9600, 9600,  9600, 9600,  33600,
                          33600, 33600, 33600, 28800, 28800, 14400, 2400, 19200, 1200, 16800, 300};
constexpr int kCoordBauds[] = {9600, 9600, 33600, 33600, 28800};
constexpr std::string_view kTimeLetters = "ABCDEFGHIJKLMNOPQRSTUVWXabcdefghijklmnopqrstuvwx";
// PointLine picks with four bits, so there must be exactly 16 entries; the five empty ones stand
// for points without flags.
constexpr std::string_view kPointTails[] = {"",    ",MO", ",CM,IBN", "",       ",CM", ",MO,IBN", "",      ",MO",
                                            ",CM,XA", "",  ",IBN",   ",MO",    ",CM,MO", "",    ",PING", ",MO"};

template <class Span>
std::string_view Draw(Rng& rng, const Span& items) {
  // The list must not be empty. The result is a view, valid as long as the text behind the list.
  return items[rng.Below(static_cast<uint32_t>(items.size()))];
}

std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// k distinct items of a list, in drawn order.
template <class Span>
std::vector<std::string_view> Sample(Rng& rng, const Span& items, size_t k) {
  std::vector<std::string_view> all(items.begin(), items.end());
  k = std::min(k, all.size());
  // A shuffle that stops after k places: with four items and k = 2, place 0 swaps with one of 0 to
  // 3 and place 1 with one of 1 to 3. As k is capped at the list size, Below is never asked for a
  // range of 0.
  for (size_t i = 0; i < k; ++i) std::swap(all[i], all[i + rng.Below(static_cast<uint32_t>(all.size() - i))]);
  all.resize(k);
  return all;
}

}  // namespace

// The order of the steps matters: systems draw from hosts_, point systems from systems_, and the
// flag lists from hosts_. All share one random stream, so moving, adding or dropping a draw
// changes the lists after it for the same seed.
Pools::Pools(uint64_t seed) {
  Rng rng(seed, "pools");
  hosts_.reserve(kHosts);
  for (uint32_t i = 0; i < kHosts; ++i) hosts_.push_back(MakeHost(rng));
  systems_.reserve(kSystems);
  for (uint32_t i = 0; i < kSystems; ++i) systems_.push_back(MakeSystem(rng));

  auto first = words::FirstNames();
  auto last = words::LastNames();
  // LeafLine, CoordLine and PointLine index this list with 16 bits, so it must hold all 65536
  // names.
  sysops_.reserve(65536);
  for (uint32_t i = 0; i < 65536; ++i) {
    std::string name(Draw(rng, first));
    if (rng.Percent(5)) name += std::string("_") + static_cast<char>('A' + rng.Below(26)) + ".";
    name += "_";
    name += Draw(rng, last);
    sysops_.push_back(std::move(name));
  }
  // Overwrites random places, some perhaps twice, so at most 1600 names, about 2.4%, become tricky
  // ones.
  for (int i = 0; i < 1600; ++i) sysops_[rng.Below(65536)] = std::string(Draw(rng, words::TrickySysops()));

  pointSystems_.reserve(kSystems);
  for (uint32_t i = 0; i < kSystems; ++i)
    pointSystems_.push_back(rng.Percent(30) ? std::string(Draw(rng, first)) + "'s_Point" : systems_[rng.Below(kSystems)]);

  tails_.reserve(kTails);
  for (uint32_t i = 0; i < kTails; ++i) {
    int baud = kBauds[rng.Below(std::size(kBauds))];
    // These tails follow a phone number and so begin with a comma; the ones for nodes without a
    // phone, below, hold the phone field itself.
    tails_.push_back("," + std::to_string(baud) + MakeFlags(rng, false, baud, true));
  }
  for (uint32_t i = 0; i < kIpTails; ++i) ipTails_.push_back("-Unpublished-,300" + MakeFlags(rng, true, 300, true));
  for (uint32_t i = 0; i < kCoordTails; ++i) {
    int baud = kCoordBauds[rng.Below(std::size(kCoordBauds))];
    // No user flags here, because CoordLine may append its own "U" part, and a line should not
    // open that part twice.
    std::string flags = MakeFlags(rng, false, baud, false);
    if (rng.Percent(60)) {  // coordinators are mostly reachable over the net
      // The leading comma makes the search match only at the start of a flag; what is there
      // already is not added again.
      if (flags.find(",IBN") == std::string::npos) flags += ",IBN";
      if (flags.find(",INA:") == std::string::npos) flags += ",INA:" + hosts_[rng.Below(kHosts)];
    }
    coordTails_.push_back("," + std::to_string(baud) + flags);
  }
  for (uint32_t i = 0; i < kCoordIpTails; ++i)
    coordIpTails_.push_back("-Unpublished-,300" + MakeFlags(rng, true, 300, false));
  for (int form = 0; form < 5; ++form)
    for (uint32_t i = 0; i < kSubscribers; ++i) subscribers_[form].push_back(MakeSubscriber(rng, form));

  for (const auto& zone : Zones()) {
    // The nesting follows Zones(), its countries and their cities, so MakeNet can look up a place
    // with the same three indexes.
    auto& byCountry = otherPlaces_.emplace_back();
    for (const auto& country : zone.Countries) {
      auto& byCity = byCountry.emplace_back();
      for (size_t c = 0; c < country.Cities.size(); ++c)
        byCity.push_back(rng.Percent(10) ? Draw(rng, words::Cp437Places())
                                         : country.Cities[rng.Below(static_cast<uint32_t>(country.Cities.size()))].Name);
    }
  }
}

std::string Pools::MakeHost(Rng& rng) const {
  auto adjectives = words::Adjectives();
  auto nouns = words::Nouns();
  // The domain is drawn once and kept while the loop below looks for a word that fits. Each domain
  // must therefore leave room for at least some nouns, or the loop would not end.
  std::string_view domain = Draw(rng, words::Domains());
  if (rng.Percent(1))  // longer than a flag can hold
    return std::string(Draw(rng, adjectives)) + std::string(Draw(rng, nouns)) + "." + Lower(std::string(Draw(rng, nouns))) +
           ".dyndns." + std::string(domain);
  for (;;) {
    std::string word = Lower(rng.Percent(60) ? std::string(Draw(rng, adjectives)) + std::string(Draw(rng, nouns))
                                             : std::string(Draw(rng, nouns)));
    std::string host;
    switch (rng.Below(5)) {
      case 0: host = "bbs." + word + "." + std::string(domain); break;
      case 1: host = "fido." + word + "." + std::string(domain); break;
      case 2: host = word + std::to_string(rng.Between(1, 98)) + "." + std::string(domain); break;
      case 3: host = "binkp." + word + "." + std::string(domain); break;
      default: host = word + "." + std::string(domain); break;
    }
    if (host.size() <= 23) return host;  // "INA:" + host and "IEM:ftn@" + host fit a flag
  }
}

std::string Pools::MakeSystem(Rng& rng) const {
  std::string a(Draw(rng, words::Adjectives())), n(Draw(rng, words::Nouns()));
  // The thresholds add up: below 25 is 25%, below 40 another 15%, and so on. 17% of the systems
  // are named after a host, so hosts_ must be filled first.
  uint32_t f = rng.Below(100);
  if (f < 25) return a + "_" + n + "_" + std::string(Draw(rng, words::SystemSuffixes()));
  if (f < 40) return "The_" + a + "_" + n;
  if (f < 50) return a + n + "_BBS";
  if (f < 58) return std::string(Draw(rng, words::FirstNames())) + "'s_" + n;
  if (f < 75) return hosts_[rng.Below(static_cast<uint32_t>(hosts_.size()))];
  if (f < 85) return n + "_" + std::string(Draw(rng, words::Nouns()));
  if (f < 93) return a + "_" + n;
  if (f < 98) return n + "_" + std::string(Draw(rng, words::SystemSuffixes()));
  return std::string(Draw(rng, words::OddSystems()));
}

// Returns the flags each with a comma in front, or an empty text, so the result can be appended
// directly to the speed field.
std::string Pools::MakeFlags(Rng& rng, bool ipOnly, int baud, bool userFlags) const {
  std::vector<std::string> flags;
  if (ipOnly) {
    if (rng.Percent(70)) flags.push_back("CM");
    if (rng.Percent(20)) flags.push_back(rng.Percent(50) ? "XA" : rng.Percent(50) ? "XW" : "XX");
    if (rng.Percent(15)) flags.push_back(rng.Percent(50) ? "MO" : "MN");
  } else {
    if (rng.Percent(60)) flags.push_back("CM");
    if (rng.Percent(10)) flags.push_back(rng.Percent(50) ? "MO" : "LO");
    for (const auto& m : words::ModemFlags())
      if (m.Baud == baud)
        for (auto f : Sample(rng, m.Modems, rng.Below(5))) flags.emplace_back(f);
    if (rng.Percent(70)) {
      static constexpr std::string_view kX[] = {"XA", "XA", "XX", "XW", "XR"};
      flags.emplace_back(kX[rng.Below(5)]);
    }
    if (rng.Percent(8)) {
      static constexpr std::string_view kOther[] = {"#02", "#09", "#18", "#20", "!01"};
      flags.emplace_back(kOther[rng.Below(5)]);
    }
  }
  if (rng.Percent(5))
    flags.push_back(std::string("T") + kTimeLetters[rng.Below(48)] + kTimeLetters[rng.Below(48)]);
  if (ipOnly || rng.Percent(40)) {
    if (rng.Percent(75)) flags.push_back("INA:" + hosts_[rng.Below(static_cast<uint32_t>(hosts_.size()))]);
    // An IP-only node always gets here, so it names at least one internet flag. Sample gives no
    // repeats itself; the search keeps out flags pushed earlier.
    for (auto f : Sample(rng, words::InternetFlags(), 1 + rng.Below(3)))
      if (std::find(flags.begin(), flags.end(), f) == flags.end()) flags.emplace_back(f);
    if (rng.Percent(8)) {
      static constexpr std::string_view kBox[] = {"ftn", "fido", "mail"};
      flags.push_back("IEM:" + std::string(kBox[rng.Below(3)]) + "@" + hosts_[rng.Below(static_cast<uint32_t>(hosts_.size()))]);
    }
  }
  // With 100 neither branch is taken. Otherwise 12% get a separate "U" with one or two flags and
  // 3% a flag glued to the "U". This part comes last, since what follows a "U" is read as user
  // flags.
  uint32_t u = userFlags ? rng.Below(100) : 100;
  if (u < 12) {
    flags.push_back("U");
    for (auto f : Sample(rng, words::UserFlags(), 1 + rng.Below(2))) flags.emplace_back(f);
  } else if (u < 15) {
    flags.push_back("U" + std::string(Draw(rng, words::UserFlags())));
  }
  std::string text;
  for (const auto& f : flags) text += "," + f;
  return text;
}

std::string Pools::MakeSubscriber(Rng& rng, int form) {
  uint64_t x = rng.Next();
  if (form == 0) {
    char text[16];
    // The two parts use different bits of x, giving 200-0000 to 999-9999; with its end mark the
    // text takes 9 of the 16 bytes.
    std::snprintf(text, sizeof text, "%03u-%04u", static_cast<unsigned>(200 + x % 800),
                  static_cast<unsigned>((x >> 20) % 10000));
    return text;
  }
  uint64_t low = 1;
  for (int i = 0; i < form + 3; ++i) low *= 10;  // form 1 gives five digits
  // Adding to low rules out a leading zero: form 1 has low = 10000 and gives 10000 to 99999, form
  // 4 gives eight digits.
  return std::to_string(low + x % (9 * low));
}

const words::Country& Pools::CountryOf(int zoneIndex, int countryIndex) const {
  // Indexes wrap around, so zones beyond the table reuse its places from the start.
  const auto& zone = Zones()[static_cast<size_t>(zoneIndex) % Zones().size()];
  return zone.Countries[static_cast<size_t>(countryIndex) % zone.Countries.size()];
}

int Pools::CountriesIn(int zoneIndex) const {
  return static_cast<int>(Zones()[static_cast<size_t>(zoneIndex) % Zones().size()].Countries.size());
}

std::string_view Pools::ZoneLabel(int zoneIndex) const { return Zones()[static_cast<size_t>(zoneIndex) % Zones().size()].Label; }
std::string_view Pools::ZoneTitle(int zoneIndex) const { return Zones()[static_cast<size_t>(zoneIndex) % Zones().size()].Title; }

NetContext Pools::MakeNet(Rng& rng, int zoneIndex, int countryIndex) const {
  size_t zi = static_cast<size_t>(zoneIndex) % Zones().size();
  const auto& zone = Zones()[zi];
  // A negative index asks for a random country.
  size_t ci = countryIndex < 0 ? rng.Below(static_cast<uint32_t>(zone.Countries.size()))
                               : static_cast<size_t>(countryIndex) % zone.Countries.size();
  const words::Country& country = zone.Countries[ci];
  size_t city = rng.Below(static_cast<uint32_t>(country.Cities.size()));
  NetContext net;
  net.Country = &country;
  net.City = country.Cities[city].Name;
  std::string_view area = country.Cities[city].Area;
  // Code 49 with area 30 gives "49-30-"; without an area it is just "49-".
  net.Prefix = std::string(country.Code) + "-" + (area.empty() ? "" : std::string(area) + "-");
  if (country.Code == "1")
    net.Form = 0;
  else
    net.Form = area.empty() ? 4 : std::max(1, 5 - static_cast<int>(area.size()));
  // LeafLine picks one of the 16 places with four bits, so most nodes lie in the net's own city.
  // Slot 14 is fixed for each city, slot 15 is drawn anew for each net.
  for (size_t i = 0; i < 14; ++i) net.Places[i] = net.City;
  net.Places[14] = otherPlaces_[zi][ci][city];
  net.Places[15] = country.Cities[rng.Below(static_cast<uint32_t>(country.Cities.size()))].Name;
  return net;
}

NetContext Pools::NetFor(Rng& rng, int zoneIndex, std::string_view phone, std::string_view place) const {
  // A random net supplies whatever the entry does not: the prefix if the phone is unusable, the
  // city if the place is empty.
  NetContext net = MakeNet(rng, zoneIndex);
  // "cc-area-number...": keep the entry's own prefix.
  size_t d1 = phone.find('-');
  size_t d2 = d1 == std::string_view::npos ? d1 : phone.find('-', d1 + 1);
  bool digits = d2 != std::string_view::npos && d1 > 0 && d2 > d1 + 1 && d2 + 1 < phone.size();
  // All characters before the second dash must be digits, apart from the first dash.
  // "49-30-1234567" passes and gives "49-30-" with form 3; "-Unpublished-" has already failed, as
  // its first dash is at 0.
  for (size_t i = 0; digits && i < d2; ++i) digits = i == d1 || (phone[i] >= '0' && phone[i] <= '9');
  if (digits) {
    net.Prefix = std::string(phone.substr(0, d2 + 1));
    net.Form = phone.substr(0, d1) == "1" ? 0 : std::max(1, 5 - static_cast<int>(d2 - d1 - 1));
  }
  if (!place.empty()) {
    // City and Places now view the caller's text, which must outlive the returned net.
    net.City = place;
    for (size_t i = 0; i < 14; ++i) net.Places[i] = place;
  }
  return net;
}

Leaf Pools::DrawLeaf(Rng& rng) {
  uint32_t b = rng.Below(256);
  // Out of 256, 208 are plain nodes, 20 Pvt, 14 Hold and 14 Down.
  return b < 208 ? Leaf::Node : b < 228 ? Leaf::Pvt : b < 242 ? Leaf::Hold : Leaf::Down;
}

std::string_view Pools::Keyword(Leaf kind) {
  switch (kind) {
    case Leaf::Pvt: return "Pvt";
    case Leaf::Hold: return "Hold";
    case Leaf::Down: return "Down";
    default: return "";
  }
}

std::string Pools::DrawPhone(Rng& rng, const NetContext& net) const {
  return net.Prefix + subscribers_[net.Form][rng.Below(kSubscribers)];
}

char* Pools::LeafLine(char* p, Rng& rng, const NetContext& net, std::string_view keyword, Leaf kind,
                      uint32_t number) const {
  uint64_t r = rng.Next();
  // A plain node has an empty keyword, so its line starts with the comma.
  p = Copy(p, keyword);
  *p++ = ',';
  p = Decimal(p, number);
  *p++ = ',';
  p = Copy(p, systems_[r & (kSystems - 1)]);
  *p++ = ',';
  p = Copy(p, net.Places[(r >> 12) & 15]);
  *p++ = ',';
  p = Copy(p, sysops_[(r >> 16) & 0xFFFF]);
  *p++ = ',';
  // Private nodes never show a phone number; of the others, about 70% do.
  bool published = kind != Leaf::Pvt && (r >> 32) % 100 >= 30;
  if (published) {
    p = Copy(p, net.Prefix);
    p = Copy(p, subscribers_[net.Form][(r >> 40) & (kSubscribers - 1)]);
    p = Copy(p, tails_[(r >> 52) & (kTails - 1)]);
  } else {
    p = Copy(p, ipTails_[(r >> 52) & (kIpTails - 1)]);
  }
  return p;
}

char* Pools::CoordLine(char* p, Rng& rng, std::string_view keyword, uint32_t number, const NetContext& net,
                       std::string_view system) const {
  uint64_t r = rng.Next();
  p = Copy(p, keyword);
  *p++ = ',';
  p = Decimal(p, number);
  *p++ = ',';
  p = Copy(p, system);
  *p++ = ',';
  p = Copy(p, net.City);
  *p++ = ',';
  p = Copy(p, sysops_[r & 0xFFFF]);
  *p++ = ',';
  if ((r >> 16) % 100 < 85) {
    p = Copy(p, net.Prefix);
    p = Copy(p, subscribers_[net.Form][(r >> 24) & (kSubscribers - 1)]);
    p = Copy(p, coordTails_[(r >> 38) & (kCoordTails - 1)]);
  } else {
    p = Copy(p, coordIpTails_[(r >> 38) & (kCoordIpTails - 1)]);
  }
  if ((r >> 48) % 8 < 5) {  // the coordinator's role as a user flag
    // The comparison is by exact spelling, and any keyword other than these three, such as Hub,
    // gets NC.
    std::string_view role = keyword == "Zone" ? ",U,ZEC" : keyword == "Region" ? ",U,REC" : keyword == "Host" ? ",U,NEC" : ",U,NC";
    p = Copy(p, role);
  }
  return p;
}

char* Pools::PointLine(char* p, Rng& rng, std::string_view keyword, uint32_t number, std::string_view bossPlace,
                       const NetContext& net) const {
  uint64_t r = rng.Next();
  p = Copy(p, keyword);
  *p++ = ',';
  p = Decimal(p, number);
  *p++ = ',';
  p = Copy(p, pointSystems_[r & (kSystems - 1)]);
  *p++ = ',';
  uint32_t place = (r >> 12) & 15;
  // Twelve of the 16 values give the boss's place directly; the last four take the net's slots 12
  // to 15, where another town can turn up.
  p = Copy(p, place < 12 ? bossPlace : net.Places[place]);
  *p++ = ',';
  p = Copy(p, sysops_[(r >> 16) & 0xFFFF]);
  *p++ = ',';
  // Three bits that are not all zero: seven of eight points end up here.
  if ((r >> 32) & 7) {  // most points publish no phone of their own
    p = Copy(p, "-Unpublished-,300");
    p = Copy(p, kPointTails[(r >> 35) & 15]);
  } else {
    p = Copy(p, net.Prefix);
    p = Copy(p, subscribers_[net.Form][(r >> 40) & (kSubscribers - 1)]);
    p = Copy(p, (r >> 54) & 1 ? std::string_view(",9600,XA,V34") : std::string_view(",9600,V32B,V42B"));
  }
  return p;
}

}  // namespace nlgen
