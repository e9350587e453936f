/*
 * Exercises xnList, a growable array of untyped pointers, through its fields nCount, nCapacity and
 * pItems as well as its methods. Most items are addresses inside one shared int array, so an order
 * can be checked by comparing pointers; the sort and search test looks through the pointers at the
 * ints. ListGuard owns the list in most tests, and contents() copies the live part of the array so
 * that a whole order fits in one expectation. g_searchCalls is shared between the search
 * comparator and its test, which resets it first.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/xnList.h"

namespace {

// Items are addresses of these ints; the list compares pointers, never values.
int g_items[16];

void* item(int i) { return &g_items[i]; }

// Frees the list at the end of the test body, also when a failed ASSERT returns from it early.
struct ListGuard {
    xnList* list = xnList::Create();
    ~ListGuard() { list->Free(); }
};

std::vector<void*> contents(const xnList* list)
{
    return std::vector<void*>(list->pItems, list->pItems + list->nCount);
}

// The arguments are addresses of array slots, not the items, so each takes two dereferences: slot
// to item, then item to int. The result is 1, 0 or -1 without the overflow that x - y could have.
int compareSlots(const void* a, const void* b)
{
    int x = **static_cast<int* const*>(a);
    int y = **static_cast<int* const*>(b);
    return (x > y) - (x < y);
}

int g_searchCalls = 0;

// Here the first argument is the caller's key itself, a plain int pointer, and only the second is
// a slot.
int compareKeyToSlot(const void* key, const void* slot)
{
    g_searchCalls++;
    int x = *static_cast<const int*>(key);
    int y = **static_cast<int* const*>(slot);
    return (x > y) - (x < y);
}

} // namespace

TEST(xnList, GrowsByDoublingBeforeCountReachesCapacity)
{
    ListGuard g;
    xnList* l = g.list;
    EXPECT_EQ(l->nCount, 0);
    EXPECT_EQ(l->nCapacity, 8);
    for (int i = 0; i < 7; i++)
        EXPECT_EQ(l->Add(item(i)), i);
    EXPECT_EQ(l->nCapacity, 8);
    // The eighth item would bring the count up to the capacity of 8, so the array doubles although
    // a slot was still free. The sixteenth does the same at 16.
    EXPECT_EQ(l->Add(item(7)), 7);
    EXPECT_EQ(l->nCapacity, 16);
    for (int i = 8; i < 16; i++)
        l->Add(item(i));
    EXPECT_EQ(l->nCapacity, 32);
    for (int i = 0; i < 16; i++)
        EXPECT_EQ(l->pItems[i], item(i));
    // Never shrinks.
    while (l->nCount)
        l->Delete(0);
    l->Clear();
    EXPECT_EQ(l->nCapacity, 32);
    EXPECT_LT(l->nCount, l->nCapacity);
}

TEST(xnList, InsertCases)
{
    ListGuard g;
    xnList* l = g.list;
    EXPECT_EQ(l->Insert(0, item(0)), 0);
    // A negative index is refused and leaves the count alone, while an index past the end is no
    // error.
    EXPECT_EQ(l->Insert(-1, item(9)), -1);
    EXPECT_EQ(l->nCount, 1);
    l->Add(item(1));
    l->Add(item(2));
    EXPECT_EQ(l->Insert(5, item(3)), 3);  // past the end: appended
    EXPECT_EQ(l->Insert(1, item(4)), 1);
    EXPECT_EQ(l->Insert(5, item(5)), 5);  // index == count: appended
    EXPECT_EQ(contents(l), (std::vector<void*>{item(0), item(4), item(1), item(2), item(3), item(5)}));
}

TEST(xnList, InsertAcrossGrowthKeepsOrder)
{
    ListGuard g;
    xnList* l = g.list;
    for (int i = 1; i < 8; i++)
        l->Add(item(i));
    EXPECT_EQ(l->Insert(0, item(0)), 0);  // eighth item: grows while shifting
    EXPECT_EQ(l->nCapacity, 16);
    for (int i = 0; i < 8; i++)
        EXPECT_EQ(l->pItems[i], item(i));
}

TEST(xnList, DeleteRemoveIndexOf)
{
    ListGuard g;
    xnList* l = g.list;
    l->Add(item(0));
    l->Add(item(1));
    l->Add(item(0));
    l->Add(item(2));
    // The count is already out of range for Delete, whereas Insert takes it to mean append.
    EXPECT_EQ(l->Delete(l->nCount), nullptr);
    EXPECT_EQ(l->Delete(-1), nullptr);
    EXPECT_EQ(l->nCount, 4);
    EXPECT_EQ(l->IndexOf(item(0)), 0);
    EXPECT_EQ(l->IndexOf(item(2)), 3);
    EXPECT_EQ(l->IndexOf(item(5)), -1);

    EXPECT_EQ(l->Remove(item(0)), 0);  // only the first of two
    EXPECT_EQ(contents(l), (std::vector<void*>{item(1), item(0), item(2)}));
    EXPECT_EQ(l->Remove(item(5)), -1);

    EXPECT_EQ(l->Delete(2), item(2));  // last: nothing moves
    EXPECT_EQ(l->Delete(0), item(1));
    EXPECT_EQ(contents(l), (std::vector<void*>{item(0)}));
}

TEST(xnList, ExchangeAndPack)
{
    ListGuard g;
    xnList* l = g.list;
    l->Add(nullptr);
    l->Add(item(0));
    l->Add(nullptr);
    l->Add(nullptr);
    l->Add(item(1));
    // Swapping a slot with itself counts as a success. Index 5 equals the count here, so it is
    // refused with 0, as is -1.
    EXPECT_EQ(l->Exchange(1, 1), 1);
    EXPECT_EQ(l->pItems[1], item(0));
    EXPECT_EQ(l->Exchange(0, 5), 0);
    EXPECT_EQ(l->Exchange(-1, 0), 0);
    l->Pack();
    EXPECT_EQ(contents(l), (std::vector<void*>{item(0), item(1)}));
    EXPECT_EQ(l->Exchange(0, 1), 1);
    EXPECT_EQ(contents(l), (std::vector<void*>{item(1), item(0)}));
}

TEST(xnList, SortAndSearch)
{
    ListGuard g;
    xnList* l = g.list;
    g_searchCalls = 0;
    int key = 3;
    // An empty list answers null before any comparison, which the untouched counter shows.
    EXPECT_EQ(l->Search(&key, compareKeyToSlot), nullptr);
    EXPECT_EQ(g_searchCalls, 0);

    int values[] = {9, 3, 7, 1, 5, 11, 0};
    // The loop variable must be a reference: the list keeps the addresses of the array elements,
    // and the address of a per-iteration copy would dangle.
    for (int& v : values)
        l->Add(&v);
    l->Sort(compareSlots);
    for (int i = 1; i < l->nCount; i++)
        EXPECT_LT(*static_cast<int*>(l->pItems[i - 1]), *static_cast<int*>(l->pItems[i]));
    for (int v : values) {
        // Search returns the address of the matching slot, not the item, so the value is two
        // dereferences away. The result must lie inside the live part of pItems.
        void** slot = l->Search(&v, compareKeyToSlot);
        ASSERT_NE(slot, nullptr) << v;
        EXPECT_EQ(**reinterpret_cast<int**>(slot), v);
        EXPECT_GE(slot, l->pItems);
        EXPECT_LT(slot, l->pItems + l->nCount);
    }
    // The missing keys lie below the smallest value, in two gaps, and above the largest, 11.
    for (int missing : {-1, 2, 4, 12})
        EXPECT_EQ(l->Search(&missing, compareKeyToSlot), nullptr) << missing;
}

TEST(xnList, CheckMyOnly)
{
    ListGuard a, b, out;
    a.list->Add(item(0));
    a.list->Add(item(1));
    a.list->Add(item(0));
    a.list->Add(item(2));
    out.list->Add(item(9));  // emptied first

    EXPECT_EQ(a.list->CheckMyOnly(b.list, out.list), 4);  // empty other: full copy
    EXPECT_EQ(contents(out.list), contents(a.list));

    b.list->Add(item(1));
    b.list->Add(item(5));
    // The result is the number of entries in the first list that the other one lacks, with
    // duplicates kept: 0, 1, 0, 2 without 1 leaves 0, 0, 2. Item 5 exists only in the other list
    // and has no effect.
    EXPECT_EQ(a.list->CheckMyOnly(b.list, out.list), 3);
    EXPECT_EQ(contents(out.list), (std::vector<void*>{item(0), item(0), item(2)}));
}

TEST(xnList, FreeLeavesItemsAlive)
{
    xnList* l = xnList::Create();
    int* owned = new int(42);
    l->Add(owned);
    l->Free();
    EXPECT_EQ(*owned, 42);  // ASan flags a use after free if Free released it
    delete owned;
}
