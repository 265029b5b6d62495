/*
 * Reads, queries and builds the binary index that leads from a help topic to a line and from a
 * line to its place in the document. ParseHelpIndex checks the whole index before it hands
 * anything over; TopLineOf and DocumentLine then work on the parsed result, one turning a topic
 * into a line, the other cutting that line out of the text. BuildHelpIndex writes the same layout
 * through Put16 and Put32, low byte first, so a change of the layout has to be made in the reader
 * and the writer alike.
 */
#include "setup/help/help_index.h"

#include <algorithm>
#include <cstring>

namespace tx {

namespace {

constexpr size_t kLineLimit = 255;
constexpr char kIdentification[] = "Tarnix help index 1.0";

// No bounds check here or in U32: ParseHelpIndex tests the size before it calls them.
uint16_t U16(std::span<const uint8_t> b, size_t at) { return static_cast<uint16_t>(b[at] | b[at + 1] << 8); }
uint32_t U32(std::span<const uint8_t> b, size_t at) {
  return static_cast<uint32_t>(b[at]) | static_cast<uint32_t>(b[at + 1]) << 8 | static_cast<uint32_t>(b[at + 2]) << 16 |
         static_cast<uint32_t>(b[at + 3]) << 24;
}

void Put16(std::string& out, uint32_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>((v >> 8) & 0xFF));
}
void Put32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

}  // namespace

HelpFault ParseHelpIndex(std::span<const uint8_t> index, uint64_t documentSize, HelpIndex& parsed) {
  parsed = HelpIndex{};
  if (index.size() < kHelpHeaderSize) return HelpFault::TooShort;
  size_t lines = U16(index, 32), topics = U16(index, 34);
  // An exact match lets the loops below read without further checks: 2 lines and 1 topic need 36 +
  // 8 + 4 = 48 bytes.
  if (index.size() != kHelpHeaderSize + 4 * lines + 4 * topics) return HelpFault::SizeMismatch;
  size_t at = kHelpHeaderSize;
  // Filled apart from `parsed` and moved over at the end, so a fault half way leaves `parsed`
  // empty.
  HelpIndex read;
  read.Offsets.reserve(lines);
  for (size_t i = 0; i < lines; ++i, at += 4) {
    uint32_t offset = U32(index, at);
    if (offset > documentSize) return HelpFault::OffsetPastEnd;
    if (!read.Offsets.empty() && offset < read.Offsets.back()) return HelpFault::OffsetsOutOfOrder;
    read.Offsets.push_back(offset);
  }
  read.Topics.reserve(topics);
  for (size_t i = 0; i < topics; ++i, at += 4) {
    HelpTopic topic{U16(index, at), U16(index, at + 2)};
    if (topic.Line == 0 || topic.Line > lines) return HelpFault::TopicWithoutLine;
    read.Topics.push_back(topic);
  }
  parsed = std::move(read);
  return HelpFault::None;
}

size_t TopLineOf(const HelpIndex& index, int topic) {
  for (const HelpTopic& t : index.Topics)
    if (t.Topic == topic) return static_cast<size_t>(t.Line - 1);
  return 0;
}

std::string DocumentLine(std::string_view document, const HelpIndex& index, size_t line) {
  if (line >= index.Offsets.size()) return {};
  size_t start = std::min<size_t>(index.Offsets[line], document.size());
  // A line ends where the next one starts; the last one runs to the end of the document.
  size_t end = line + 1 < index.Offsets.size() ? std::min<size_t>(index.Offsets[line + 1], document.size())
                                               : document.size();
  if (end < start) end = start;
  std::string_view text = document.substr(start, end - start);
  size_t stop = text.find_first_of("\r\n");
  if (stop != std::string_view::npos) text = text.substr(0, stop);
  return std::string(text.substr(0, kLineLimit));
}

std::string BuildHelpIndex(const std::vector<std::string>& lines, const std::vector<HelpTopic>& topics) {
  std::string out(32, '\0');
  std::memcpy(out.data(), kIdentification, sizeof kIdentification - 1);
  Put16(out, static_cast<uint32_t>(lines.size()));
  Put16(out, static_cast<uint32_t>(topics.size()));
  uint32_t offset = 0;
  for (const std::string& line : lines) {
    Put32(out, offset);
    // The extra byte is the "\n": after the line "ab" the next offset is 3.
    offset += static_cast<uint32_t>(line.size() + 1);
  }
  for (const HelpTopic& t : topics) {
    Put16(out, t.Topic);
    Put16(out, t.Line);
  }
  return out;
}

}  // namespace tx
