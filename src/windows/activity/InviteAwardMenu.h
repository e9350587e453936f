#pragma once
#include <cstdint>

#include "ui/TabMenuCtrl.h"

// Invitation gifts "jiangli6", fifth tab of the award tab group, from level 30: the
// player's invitation code, how many joined with it and four gifts for 1, 3, 5 and 10.
class InviteAwardMenu final : public TabMenuObj {
public:
    static constexpr int kOpenLevel = 30;
    static constexpr int kGifts = 4;
    static const int kNeed[kGifts];  // invitees of gifts 1 to 4

    InviteAwardMenu();
    InviteAwardMenu(const InviteAwardMenu&) = delete;
    InviteAwardMenu& operator=(const InviteAwardMenu&) = delete;

    bool CheckCanOpen() override;
    // The gift slots from the invitation prizes and their claim buttons, all waiting.
    void InitMenu();
    // The invitation record of 50/103: the player's code, how many he invited, the highest
    // threshold claimed.
    void SetInvInfo(char* szCode, int nInvited, int nClaimed);

    char szCode[32];  // GBK, the last record's
    int32_t nInvited;
    int32_t nClaimed;
};
