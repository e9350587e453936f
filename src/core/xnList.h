#pragma once
#include <cstdint>

// Growable array of untyped pointers. The list never owns, copies or frees its items;
// callers cast them back to their own type. Always made by Create and released by Free.
// Not thread-safe: owners that share a list between threads lock around every call.
struct xnList {
    typedef int (*Comparator)(const void*, const void*);

    int nCount;      // items in use, in slots 0 .. nCount - 1
    void** pItems;   // the slots
    int nCapacity;   // slots allocated; starts at 8, doubles, never shrinks

    static xnList* Create();
    void Free();

    int Add(void* item);
    int Insert(int index, void* item);
    void* Delete(int index);
    int Remove(void* item);
    int Exchange(int a, int b);
    int IndexOf(void* item);
    void Clear();
    void Pack();
    // qsort over the slots: the comparator receives two pointers to slots.
    void Sort(Comparator cmp);
    // Binary search of a list sorted by cmp: cmp(key, pointer to slot). Returns the slot or null.
    void** Search(const void* key, Comparator cmp);
    // Fills out with every item of this list that is not in other; returns out->nCount.
    int CheckMyOnly(xnList* other, xnList* out);
};

// Lists of integers keep each value in place of a pointer.
inline int xnListAddInt(xnList* list, int value)
{
    return list->Add(reinterpret_cast<void*>(static_cast<intptr_t>(value)));
}
inline int xnListGetInt(const xnList* list, int index)
{
    return static_cast<int>(reinterpret_cast<intptr_t>(list->pItems[index]));
}
