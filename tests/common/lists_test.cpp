/*
 * Exercises the doubly linked, owning NodeList: insertion at each position, removal, deletion and
 * disposal. Nodes record their id when destroyed, so the tests can see which nodes were freed and
 * in what order. Once inserted, a node belongs to the list until Remove hands it back; Delete,
 * Done and the list's destructor free it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/lists.h"

namespace {

// A node that reports its disposal, so the order and completeness of Done
// can be seen.
struct TracedNode : tx::ListNode {
  TracedNode(int id, std::vector<int>* disposed) : Id(id), Disposed(disposed) {}
  // Runs through the base pointer when the list frees a node. A null record keeps the node silent.
  ~TracedNode() override {
    if (Disposed) Disposed->push_back(Id);
  }
  int Id;
  std::vector<int>* Disposed;
};

class Lists : public ::testing::Test {
 protected:
  // The caller owns the node until it is inserted into a list.
  TracedNode* Make(int id) { return new TracedNode(id, &disposed); }

  // Ids head to tail, checked against the walk tail to head.
  std::vector<int> Ids() const {
    // Walking both ways catches a link mended in one direction only, and Count is checked against
    // the nodes actually reached.
    std::vector<int> forward, backward;
    for (tx::ListNode* n = list.First(); n; n = list.NextOf(n)) forward.push_back(static_cast<TracedNode*>(n)->Id);
    for (tx::ListNode* n = list.Tail; n; n = list.PrevOf(n)) backward.insert(backward.begin(), static_cast<TracedNode*>(n)->Id);
    EXPECT_EQ(forward, backward);
    EXPECT_EQ(static_cast<size_t>(list.Count), forward.size());
    return forward;
  }

  // Declared before the list so that it is destroyed after it: nodes still in the list at the end
  // of a test write their ids here as they are freed.
  std::vector<int> disposed;
  tx::NodeList list;
};

TEST_F(Lists, AppendAndInsertFirst) {
  list.Append(Make(2));
  list.Append(Make(3));
  list.InsertFirst(Make(1));
  EXPECT_EQ(Ids(), (std::vector<int>{1, 2, 3}));
}

TEST_F(Lists, InsertAfter) {
  auto* a = Make(1);
  list.Append(a);
  list.InsertAfter(Make(3), list.Tail);  // after the tail: appended
  list.InsertAfter(Make(2), a);          // in the middle
  list.InsertAfter(Make(0), nullptr);    // after none: first
  EXPECT_EQ(Ids(), (std::vector<int>{0, 1, 2, 3}));
  // Linking a node to itself would make a loop that Ids could never walk out of.
  list.InsertAfter(a, a);  // itself: nothing
  list.InsertAfter(nullptr, a);
  EXPECT_EQ(Ids(), (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(Lists, InsertBefore) {
  auto* c = Make(3);
  list.Append(c);
  list.InsertBefore(Make(1), list.Head);  // before the head: first
  list.InsertBefore(Make(2), c);          // in the middle
  list.InsertBefore(Make(0), nullptr);    // before none: first
  EXPECT_EQ(Ids(), (std::vector<int>{0, 1, 2, 3}));
  list.InsertBefore(c, c);
  EXPECT_EQ(Ids(), (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(Lists, InsertIntoAnEmptyList) {
  list.InsertAfter(Make(1), nullptr);
  EXPECT_EQ(list.Head, list.Tail);
  // Empties the list so that InsertBefore also starts with no nodes; a list can be used again
  // after Done.
  list.Done();
  list.InsertBefore(Make(2), nullptr);
  EXPECT_EQ(Ids(), (std::vector<int>{2}));
}

TEST_F(Lists, RemoveKeepsTheNodeAndItsLinks) {
  auto* a = Make(1);
  auto* b = Make(2);
  auto* c = Make(3);
  list.Append(a);
  list.Append(b);
  list.Append(c);
  // Remove only unlinks. The node is not freed, and the test deletes all three itself at the end.
  list.Remove(b);
  EXPECT_EQ(Ids(), (std::vector<int>{1, 3}));
  EXPECT_TRUE(disposed.empty());
  // A walker standing on the removed node can still step on.
  EXPECT_EQ(b->Next, c);
  EXPECT_EQ(b->Prev, a);
  list.Remove(a);
  list.Remove(c);
  EXPECT_EQ(list.Head, nullptr);
  EXPECT_EQ(list.Tail, nullptr);
  EXPECT_EQ(list.Count, 0);
  delete a;
  delete b;
  delete c;
}

TEST_F(Lists, RemoveOfNoneOrOnAnEmptyListDoesNothing) {
  list.Remove(nullptr);
  // Lives on the stack and must never be freed by the list. Removing a node from an empty list
  // must not drive Count below zero.
  TracedNode stray(9, nullptr);
  list.Remove(&stray);
  EXPECT_EQ(list.Count, 0);
  list.Append(Make(1));
  list.Remove(nullptr);
  EXPECT_EQ(Ids(), (std::vector<int>{1}));
}

TEST_F(Lists, DeletingTheOnlyNodeEmptiesTheList) {
  list.Append(Make(1));
  list.Delete(list.First());
  EXPECT_EQ(list.Head, nullptr);
  EXPECT_EQ(list.Tail, nullptr);
  EXPECT_EQ(list.Count, 0);
  EXPECT_EQ(disposed, (std::vector<int>{1}));
}

TEST_F(Lists, DeleteWhileWalking) {
  for (int i = 1; i <= 6; ++i) list.Append(Make(i));
  for (tx::ListNode* n = list.First(); n;) {
    // Fetched before the delete, since the node and its links are gone afterwards.
    tx::ListNode* next = list.NextOf(n);
    if (static_cast<TracedNode*>(n)->Id % 2 == 0) list.Delete(n);
    n = next;
  }
  EXPECT_EQ(Ids(), (std::vector<int>{1, 3, 5}));
  EXPECT_EQ(disposed, (std::vector<int>{2, 4, 6}));
}

TEST_F(Lists, DoneDisposesTailToHeadAndLeavesItEmpty) {
  for (int i = 1; i <= 4; ++i) list.Append(Make(i));
  list.Done();
  EXPECT_EQ(disposed, (std::vector<int>{4, 3, 2, 1}));
  EXPECT_EQ(list.Count, 0);
  EXPECT_EQ(list.First(), nullptr);
  // A second call finds nothing, so no node is freed twice and the record stays at four.
  list.Done();
  EXPECT_EQ(disposed.size(), 4u);
}

// A node that owns a list of its own, as a description directory owns its
// entries.
struct OwnerNode : tx::ListNode {
  explicit OwnerNode(std::vector<int>* disposed) : Disposed(disposed) {}
  // The body runs before the members are destroyed, so the owner's 0 is recorded ahead of its
  // entries' ids.
  ~OwnerNode() override { Disposed->push_back(0); }
  std::vector<int>* Disposed;
  tx::NodeList Entries;
  // Long enough to need heap storage, so a leak checker would notice if the node's own destructor
  // were not run.
  std::string Path = std::string(200, 'x');  // owned text, freed with the node
};

TEST_F(Lists, DisposingOwnersDisposesTheirEmbeddedLists) {
  auto* owner = new OwnerNode(&disposed);
  owner->Entries.Append(Make(7));
  owner->Entries.Append(Make(8));
  list.Append(owner);
  list.Done();
  // The owner comes first, then its embedded list disposes tail to head, 8 before 7.
  EXPECT_EQ(disposed, (std::vector<int>{0, 8, 7}));
}

TEST_F(Lists, DestroyingTheListDisposesItsNodes) {
  {
    // The inner scope ends the list's life before the record is examined, with no call to Done.
    tx::NodeList local;
    local.Append(Make(1));
    local.Append(Make(2));
  }
  EXPECT_EQ(disposed, (std::vector<int>{2, 1}));
}

}  // namespace
