// The files the update phase knows: one record per nodelist, nodediff or
// archive, kept in lists sorted by date key, newest first.
#pragma once

#include <cstdint>
#include <string>

#include "common/lists.h"

namespace tx {

// Where a file lies: an index into the slot table.
enum Slot : uint8_t {
  kSlotInbound = 0,
  kSlotLstPath = 1,
  kSlotBbsPath = 2,
  kSlotInbound2 = 3,
  kSlotBadPath = 4,
  kSlotOldPath = 5,
  kSlotWork = 6,
  kSlotCount = 7,
};

struct NodelistFile {
  uint8_t Slot = 0;
  int32_t DateKey = 0;   // Julian day of the list's date (a nodediff: of the list it makes)
  uint32_t FileTime = 0; // packed date-time as the directory search gives it
  std::string FileName;  // 8.3, at most 12 characters
  uint8_t Archiver = 0;  // 1..9 once known; 0 unknown or not an archive

  friend bool operator==(const NodelistFile&, const NodelistFile&) = default;
};

class FileNode final : public ListNode {
 public:
  explicit FileNode(NodelistFile file) : File(std::move(file)) {}
  FileNode* NextFile() const { return static_cast<FileNode*>(Next); }
  NodelistFile File;
};

class FileList final : public NodeList {
 public:
  ~FileList() override { Done(); }
  // The head: the newest generation.
  FileNode* Newest() const { return static_cast<FileNode*>(Head); }
  // The first file of a date key, or nullptr.
  FileNode* WithKey(int32_t key) const;
  // Moves every node to the end of another list.
  void MoveAllTo(FileList& target);
};

}  // namespace tx
