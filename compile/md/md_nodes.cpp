// The node pass of the Maindoor compiler: every merged name record, cut to
// its node record, into the node sort.
#include "common/buffered_file.h"
#include "common/fileops.h"
#include "compile/md/md_index.h"

namespace tx {
namespace {

constexpr int32_t kNameInputBuffer = 16 * 1024;

}  // namespace

int SortMaindoorNodes(const ExternalSort& nodeSort, std::string_view workFile) {
  BufferedFile nodes;
  nodeSort.OpenStream(nodes);
  BufferedFile names;
  // A merge of no runs leaves no file: no nodes either.
  const bool any = FileExists(workFile);
  if (any) names.Open(workFile, kModeReadRecords, kNameInputBuffer);
  uint8_t node[kMdNodeRecordSize];
  while (any) {
    if (names.Read(kMdNameRecordSize) != 0 || names.AtEnd || names.Length < kMdNameRecordSize) break;
    MakeMaindoorNodeRecord(names.Data, node);
    nodes.Write(node, kMdNodeRecordSize);
  }
  names.Close(true);
  // The node merge writes the same file; a merge of no runs must not leave
  // the names there.
  FileDelete(workFile);
  nodes.Flush();
  const int runs = ExternalSort::RunCount(nodes);
  nodes.Close(true);
  return runs;
}

}  // namespace tx
