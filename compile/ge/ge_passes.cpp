/*
 * Turns the merged name file into an address index in two steps. SortGeNodes gives each name
 * record its position as a number and feeds the node sort; once the caller has merged those runs,
 * WriteGeAddressFile keeps just the numbers, now in address order.
 */
#include "compile/ge/ge_passes.h"

#include "common/buffered_file.h"
#include "common/fileops.h"
#include "compile/ge/ge_record.h"

namespace tx {
namespace {

constexpr int32_t kNameInputBuffer = 1280 * kGeNameRecordSize;
constexpr int32_t kNodeInputBuffer = 4080 * kGeNodeRecordSize;
constexpr int32_t kAddressBuffer = 16 * 1024;

}  // namespace

int SortGeNodes(const ExternalSort& nodeSort, std::string_view nameFile) {
  BufferedFile nodes;
  nodeSort.OpenStream(nodes);
  BufferedFile names;
  names.Open(nameFile, kModeReadRecords, kNameInputBuffer);
  uint8_t node[kGeNodeRecordSize];
  // The number is the record's position in the name file, so that file must already be in its
  // final order.
  for (uint32_t number = 0;; ++number) {
    if (names.Read(kGeNameRecordSize) != 0 || names.AtEnd || names.Length < kGeNameRecordSize) break;
    MakeGeNodeRecord(number, names.Data, node);
    nodes.Write(node, kGeNodeRecordSize);
  }
  names.Close(true);
  nodes.Flush();
  const int runs = ExternalSort::RunCount(nodes);
  nodes.Close(true);
  return runs;
}

int WriteGeAddressFile(std::string_view workFile, uint32_t count, std::string_view addressFile) {
  BufferedFile out;
  int rc = out.Open(addressFile, kModeWriteNew, kAddressBuffer);
  if (rc != 0) return rc;
  // With no nodes the work file is not opened, but the address file has been created and stays
  // empty.
  if (count > 0) {
    BufferedFile nodes;
    rc = nodes.Open(workFile, kModeReadRecords, kNodeInputBuffer);
    while (rc == 0) {
      rc = nodes.Read(kGeNodeRecordSize);
      if (rc != 0 || nodes.AtEnd || nodes.Length < kGeNodeRecordSize) break;
      // The number is little-endian at the start of the record, so its first two bytes are the low
      // 16 bits: 300 goes out as 2C 01.
      rc = out.Write(nodes.Data, 2);
    }
    nodes.Close(true);
  }
  int closed = out.Close(true);
  FileDelete(workFile);
  // A read or write error takes precedence over one from closing.
  return rc != 0 ? rc : closed;
}

}  // namespace tx
