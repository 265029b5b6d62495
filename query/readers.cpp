/*
 * Gathers the reader rows into one table and finds a row by its code.
 */
#include "query/readers.h"

namespace tx::query {

const std::vector<IndexReader>& IndexReaders() {
  static const std::vector<IndexReader> readers = {kMaindoorReader, kFrontdoorReader, kVersion7Reader, kGoldEdReader,
                                                   kMcMailReader,   kTermailReader,   kRemoteAccessReader};
  return readers;
}

// Only the caller's letters are folded to upper case, so the Code of a row must itself be in
// capitals to be found: "ge" matches "GE".
const IndexReader* FindIndexReader(std::string_view code) {
  for (const IndexReader& reader : IndexReaders()) {
    std::string_view own = reader.Code;
    if (own.size() != code.size()) continue;
    bool same = true;
    for (size_t i = 0; i < own.size(); ++i) {
      char c = code[i];
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
      same = same && c == own[i];
    }
    if (same) return &reader;
  }
  return nullptr;
}

}  // namespace tx::query
