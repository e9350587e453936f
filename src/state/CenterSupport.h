#pragma once
#include <cstddef>
#include <cstdint>

#include "core/xnList.h"
#include "net/PacketReader.h"

// Small helpers the activity, fortress and relation centers share.
namespace CenterSupport {

// Records of `size` bytes that lie whole in the payload from `at`, at most `count`
// (none for a count of 0 or less): a count larger than the payload reads what came.
inline size_t Fitting(const PacketReader& r, size_t at, long long count, size_t size) {
    if (count <= 0 || size == 0 || r.Size() <= at) return 0;
    const size_t room = (r.Size() - at) / size;
    return static_cast<unsigned long long>(count) < room ? size_t(count) : room;
}

// Drops the oldest entries of a server-fed list beyond `max`, freeing each through `drop`
// (null for lists of plain integers).
inline void CapList(xnList* list, int max, void (*drop)(void*)) {
    while (list->nCount > max) {
        void* oldest = list->Delete(0);
        if (drop) drop(oldest);
    }
}

// Frees every owned entry of a list and empties it.
template <class T> void FreeAll(xnList* list) {
    while (list->nCount > 0) delete static_cast<T*>(list->Delete(list->nCount - 1));
}
template <class T> void Drop(void* entry) { delete static_cast<T*>(entry); }

// Owned records keyed by their nID: overwrites every record of that id (true when one
// matched), or frees and removes the first (true when found).
template <class T> bool OverwriteById(xnList* list, const T& record) {
    bool found = false;
    for (int i = 0; i < list->nCount; i++) {
        T* held = static_cast<T*>(list->pItems[i]);
        if (held->nID != record.nID) continue;
        *held = record;
        found = true;
    }
    return found;
}
template <class T> bool DeleteById(xnList* list, int id) {
    for (int i = 0; i < list->nCount; i++) {
        if (static_cast<T*>(list->pItems[i])->nID != id) continue;
        delete static_cast<T*>(list->Delete(i));
        return true;
    }
    return false;
}

// A tip line on the HUD (GBK text, never a format).
void Tip(const char* gbk);
// Sends a built request on the game connection.
void Send(struct ZPacket* packet);

} // namespace CenterSupport
