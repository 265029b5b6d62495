// The phone pass of the Frontdoor compiler: PHONE.FDA from the dial table,
// and the phone records for PHONE.FDX.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "compile/sort.h"
#include "config/configuration.h"

namespace tx {

// One record of PHONE.FDA and the prefix PHONE.FDX finds it by.
struct FdPhoneRow {
  std::string Key;   // "DOM", "INTL" or a dial prefix
  std::string Dial;  // what Frontdoor dials instead of the prefix; "=" for the number as listed
  uint16_t Cost = 0;
  friend bool operator==(const FdPhoneRow&, const FdPhoneRow&) = default;
};

// The rows in the order of their record numbers (1, 2, ...): the domestic
// default as "DOM", the international default as "INTL", then every entry
// of the table but the international default, under its own prefix. The
// domestic default's own row has no cost. A table without a default (no
// country configured) gives "DOM" and "INTL" rows that dial as listed at
// cost 0.
std::vector<FdPhoneRow> FdPhoneRows(const DialTableData& table);

// Writes PHONE.FDA (header and rows) and the phone records to `stream`, the
// open sort stream of the phone sort. Returns the number of rows.
uint32_t WriteFdPhones(const DialTableData& table, std::string_view phoneFda, BufferedFile& stream);

}  // namespace tx
