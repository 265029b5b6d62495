// The help index reader on any bytes.
//
// The input is split in two: the first two bytes give the length of the
// index, the rest after it is the document. Whatever the reader takes, every
// line it then gives is at most 255 characters and every topic it finds is
// a line of the document; what it refuses leaves nothing behind.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "setup/help/help_index.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  size_t indexSize = static_cast<size_t>(data[0] | data[1] << 8);
  if (indexSize > size - 2) indexSize = size - 2;
  std::span<const uint8_t> index(data + 2, indexSize);
  std::string_view document(reinterpret_cast<const char*>(data + 2 + indexSize), size - 2 - indexSize);

  tx::HelpIndex parsed;
  tx::HelpFault fault = tx::ParseHelpIndex(index, document.size(), parsed);
  if (fault != tx::HelpFault::None) {
    if (!parsed.Offsets.empty() || !parsed.Topics.empty()) abort();
    return 0;
  }
  for (size_t line = 0; line <= parsed.Offsets.size(); ++line)
    if (tx::DocumentLine(document, parsed, line).size() > 255) abort();
  for (const tx::HelpTopic& topic : parsed.Topics) {
    size_t top = tx::TopLineOf(parsed, topic.Topic);
    if (top >= parsed.Offsets.size()) abort();
  }
  return 0;
}
