#pragma once
#include <cstdint>

class DForm;
struct xnList;

// The item of a drop banner: the icon with its quality frame in "icon", the name in "name";
// nothing for an unknown id. The team's loot roll shows its item alike.
void DropShowItem(DForm* form, uint16_t id);
// Appends a value unless the list already holds max: then it is dropped, logged once until
// the list has room again.
void QueueBounded(xnList* list, int value, int max, bool& logged, const char* what);

// Drop notices "wupingdiaoluo": each queued item shows for 2 s.
class DropShowMenu {
public:
    static constexpr uint32_t kShowMs = 2000;
    // Announcements waiting, the one shown included, as many as the loot offers.
    static constexpr int kMaxQueued = 100;

    DropShowMenu();
    ~DropShowMenu();
    DropShowMenu(const DropShowMenu&) = delete;
    DropShowMenu& operator=(const DropShowMenu&) = delete;

    void Updata();
    // Queues a base item id of 50/88.
    void AddItem(uint16_t wItemID);

    DForm* pForm;         // "wupingdiaoluo"
    uint32_t dwShowTick;  // 0 = nothing shown
    xnList* pListItem;    // uint16 item ids, arrival order
    bool bDropLogged;     // an announcement past the bound was logged; again once there is room
};
