/*
 * Turns the dial table into rows and writes each row twice: its dial text and cost to PHONE.FDA,
 * its prefix to the sort stream. The record number is the only link between the two, so both must
 * be written from the same pass over the rows. The stream stays open for the caller.
 */
#include "compile/fd/fd_phones.h"

#include <array>

#include "common/buffered_file.h"
#include "compile/fd/fd_records.h"

namespace tx {
namespace {

constexpr int32_t kPhoneFdaBuffer = 4 * 1024;
constexpr char kDialAsListed[] = "=";

// Index holds positions in Entries. A negative or too large position yields the shared empty
// entry, so callers need no check of their own; the slot itself must exist.
const DialEntry& DefaultEntry(const DialTableData& table, size_t slot) {
  static const DialEntry kNone;
  const int32_t at = table.Index[slot];
  if (at < 0 || static_cast<size_t>(at) >= table.Entries.size()) return kNone;
  return table.Entries[static_cast<size_t>(at)];
}

std::string DialOf(const DialEntry& entry) {
  return (entry.Flags & kDialDial) != 0 ? entry.Replacement : std::string(kDialAsListed);
}

}  // namespace

std::vector<FdPhoneRow> FdPhoneRows(const DialTableData& table) {
  std::vector<FdPhoneRow> rows;
  const DialEntry& domestic = DefaultEntry(table, 1);
  const DialEntry& international = DefaultEntry(table, 0);
  rows.push_back({"DOM", DialOf(domestic), static_cast<uint16_t>(domestic.Cost)});
  rows.push_back({"INTL", DialOf(international), static_cast<uint16_t>(international.Cost)});
  for (const DialEntry& entry : table.Entries) {
    // This entry already has its row as "INTL". The domestic default is not skipped and so appears
    // twice, as "DOM" with its cost and under its own prefix without one.
    if ((entry.Flags & kDialInternational) != 0) continue;
    uint16_t cost = (entry.Flags & kDialCost) != 0 ? static_cast<uint16_t>(entry.Cost) : kFdNoCost;
    if ((entry.Flags & kDialDomestic) != 0) cost = kFdNoCost;
    rows.push_back({entry.Pattern.substr(0, kFdPhoneKeyLength), DialOf(entry), cost});
  }
  return rows;
}

uint32_t WriteFdPhones(const DialTableData& table, std::string_view phoneFda, BufferedFile& stream) {
  BufferedFile fda;
  fda.Open(phoneFda, kModeWriteNew, kPhoneFdaBuffer);
  std::array<uint8_t, kPhoneFdaRecordSize> record;
  MakeFdaHeader(kPhoneFdaRecordSize, record.data());
  fda.Write(record.data(), kPhoneFdaRecordSize);
  uint32_t number = 0;
  std::array<uint8_t, kFdSortRecordSize> sortRecord;
  // Numbers start at 1 because the header fills record 0: row n begins at byte n * 49 of
  // PHONE.FDA.
  for (const FdPhoneRow& row : FdPhoneRows(table)) {
    ++number;
    MakePhoneFdaRecord(row.Dial, row.Cost, record.data());
    fda.Write(record.data(), kPhoneFdaRecordSize);
    MakeFdPhoneRecord(row.Key, number, sortRecord.data());
    stream.Write(sortRecord.data(), kFdSortRecordSize);
  }
  fda.Close(true);
  return number;
}

}  // namespace tx
