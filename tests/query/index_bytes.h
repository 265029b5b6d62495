// Index files of the six further types built byte by byte from their
// layouts, for the readers to read back: the builders here know nothing of
// the readers' code.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "query/address.h"

namespace txtest {

using tx::query::Address;

std::string U16(uint16_t v);
std::string U32(uint32_t v);
std::string B16(uint16_t v);  // big-endian
// A length byte and n bytes, the text cut to n and zero-padded.
std::string Str(const std::string& text, size_t n);
// The text cut or padded to n bytes.
std::string Fixed(const std::string& text, size_t n, char fill = '\0');

// Offset of the line that begins with `line` in a list text (it must be there).
uint32_t OffsetOf(const std::string& list, const std::string& line);
// Lines joined with CR LF.
std::string Lines(const std::vector<std::string>& lines);

// --- Frontdoor --------------------------------------------------------------

struct FdxItem {
  std::string Key;  // the key bytes (24 name, 14 node) or the phone text
  uint32_t Data = 0;
};
struct FdxLayout {
  uint32_t BlockSize, EntrySize;
  uint8_t KeyLength;  // 24 or 14; 0: a string[20] phone key
};
inline constexpr FdxLayout kUserlistLayout{1061, 33, 24};
inline constexpr FdxLayout kNodelistLayout{741, 23, 14};
inline constexpr FdxLayout kPhoneLayout{933, 29, 0};

// A tree built bottom-up from sorted items as Frontdoor's files are: 32 a
// block (31 when exactly 33 remain), one separator up after each full block.
// `head` is written into block 0 from offset 256 on (NODELIST.FDX).
// Without rule33 every block takes 32, also when 33 remain (a writer that
// misses the rule leaves a separator with no block after it).
std::string BuildFdx(const std::vector<FdxItem>& sorted, const FdxLayout& layout, const std::string& head = "",
                     bool rule33 = true);
std::string FdNameKey(const std::string& name, const Address& a, uint8_t type);
std::string FdNodeKey(const Address& a, uint16_t bossNet, uint16_t bossNode, uint8_t type);
std::string FdNodelistHead(const std::string& dayTag, uint16_t highestZone, const std::vector<uint16_t>& zones);
// FDNODE.FDA or PHONE.FDA: a header record and the records.
std::string FdRecordFile(uint32_t recordSize, const std::vector<std::string>& records);
std::string FdnodeRecord(const Address& a, uint8_t type, const std::string& system, const std::string& phone,
                         const std::string& location, const std::string& sysop, uint32_t capabilities,
                         uint8_t baudCode);
std::string PhoneRecord(const std::string& dial, uint16_t cost);

// --- GoldEd -------------------------------------------------------------------

struct GoldEdItem {
  uint32_t Pointer;
  Address Where;
  std::string Name;
};
std::string GoldEdNames(const std::vector<GoldEdItem>& records);
std::string GoldEdAddresses(const std::vector<uint16_t>& numbers);
std::string GoldEdLix(uint16_t count, const std::vector<std::pair<std::string, uint32_t>>& lists,
                      const std::string& addressPath, const std::string& namePath);

// --- Maindoor -----------------------------------------------------------------

struct MdItem {
  std::string Key;
  uint32_t Data = 0;
};
// A tree of 1024-byte blocks built bottom-up from items in their order:
// leaves first, each upper level after, the root last and copied to block 0.
std::string BuildMdTree(const std::vector<MdItem>& items);
std::string MdoorKey(char cls, const Address& a, unsigned list, unsigned boss, char type);
std::string MdNameKey(const std::string& name, const Address& a);

// --- Remote Access, Termail, McMail -------------------------------------------

std::string SectionRecord(uint8_t type, uint16_t number, uint8_t list, uint32_t offset);
std::string ListRecord(const std::string& name, uint32_t time);

}  // namespace txtest
