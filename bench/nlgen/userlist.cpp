// A user list: one line per user, the name padded to 35 columns and an
// address, sorted by name. The addresses are points of nodes of a nodelist
// (now and then the node itself, with its own sysop's name); the names come
// from the sysop pool, written "Last, First" or as they are.
#include <algorithm>
#include <tuple>

#include "bench/nlgen/list_rules.h"
#include "bench/nlgen/node_scan.h"

namespace nlgen {
namespace {

// A sysop field as a user-list name: "Last, First" with a comma, else as
// written; a name of one word or with an at sign never gets a comma.
std::string UserName(std::string_view sysop, bool comma) {
  std::vector<std::string> words;
  std::string word;
  for (char c : sysop) {
    if (c == '_' || c == ' ') {
      if (!word.empty()) words.push_back(word), word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) words.push_back(word);
  if (words.empty()) words.push_back("Sysop");
  auto joined = [&](size_t from, size_t to) {
    std::string s;
    for (size_t i = from; i < to; ++i) s += (i > from ? " " : "") + words[i];
    return s;
  };
  std::string name;
  if (words.size() == 1 || sysop.find('@') != std::string_view::npos || !comma) {
    name = joined(0, words.size());
  } else {
    size_t lastWords = 1;
    std::string last = Upper(words.back());
    while (!last.empty() && last.back() == '.') last.pop_back();
    if (words.size() > 2 && (last == "JR" || last == "SR" || std::string_view("(-#[0123456789").find(words.back()[0]) != std::string_view::npos ||
                             last.rfind("II", 0) == 0))
      lastWords = 2;
    name = joined(words.size() - lastWords, words.size()) + ", " + joined(0, words.size() - lastWords);
  }
  if (Upper(name) == "BOSS") name = "Boss, The";  // a user-list line may not name BOSS
  return name;
}

struct User {
  uint32_t Name;  // below 2 * 65536: a pool name and its form; above: an own name
  uint16_t Zone, Net, Node, Point;
  uint8_t Form;  // 0 "z:n/n", 1 "z:n/n.0", 2 "z:n/n.p"
};

}  // namespace

ListStats WriteUserlist(const UserlistOptions& options, const std::string& path) {
  if (options.Entries < 1) throw Error("the number of users must be at least 1");
  if (options.NodelistPath.empty()) throw Error("a user list needs --nodelist for its addresses");
  Pools pools(options.Seed);
  Rng rng(options.Seed, "users");
  const uint64_t candidates = CountBossNodes(options.NodelistPath);
  const uint64_t bosses = BossCount(options.Entries, candidates, options.NodelistPath);
  Selection chosen(bosses, candidates);
  PointShares shares(options.Entries, bosses);

  constexpr uint32_t kPoolNames = 2 * 65536;
  std::vector<std::string> names(kPoolNames);  // filled when used
  std::vector<User> users;
  users.reserve(options.Entries);
  BossScanner scan(options.NodelistPath);
  BossNode boss;
  while (scan.Next(boss)) {
    if (!chosen.Take(rng)) continue;
    uint64_t count = shares.Next(rng);
    uint16_t point = 0;
    for (uint64_t k = 0; k < count; ++k) {
      uint64_t r = rng.Next();
      bool comma = (r >> 20) % 8 != 0;
      User u{0, boss.Zone, boss.Net, boss.Node, 0, 2};
      auto fields = SplitFields(boss.Line);
      if (k == 0 && (r & 1) && fields.size() > 4 && !fields[4].empty()) {  // the node's own sysop
        u.Name = static_cast<uint32_t>(names.size());
        names.push_back(UserName(fields[4], comma));
        u.Form = (r >> 24) % 16 == 0 ? 1 : 0;
      } else {
        u.Name = static_cast<uint32_t>(((r >> 32) & 0xFFFF) * 2 + comma);
        if (names[u.Name].empty()) names[u.Name] = UserName(pools.Sysop(u.Name / 2), comma);
        point = static_cast<uint16_t>(point + 1 + (count <= 30000 && (r >> 50) % 16 == 0 ? 1 : 0));
        u.Point = point;
      }
      users.push_back(u);
    }
  }

  // Sort by name (upper case, then as written), then by address.
  std::vector<uint32_t> order;
  std::vector<std::string> upper(names.size());
  for (uint32_t i = 0; i < names.size(); ++i)
    if (!names[i].empty()) order.push_back(i), upper[i] = Upper(names[i]);
  std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
    return upper[a] != upper[b] ? upper[a] < upper[b] : names[a] != names[b] ? names[a] < names[b] : a < b;
  });
  std::vector<uint32_t> rank(names.size());
  for (uint32_t i = 0; i < order.size(); ++i) rank[order[i]] = i;
  std::sort(users.begin(), users.end(), [&](const User& a, const User& b) {
    if (rank[a.Name] != rank[b.Name]) return rank[a.Name] < rank[b.Name];
    return std::tie(a.Zone, a.Net, a.Node, a.Point, a.Form) < std::tie(b.Zone, b.Net, b.Node, b.Point, b.Form);
  });

  OutputFile out(path);
  for (const User& u : users) {
    const std::string& name = names[u.Name];
    char* p = out.Room(Pools::kMaxLine);
    p = Copy(p, name);
    for (size_t i = name.size(); i < 35; ++i) *p++ = ' ';
    *p++ = ' ';
    p = Decimal(p, u.Zone);
    *p++ = ':';
    p = Decimal(p, u.Net);
    *p++ = '/';
    p = Decimal(p, u.Node);
    if (u.Form != 0) {
      *p++ = '.';
      p = Decimal(p, u.Point);
    }
    out.Advance(Copy(p, kCrLf));
  }
  ListStats stats;
  stats.Path = path;
  stats.Entries = users.size();
  stats.Kinds[kPoint] = users.size();
  stats.Bytes = out.Offset();
  out.Commit();
  return stats;
}

}  // namespace nlgen
