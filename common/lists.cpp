// The owning doubly linked list.
#include "common/lists.h"

namespace tx {

// Keeps a doubly linked list whose nodes it deletes in Done and Delete, while Remove only unlinks.
// Head, Tail and Count change together in each operation. Init drops the pointers without freeing,
// so a filled list needs Done first.
void NodeList::Init() {
  Head = nullptr;
  Tail = nullptr;
  Count = 0;
}

void NodeList::Done() {
  while (Tail) {
    ListNode* node = Tail;
    Tail = node->Prev;
    delete node;
  }
  Init();
}

void NodeList::Append(ListNode* node) {
  if (!node) return;
  node->Next = nullptr;
  node->Prev = Tail;
  if (Tail)
    Tail->Next = node;
  else
    Head = node;
  Tail = node;
  ++Count;
}

void NodeList::InsertFirst(ListNode* node) {
  if (!node) return;
  node->Prev = nullptr;
  node->Next = Head;
  if (Head)
    Head->Prev = node;
  else
    Tail = node;
  Head = node;
  ++Count;
}

// A null ref means the front of the list.
void NodeList::InsertAfter(ListNode* node, ListNode* ref) {
  if (!node || node == ref) return;
  if (!ref) return InsertFirst(node);
  // Past this point ref has a successor, so ref->Next can be dereferenced.
  if (ref == Tail) return Append(node);
  node->Prev = ref;
  node->Next = ref->Next;
  ref->Next->Prev = node;
  ref->Next = node;
  ++Count;
}

void NodeList::InsertBefore(ListNode* node, ListNode* ref) {
  if (!node || node == ref) return;
  if (!ref || ref == Head) return InsertFirst(node);
  node->Next = ref;
  node->Prev = ref->Prev;
  ref->Prev->Next = node;
  ref->Prev = node;
  ++Count;
}

// The node must belong to this list, since Count drops without a membership check.
void NodeList::Remove(ListNode* node) {
  if (!node || !Head) return;
  // The node's own links stay as they were: a caller walking the list may
  // still step on from it.
  if (node->Next) node->Next->Prev = node->Prev;
  if (node->Prev) node->Prev->Next = node->Next;
  if (node == Tail) Tail = node->Prev;
  if (node == Head) Head = node->Next;
  --Count;
}

void NodeList::Delete(ListNode* node) {
  if (!node || !Head) return;
  // Unlinking reads the node's links, so it comes before the delete.
  Remove(node);
  delete node;
}

}  // namespace tx
