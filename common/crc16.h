// CRC-16 with polynomial 0x1021, most significant bit first, table-driven.
//
// From 0 it is the nodelist CRC (the form known as XMODEM); from 0xFFFF, over
// upper-cased text, it is the code of keywords and flags (CCITT-FALSE).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tx {

uint16_t Crc16Update(uint16_t crc, const void* data, size_t length);

// Code of a keyword or flag text: from 0xFFFF over the text with a-z turned to
// upper case. The empty text has the code 0xFFFF.
uint16_t KeywordCode(std::string_view text);
inline uint16_t FlagHash(std::string_view text) { return KeywordCode(text); }

}  // namespace tx
