// Splitting the flags of a line into their slots.
#include "nodelist/parser.h"

namespace tx {

namespace {

// Characters of a "T" time flag: the space to "7", "@" to "W", "`" to "w".
bool IsTimeFlagChar(char ch) {
  auto c = static_cast<unsigned char>(ch);
  return c >= 0x20 && c < 0x80 && (c & 0x1F) <= 23;
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

}  // namespace

void NodelistParser::ParseFlags(size_t pos) {
  int slot = 0;
  bool userMarkerSeen = false;
  auto store = [&](std::string_view flag) {
    record_.Flags[slot++].Assign(flag);
    if (flag.size() == 3 && (flag[0] == 'T' || flag[0] == 't') && IsTimeFlagChar(flag[1]) &&
        IsTimeFlagChar(flag[2])) {
      record_.TimeFlag[0] = flag[1];
      record_.TimeFlag[1] = flag[2];
    }
  };

  while (slot < kFlagSlots) {
    const size_t comma = NextComma(pos);
    std::string_view flag = Trim({line_ + pos, comma - pos});
    if (!flag.empty()) {
      // A "U" in front of a flag begins the user flags ("UISDN" is U and
      // ISDN); only the first one is kept as a flag of its own. What follows
      // the "U" is taken as it stands ("UUCP" is U and UCP).
      if ((flag[0] == 'U' || flag[0] == 'u') && (flag.size() == 1 || flag[1] != ':')) {
        if (!userMarkerSeen) {
          userMarkerSeen = true;
          record_.UserFlagsSeen = 1;
          store("U");
        }
        flag = Trim(flag.substr(1));
      }
      if (!flag.empty() && slot < kFlagSlots) store(flag);
    }
    if (comma >= lineLength_) break;
    pos = comma + 1;
  }
  record_.FlagSlots = static_cast<uint8_t>(slot);
}

}  // namespace tx
