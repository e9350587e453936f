#pragma once
#include <cstdint>

class DForm;
struct xnList;

// Team loot "zuduidiaoluo": one queued item at a time, rolled or passed within 20 s.
class TeamDropMenu {
public:
    static constexpr uint32_t kAnswerMs = 20000;
    // Offers waiting, the one shown included: a server cannot grow the queue without end
    // (each waits up to 20 s for its answer).
    static constexpr int kMaxQueued = 100;

    TeamDropMenu();
    ~TeamDropMenu();
    TeamDropMenu(const TeamDropMenu&) = delete;
    TeamDropMenu& operator=(const TeamDropMenu&) = delete;

    void Updata();
    void Close();
    // Queues an item value of 50/63.
    void AddItem(uint32_t dwItem);
    // 1 roll, 2 pass: sends 50/57 for the current item and moves on.
    void Answer(uint8_t byAnswer);

    DForm* pForm;         // "zuduidiaoluo"
    uint32_t dwShowTick;  // 0 = no item shown
    uint32_t dwCurItem;
    xnList* pListItem;  // uint32 item values, arrival order
    bool bDropLogged;   // an offer past the bound was logged; again once there is room
};
