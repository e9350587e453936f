#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "windows/social/SuitFriend.h"

class DForm;

// Pending friend requests "haoyousq"; the notice bar shows their count.
class FRequestMenu {
public:
    static constexpr size_t kMaxRequests = 100;

    FRequestMenu();
    FRequestMenu(const FRequestMenu&) = delete;
    FRequestMenu& operator=(const FRequestMenu&) = delete;

    void Open();
    // Queues a copy: a player already waiting is not queued twice; past 100 the oldest goes.
    void AddRequest(const SuitFriend* pRequest);
    void ClearList();
    int GetCount() const { return int(vRequests.size()); }
    // Redraws the list every frame while the form is open.
    void Update();

    DForm* pForm;                       // "haoyousq"
    std::vector<SuitFriend> vRequests;  // oldest first
    int32_t nSelect;
};
