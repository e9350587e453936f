#pragma once
#include <cstdint>

#include <array>

class DForm;
class DComponent;
class ItemObj;
struct xnList;

// The quick-equip bubble "tip" and the notice bar "tips". The bubble offers a newly gained
// piece that beats what is worn, the bar keeps up to four such candidates and the notice
// icons of pending events (guild, duel, mentoring, team, marriage, stamina gift, friend
// requests, mentoring gift, activity, fishing), each opening what handles its event.
class FastEquipMenu {
public:
    static constexpr int kCandidates = 4;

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
    // Closes the notice bar when none of its notice icons shows; candidates do not count.
    void CheckListFormClose();
    // A guild notice arrived: the guild icon.
    void NewHomeTips();
    // A piece of equipment arrived: queued and offered when it beats the worn one.
    void GetEquip(ItemObj* pItem);
    // Shows the bubble for an item.
    void OpenTipEquip(ItemObj* pItem);
    // Redraws the candidate icons and opens or closes the bar.
    void ResetTipsEquip();
    // The bubble's next offer after one was equipped or dismissed.
    void OfferNext();
    // Shows "hd" once for the activity at the head of the started queue, when the level fits.
    void UpdateActivityIcon();
    void CheckMentoringTip();
    void CheckFriendTip();
    void Update();

    // The queued item indexes, oldest first.
    int Candidate(int i) const;
    int CandidateCount() const;
    void DropCandidate(int nIndex);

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
};

// Answer of the activity question: 1 joins (203/11); either way the next activity may show.
void fun_cbJoinActivity(void* pParam, int nAnswer);
// Answer of the stamina gift question: the friends page.
void cb_GoGetGiftPow(void* pParam, int nAnswer);
