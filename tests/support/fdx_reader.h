// A reader of the Frontdoor index files for the tests, written from their
// layout alone (independent of the compiler's writer), the way Frontdoor
// searches them: from the root block down.
//
// An FDX file is a B-tree of fixed-size blocks numbered from 0. Block 0: -1,
// 0, the root block, the block size (32-bit little-endian each). Every other
// block: a count byte (at most 32), the block holding the keys below the
// first entry (0 in a leaf), then the entries: data pointer (4), the block
// holding the keys above the entry (4; 0 in a leaf), the key (a length byte
// and its bytes).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace txtest {

struct FdxEntry {
  uint32_t Data = 0;
  uint32_t Child = 0;
  std::string Key;  // the key bytes after the length byte, `KeyWidth` of them
};

struct FdxBlock {
  uint32_t Number = 0;
  uint32_t Lower = 0;
  std::vector<FdxEntry> Entries;
  bool Leaf() const { return Lower == 0; }
};

class FdxFile {
 public:
  // keyWidth: 24 (USERLIST.FDX), 14 (NODELIST.FDX), 20 (PHONE.FDX). Problems
  // of the structure are collected in Faults instead of throwing.
  FdxFile(std::string bytes, size_t keyWidth);

  uint32_t Root() const { return root_; }
  uint32_t BlockSize() const { return blockSize_; }
  uint32_t BlockCount() const;
  const std::string& Bytes() const { return bytes_; }
  FdxBlock Block(uint32_t number) const;

  // The entry of a key, searched from the root; the key is compared byte by
  // byte over KeyWidth bytes (pad shorter keys with zeros).
  std::optional<FdxEntry> Find(const std::string& key) const;
  // Every entry in key order (a walk of the whole tree from the root), with
  // the blocks visited counted and their order checked into Faults.
  std::vector<FdxEntry> InOrder() const;

  mutable std::vector<std::string> Faults;

 private:
  void Walk(uint32_t block, int depth, std::vector<FdxEntry>& out, std::vector<bool>& seen) const;

  std::string bytes_;
  size_t keyWidth_;
  uint32_t root_ = 0;
  uint32_t blockSize_ = 0;
  size_t entrySize_ = 0;
};

// The Frontdoor index of a directory, read as its readers read it: the three
// trees, and the files the data pointers lead into. The main nodelist is the
// file NODELIST.<day tag> beside NODELIST.FDX, by that upper-case name.
class FdIndexFiles {
 public:
  // hostDir: the host directory of the index, with or without its slash.
  explicit FdIndexFiles(const std::string& hostDir);

  FdxFile Users, Nodes, Phones;
  std::string DayTag;  // from NODELIST.FDX's header
  std::string Nodelist, NetList, PointList, NodeDb, PhoneDb;
  bool HasNodeDb = false;

  // The text a data pointer leads to, up to its line end (classes 0x00, 0x10,
  // 0x20); empty with a fault for anything else or past an end.
  std::string TextAt(uint32_t pointer) const;
  // The line a pointer of class 0x00, 0x10 or 0x20 lies in, whole.
  std::string LineAround(uint32_t pointer) const;
  // The FDNODE.FDA record a pointer of class 0x01 names (178 bytes).
  std::string NodeRecord(uint32_t pointer) const;

  mutable std::vector<std::string> Faults;

 private:
  const std::string* FileOf(uint32_t pointer) const;
};

// Little-endian numbers of a byte string.
uint32_t Le32(const std::string& s, size_t at);
uint16_t Le16(const std::string& s, size_t at);

// Keys as the index builds them.
// USERLIST.FDX: name (15, upper case, space padded), address (big-endian), entry type.
std::string FdNameKey(const std::string& name, uint16_t zone, uint16_t net, uint16_t node, uint16_t point,
                      uint8_t type);
// NODELIST.FDX: address (big-endian), boss net and node (little-endian), entry type, 0xFF.
std::string FdNodeKey(uint16_t zone, uint16_t net, uint16_t node, uint16_t point, uint16_t bossNet,
                      uint16_t bossNode, uint8_t type);
// PHONE.FDX: the characters, zero padded to 20.
std::string FdPhoneKey(const std::string& prefix);

}  // namespace txtest
