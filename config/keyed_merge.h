// The intermediate lists of the table compilers: entries kept in ascending
// order of a text key (compared as byte strings), where an entry whose key is
// already present is merged into the one there.
#pragma once

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace tx {

template <class Entry>
class KeyedMerge {
 public:
  struct Item {
    std::string Key;
    Entry Value;
  };

  // Inserts the entry in key order, or merges it into the entry of the same
  // key through merge(present, incoming), which answers false on a conflict.
  // False on a conflict (the list is then as before).
  template <class MergeFunction>
  bool Add(std::string key, Entry entry, MergeFunction merge) {
    auto at = std::lower_bound(items_.begin(), items_.end(), key,
                               [](const Item& item, const std::string& k) { return item.Key < k; });
    if (at != items_.end() && at->Key == key) {
      Entry merged = at->Value;
      if (!merge(merged, entry)) return false;
      at->Value = std::move(merged);
      return true;
    }
    items_.insert(at, Item{std::move(key), std::move(entry)});
    return true;
  }

  const std::vector<Item>& Items() const { return items_; }

 private:
  std::vector<Item> items_;
};

// Takes over a text that `present` lacks; false when both hold different texts.
inline bool MergeText(std::string& present, const std::string& incoming) {
  if (incoming.empty()) return true;
  if (present.empty()) {
    present = incoming;
    return true;
  }
  return present == incoming;
}

// The same for a number where 0 means none.
template <class Number>
bool MergeNumber(Number& present, Number incoming) {
  if (incoming == 0) return true;
  if (present == 0) {
    present = incoming;
    return true;
  }
  return present == incoming;
}

}  // namespace tx
