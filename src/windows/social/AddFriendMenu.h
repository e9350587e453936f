#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "windows/social/SuitFriend.h"

class CCtrlFrame;
class DForm;

// Friend search "haoyou2": add by name or id, and the six recommended players.
class AddFriendMenu {
public:
    static constexpr int kMaxSuits = 6;
    static constexpr size_t kMaxName = 18;  // bytes of a name or id typed to add

    AddFriendMenu();
    AddFriendMenu(const AddFriendMenu&) = delete;
    AddFriendMenu& operator=(const AddFriendMenu&) = delete;

    // Clears the name, asks for recommendations (52/28) and opens with effect 1.
    void Open();
    void ClearList();
    // Replaces the recommendations (records with a player id only, at most six).
    void SetList(const SuitFriend* pRecords, int nCount);
    // Redraws the list every frame while the form is open.
    void Update();

    DForm* pForm;  // "haoyou2"
    std::vector<SuitFriend> vSuits;
    int32_t nSelect;  // never negative
};

// Name, job, level, country and guild of a recommended or asking player into the row's
// five named components, each centred.
void FillSuitRow(CCtrlFrame* pList, int nRow, const SuitFriend& record, const char* const szNames[5]);
