// A doubly linked list that owns its nodes.
#pragma once

#include <cstdint>

namespace tx {

// The virtual destructor lets a derived node be deleted through a plain ListNode pointer.
class ListNode {
 public:
  virtual ~ListNode() = default;
  ListNode* Next = nullptr;
  ListNode* Prev = nullptr;
};

class NodeList {
 public:
  NodeList() = default;
  // Inside a destructor the virtual call resolves to NodeList's own Done(), so a class that
  // overrides Done() has to call its version from its own destructor.
  virtual ~NodeList() { Done(); }
  NodeList(const NodeList&) = delete;
  NodeList& operator=(const NodeList&) = delete;

  void Init();
  // Disposes every node, tail first.
  virtual void Done();
  ListNode* First() const { return Head; }
  // A null node gives null, so stepping on from the end needs no test first.
  virtual ListNode* NextOf(ListNode* node) const { return node ? node->Next : nullptr; }
  virtual ListNode* PrevOf(ListNode* node) const { return node ? node->Prev : nullptr; }
  void Append(ListNode* node);
  void InsertFirst(ListNode* node);
  void InsertAfter(ListNode* node, ListNode* ref);
  void InsertBefore(ListNode* node, ListNode* ref);
  void Remove(ListNode* node);
  void Delete(ListNode* node);

  ListNode* Head = nullptr;
  ListNode* Tail = nullptr;
  int32_t Count = 0;
};

}  // namespace tx
