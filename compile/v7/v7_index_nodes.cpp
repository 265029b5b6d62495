// The node pass of the Version7 compiler: from the merged names to the node
// sort stream, with FIDOUSER.LST written on the way in name order.
#include "common/fileops.h"
#include "compile/v7/v7_index.h"

namespace tx {
namespace {

constexpr int32_t kNameInputBuffer = 1280 * kV7NameRecordSize;  // 60 KB of whole records
constexpr int32_t kFidoUserBuffer = 16 * 1024;

}  // namespace

int SortNodes(const ExternalSort& nodeSort, std::string_view workFile, std::string_view fidoUserFile) {
  BufferedFile nodes;
  nodeSort.OpenStream(nodes);
  const bool withUsers = !fidoUserFile.empty();
  BufferedFile users;
  if (withUsers) users.Open(fidoUserFile, kModeWriteNew, kFidoUserBuffer);
  BufferedFile names;
  names.Open(workFile, kModeReadRecords, kNameInputBuffer);
  char line[kFidoUserLineSize];
  for (;;) {
    if (names.Read(kV7NameRecordSize) != 0 || names.AtEnd || names.Length < kV7NameRecordSize) break;
    const uint8_t* record = names.Data;
    // Entries of zone 0 (user lists without an address) have no place in
    // the node index.
    if (record[8] == 0 && record[9] == 0) continue;
    if (withUsers) users.Write(line, static_cast<int32_t>(FormatFidoUserLine(record, line)));
    nodes.Write(record, kV7NodeRecordSize);
  }
  names.Close(true);
  nodes.Flush();
  const int runs = ExternalSort::RunCount(nodes);
  nodes.Close(true);
  if (withUsers) users.Close(true);
  FileDelete(workFile);
  return runs;
}

}  // namespace tx
