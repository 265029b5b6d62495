// The index files of the GoldEd, Remote Access, Termail and McMail types
// taken apart from their published layouts, and the entries of a list
// text found with their offsets, independently of the compilers, for the
// tests that read back what tarnix wrote.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace txtest {

// One record of a GoldEd name file (48 bytes).
struct GeName {
  uint32_t Pointer = 0;
  uint16_t Zone = 0, Net = 0, Node = 0, Point = 0;
  std::string Name;  // up to 34 characters
  std::string Raw;   // the 48 bytes
};
std::vector<GeName> DecodeGeNames(const std::string& file);
std::vector<uint16_t> DecodeGeAddresses(const std::string& file);

// One record of NODEIDX.RA, TM-NODE.IDX or NODEX.MMI (10 bytes).
struct Section {
  uint8_t Type = 0;
  uint16_t Number = 0;
  uint16_t Zero = 0;
  uint8_t List = 0;
  uint32_t Offset = 0;
  bool operator==(const Section&) const = default;
};
std::vector<Section> DecodeSections(const std::string& file);

// One record of NODEINC.RA, TM-NODE.INC or NODEX.MMN (17 bytes).
struct ListName {
  std::string Name;
  uint32_t Time = 0;
  bool operator==(const ListName&) const = default;
};
std::vector<ListName> DecodeListNames(const std::string& file);

// One entry line of a nodelist or of a point list in Boss form, with the
// address its place in the list gives it.
struct ListEntry {
  std::string Keyword;  // upper case; empty for a plain node or point
  uint16_t Zone = 0, Net = 0, Node = 0, Point = 0;
  uint32_t Offset = 0;                  // of the line in the file
  std::string System, Location, Sysop;  // fields 3 to 5 as they stand
  bool IsBoss = false;                  // a Boss line: no entry, the boss of the points after it
};
std::vector<ListEntry> ScanList(const std::string& text, uint16_t defaultZone = 0);

// The packed DOS date-time of a host file's modification time in local
// time, computed here from the host's own clock functions.
uint32_t DosTimeOfHostFile(const std::string& hostPath);

}  // namespace txtest
