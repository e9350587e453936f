/*
 * Stores untyped pointers in one malloc'd array, packed from slot 0, and doubles it when it is
 * nearly full. New items enter through Add, the one place where the array moves, so a slot address
 * obtained from Search goes stale once Add grows the list or Free releases it. IndexOf compares
 * the pointer values themselves, while Sort and Search leave the comparison to the caller's
 * comparator. Search needs the slots already ordered by a matching comparator.
 */
#include "core/xnList.h"

#include <cstdlib>
#include <cstring>

#include "core/xnNull.h"

namespace {

const int kInitialCapacity = 8;

} // namespace

xnList* xnList::Create()
{
    xnList* list = static_cast<xnList*>(std::malloc(sizeof(xnList)));
    if (!list)
        return nullptr;
    list->pItems = static_cast<void**>(std::malloc(sizeof(void*) * kInitialCapacity));
    if (!list->pItems) {
        std::free(list);
        return nullptr;
    }
    list->nCount = 0;
    list->nCapacity = kInitialCapacity;
    return list;
}

void xnList::Free()
{
    if (xnIsNullSelf(this))
        return;
    std::free(pItems);
    std::free(this);
}

int xnList::Add(void* item)
{
    if (xnIsNullSelf(this))
        return -1;
    // Grow before nCount could reach nCapacity, so nCount < nCapacity always holds.
    if (nCount + 1 >= nCapacity) {
        // The eighth item causes the first growth: with nCount 7 and nCapacity 8, 7 + 1 >= 8 holds
        // and 16 slots are allocated. The old array is released only after the copy, so a failed
        // malloc leaves the list unchanged.
        void** grown = static_cast<void**>(std::malloc(sizeof(void*) * size_t(nCapacity) * 2));
        if (!grown)
            return -1;
        std::memcpy(grown, pItems, sizeof(void*) * size_t(nCount));
        std::free(pItems);
        pItems = grown;
        nCapacity *= 2;
    }
    pItems[nCount] = item;
    return nCount++;
}

int xnList::Insert(int index, void* item)
{
    if (xnIsNullSelf(this) || index < 0)
        return -1;
    // Appending first leaves growth and its failure to Add. With three items and index 1, the item
    // lands in slot 3, slots 1 and 2 move to 2 and 3, and slot 1 receives it. An index at or past
    // the end keeps the appended position, so no gap can form.
    int at = Add(item);
    if (at < 0 || index >= at)
        return at;
    std::memmove(pItems + index + 1, pItems + index, sizeof(void*) * size_t(at - index));
    pItems[index] = item;
    return index;
}

void* xnList::Delete(int index)
{
    if (xnIsNullSelf(this) || index < 0 || index >= nCount)
        return nullptr;
    void* item = pItems[index];
    std::memmove(pItems + index, pItems + index + 1, sizeof(void*) * size_t(nCount - index - 1));
    nCount--;
    return item;
}

int xnList::Remove(void* item)
{
    int index = IndexOf(item);
    if (index >= 0)
        Delete(index);
    return index;
}

int xnList::Exchange(int a, int b)
{
    if (xnIsNullSelf(this) || a < 0 || a >= nCount || b < 0 || b >= nCount)
        return 0;
    void* t = pItems[a];
    pItems[a] = pItems[b];
    pItems[b] = t;
    return 1;
}

int xnList::IndexOf(void* item)
{
    if (xnIsNullSelf(this))
        return -1;
    for (int i = 0; i < nCount; i++) {
        if (pItems[i] == item)
            return i;
    }
    return -1;
}

void xnList::Clear()
{
    if (xnIsNullSelf(this))
        return;
    // Only the count is reset: the slots stay allocated for reuse, and whoever owns the items must
    // release them separately.
    nCount = 0;
}

void xnList::Pack()
{
    if (xnIsNullSelf(this))
        return;
    // kept never runs ahead of i, so compacting in place overwrites no unread slot and preserves
    // order: A, null, B becomes A, B.
    int kept = 0;
    for (int i = 0; i < nCount; i++) {
        if (pItems[i])
            pItems[kept++] = pItems[i];
    }
    nCount = kept;
}

void xnList::Sort(Comparator cmp)
{
    if (xnIsNullSelf(this) || !cmp || nCount < 2)
        return;
    std::qsort(pItems, size_t(nCount), sizeof(void*), cmp);
}

void** xnList::Search(const void* key, Comparator cmp)
{
    if (xnIsNullSelf(this) || !cmp)
        return nullptr;
    int lo = 0;
    int hi = nCount - 1;
    while (lo <= hi) {
        int mid = (lo + hi) / 2;
        int r = cmp(key, &pItems[mid]);
        // Among several equal items this returns whichever one the halving meets first, which need
        // not be the lowest slot.
        if (r == 0)
            return &pItems[mid];
        if (r < 0)
            hi = mid - 1;
        else
            lo = mid + 1;
    }
    return nullptr;
}

int xnList::CheckMyOnly(xnList* other, xnList* out)
{
    // Both lists should exist; a missing one is read as empty rather than crashing.
    if (!out)
        return 0;
    // out must be neither this list nor other, since it is emptied before they are read.
    out->Clear();
    if (xnIsNullSelf(this))
        return 0;
    for (int i = 0; i < nCount; i++) {
        if (!other || other->IndexOf(pItems[i]) < 0)
            out->Add(pItems[i]);
    }
    return out->nCount;
}
