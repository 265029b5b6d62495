/*
 * Searches a list by date key and hands its nodes to another list in their order, without copying
 * records.
 */
#include "update/files/nodelist_file.h"

namespace tx {

FileNode* FileList::WithKey(int32_t key) const {
  for (FileNode* node = Newest(); node; node = node->NextFile())
    if (node->File.DateKey == key) return node;
  return nullptr;
}

void FileList::MoveAllTo(FileList& target) {
  while (Head) {
    ListNode* node = Head;
    Remove(node);
    target.Append(node);
  }
}

}  // namespace tx
