#pragma once
#include <cstdint>

class DForm;
struct xnList;

// Drop notices "wupingdiaoluo": each queued item shows for 2 s.
class DropShowMenu {
public:
    static constexpr uint32_t kShowMs = 2000;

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
};
