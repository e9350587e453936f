#pragma once
#include <cstdint>
#include <vector>

#include "windows/social/SuitFriend.h"

class DForm;

// Friend search "haoyou2": add by name or id, and the six recommended players.
class AddFriendMenu {
public:
    static constexpr int kMaxSuits = 6;

    AddFriendMenu();
    AddFriendMenu(const AddFriendMenu&) = delete;
    AddFriendMenu& operator=(const AddFriendMenu&) = delete;

    // Clears the name, asks for recommendations (52/28) and opens with effect 1.
    void Open();
    void ClearList();
    // Replaces the recommendations (records with a player id only, at most six).
    void SetList(const SuitFriend* pRecords, int nCount);
    void Update();

    DForm* pForm;  // "haoyou2"
    std::vector<SuitFriend> vSuits;
    int32_t nSelect;
    uint8_t byDirty;
};
