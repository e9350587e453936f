#pragma once
#include <cstdint>

#include <array>

class DForm;
class DComponent;
class ItemObj;
struct xnList;

// The quick-equip bubble "tip" and the notice bar "tips" with its icons (duel, team,
// marriage, stamina gift, friend and mentoring requests, mentoring gift, activity, fishing).
class FastEquipMenu {
public:
    FastEquipMenu();
    ~FastEquipMenu();
    FastEquipMenu(const FastEquipMenu&) = delete;
    FastEquipMenu& operator=(const FastEquipMenu&) = delete;

    // The notice icons in bar order.
    std::array<DComponent*, 10> Icons() const;
    // Opens the notice bar and shows one of its icons.
    void ShowIcon(DComponent* pIcon);
    // Hides an icon again: its pulse restarts and the bar closes when it was the last one.
    void HideIcon(DComponent* pIcon);
    // Shows the icon while its request waits and hides it once the request is gone.
    void FollowIcon(DComponent* pIcon, bool bWaiting);
    // Closes the notice bar when none of its icons shows any more.
    void CheckListFormClose();
    // A guild notice arrived: the guild icon.
    void NewHomeTips();
    // A piece of equipment arrived that may be offered in the bubble.
    void GetEquip(ItemObj* pItem);
    // Shows "hd" once for the activity at the head of the started queue, when the level fits.
    void UpdateActivityIcon();
    void Update();

    xnList* pListItems;       // offered item indexes, oldest first, at most 4
    int32_t nShowItem;        // item index in the bubble
    DForm* pForm;             // "tip", the bubble
    DForm* pFormTips;         // "tips", the notice bar
    DComponent* pHome;        // "tip5"
    DComponent* pDuel;        // "tip7"
    DComponent* pMentorAsk;   // "tip6"
    DComponent* pTeam;        // "dui"
    DComponent* pMarry;       // "fq"
    DComponent* pStamina;     // "add"
    DComponent* pFriendAsk;   // "haoyou"
    DComponent* pMentorGift;  // "shitu"
    DComponent* pActivity;    // "hd"
    DComponent* pFish;        // "tip8"
    uint8_t byDirty;
};
