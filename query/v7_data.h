// NODEX.DAT: the names of the flag bits at its head, then one packed record
// per entry, which the keys of both Version7 indexes point at.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "query/results.h"
#include "query/source.h"

namespace tx::query {

inline constexpr uint32_t kV7DataStart = 1232;  // identification 80, flag names 24 x 48

struct V7Record {
  uint16_t Zone = 0, Net = 0, Node = 0, HubOrPoint = 0, Cost = 0, Fee = 0, NodeFlags = 0;
  uint8_t ModemType = 0, Baud = 0;
  std::string Phone, Password, System, Sysop, Location;
  uint32_t Size = 0;  // bytes of the whole record
};

inline constexpr uint16_t kV7PointBit = 0x1000;

// Decodes the record at offset; false with the reason when it does not fit
// the file or its packed text does not decode. Without texts only the
// numbers are filled in (the record is checked all the same).
bool DecodeV7Record(Source& dat, uint64_t offset, V7Record& record, std::string& why, bool texts = true);

// The address of a record: a point's number is in the hub field.
Address V7RecordAddress(const V7Record& record);

// The 24 flag names at the head (empty ones where the head is missing).
std::array<std::string, 24> ReadV7FlagNames(Source& dat);

// What the record says, as an entry.
FoundEntry V7Entry(const V7Record& record, const std::array<std::string, 24>& flagNames, const std::string& datName,
                   uint64_t offset);

}  // namespace tx::query
