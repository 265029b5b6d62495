// DialTable, ModemTable and NodeTable as bytes: nlsetup encodes them within
// the 65534-byte work buffer, tarnix decodes them from their sections.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "config/configuration.h"

namespace tx {

inline constexpr size_t kTableBufferSize = 65534;
inline constexpr size_t kDialIndexSize = 52;
inline constexpr size_t kDialEntryHeaderSize = 24;
inline constexpr size_t kModemEntrySize = 10;
inline constexpr size_t kNodeEntryHeaderSize = 24;

// A table over the buffer ends the program (exit code 0) after its two lines.
std::vector<uint8_t> EncodeDialTable(const DialTableData& table);
std::vector<uint8_t> EncodeModemTable(const std::vector<ModemEntry>& table);
std::vector<uint8_t> EncodeNodeTable(const std::vector<NodeEntry>& table);

// False when the section is damaged: a length that runs past the section, no
// end record, or a dial index offset that does not land on an entry. An empty
// section is an empty table.
bool DecodeDialTable(std::span<const uint8_t> section, DialTableData& table);
bool DecodeModemTable(std::span<const uint8_t> section, std::vector<ModemEntry>& table);
bool DecodeNodeTable(std::span<const uint8_t> section, std::vector<NodeEntry>& table);

}  // namespace tx
