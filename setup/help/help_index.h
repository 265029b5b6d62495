// The help files: tarnix.doc, a text of numbered lines, and tarnix.idx, its
// index (little-endian): a 36-byte header whose first 32 bytes are not read,
// then uint16 L (lines) and uint16 T (topics); L uint32 offsets, where each
// line starts in the document, line 0 first; T entries of uint16 topic
// number and uint16 line number (counted from 1).
//
// Both files come from outside the program, so the reader trusts nothing:
// an index whose size does not match its counts, an offset past the end of
// the document or before the one of the line above, a topic whose line is
// not there, each makes the pair damaged.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tx {

inline constexpr size_t kHelpHeaderSize = 36;
inline constexpr char kHelpIndexName[] = "tarnix.idx";
inline constexpr char kHelpDocumentName[] = "tarnix.doc";

struct HelpTopic {
  uint16_t Topic = 0;
  uint16_t Line = 0;  // from 1
};

struct HelpIndex {
  std::vector<uint32_t> Offsets;
  std::vector<HelpTopic> Topics;
};

enum class HelpFault { None, TooShort, SizeMismatch, OffsetPastEnd, OffsetsOutOfOrder, TopicWithoutLine };

HelpFault ParseHelpIndex(std::span<const uint8_t> index, uint64_t documentSize, HelpIndex& parsed);

// The top line the viewer starts with for a topic: its line less one, or 0
// when the topic is not there.
size_t TopLineOf(const HelpIndex& index, int topic);

// Line n of the document (from 0), without its line end, at most 255
// characters; empty past the last line.
std::string DocumentLine(std::string_view document, const HelpIndex& index, size_t line);

// The index of a document as the help builder writes it: `lines` are the
// document's lines, each ended by "\n" in the document.
std::string BuildHelpIndex(const std::vector<std::string>& lines, const std::vector<HelpTopic>& topics);

}  // namespace tx
