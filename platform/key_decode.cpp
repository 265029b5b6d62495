/*
 * Turns one buffer of terminal bytes into PC keys, in a single pass that keeps nothing between
 * calls. At each position a byte is either a key by itself or the start of an escape sequence,
 * which is looked up in a table and gives two keys: ESC [ A becomes 0, 0x48.
 */
#include "platform/key_decode.h"

namespace plat::detail {

namespace {

struct KeySequence {
  std::string_view text;  // after the escape character
  int scan;
};

// xterm, VT220 and Linux console forms of the keys a PC keyboard reports
// with scan codes.
constexpr KeySequence kSequences[] = {
    {"[A", 0x48},   {"[B", 0x50},   {"[C", 0x4D},   {"[D", 0x4B},   {"OA", 0x48},   {"OB", 0x50},
    {"OC", 0x4D},   {"OD", 0x4B},   {"[H", 0x47},   {"[F", 0x4F},   {"OH", 0x47},   {"OF", 0x4F},
    {"[1~", 0x47},  {"[2~", 0x52},  {"[3~", 0x53},  {"[4~", 0x4F},  {"[5~", 0x49},  {"[6~", 0x51},
    {"[7~", 0x47},  {"[8~", 0x4F},  {"OP", 0x3B},   {"OQ", 0x3C},   {"OR", 0x3D},   {"OS", 0x3E},
    {"[11~", 0x3B}, {"[12~", 0x3C}, {"[13~", 0x3D}, {"[14~", 0x3E}, {"[15~", 0x3F}, {"[17~", 0x40},
    {"[18~", 0x41}, {"[19~", 0x42}, {"[20~", 0x43}, {"[21~", 0x44}, {"[23~", 0x85}, {"[24~", 0x86},
    {"[[A", 0x3B},  {"[[B", 0x3C},  {"[[C", 0x3D},  {"[[D", 0x3E},  {"[[E", 0x3F},
};

constexpr char kEscape = 0x1B;

}  // namespace

size_t DecodeKeys(std::string_view bytes, int* keys, size_t capacity) {
  size_t count = 0;
  auto add = [&](int key) {
    if (count < capacity) keys[count++] = key;
  };
  size_t i = 0;
  while (i < bytes.size()) {
    // An ESC at the end of the buffer, or before anything but [ or O, is the plain key 27.
    bool sequence = bytes[i] == kEscape && i + 1 < bytes.size() && (bytes[i + 1] == '[' || bytes[i + 1] == 'O');
    if (!sequence) {
      // Unsigned, so that a byte such as 0xE4 becomes key 228 and not a negative number.
      auto b = static_cast<unsigned char>(bytes[i++]);
      add(b == 0x7F ? 8 : b);
      continue;
    }
    std::string_view rest = bytes.substr(i + 1);
    const KeySequence* best = nullptr;
    // The longest match wins, so the order of the table does not matter.
    for (const KeySequence& k : kSequences)
      if (rest.substr(0, k.text.size()) == k.text && (!best || k.text.size() > best->text.size())) best = &k;
    if (best) {
      add(0);
      add(best->scan);
      i += 1 + best->text.size();
      continue;
    }
    // Unknown: skip up to and with the sequence's final character.
    size_t j = i + 2;
    while (j < bytes.size() && !(bytes[j] >= 0x40 && bytes[j] <= 0x7E)) ++j;
    // For ESC [ 1 ; 5 C at 0, j stops at 5 and decoding resumes at 6. A sequence without a final
    // character uses up the buffer.
    i = j + 1;
  }
  return count;
}

}  // namespace plat::detail
