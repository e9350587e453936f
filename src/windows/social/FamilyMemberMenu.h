#pragma once
#include <cstdint>

#include "ui/TabMenuCtrl.h"

struct HomeMember;

// Guild members "juntuan2", second tab of the guild tab group: online members first, the
// officers' appointments, kick and transfer, leaving, and the way to the applicants.
class FamilyMemberMenu final : public TabMenuObj {
public:
    FamilyMemberMenu();
    FamilyMemberMenu(const FamilyMemberMenu&) = delete;
    FamilyMemberMenu& operator=(const FamilyMemberMenu&) = delete;

    void Open(int nEffect) override;
    void Select(int nRow);
    void Update();

    // The member the selected row carries, null when none (or the list moved on).
    HomeMember* GetSelectMember();
    // The member a row shows, looked up by the id the row keeps: null once a list freed it.
    HomeMember* RowMember(int nRow);
    void Leave();
    void Transfer();
    // "renming" 2, "yuanlao" 1, "bm" 0.
    void Appoint(uint8_t byDuty);
    void Kick();
    // The answers to the questions act on the member chosen when they were asked.
    void SendDuty(uint32_t dwUin, uint8_t byDuty);
    void SendLeave(uint32_t dwUin);

    uint8_t byDirty;     // set by Open and the centers, consumed by Update
    int32_t nSelect;     // row index, -1 none
    bool bSelChanged;
    uint32_t dwSeenCnt;  // the guild center's redraw mark last drawn
    uint32_t dwAskUin;   // the member of the pending transfer or kick question

private:
    void _redraw();
    // The selected member after the checks the appointments share; null after a refusal.
    HomeMember* _pickOther();
};
