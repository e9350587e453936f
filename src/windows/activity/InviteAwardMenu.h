#pragma once
#include <cstdint>

#include "ui/TabMenuCtrl.h"

// Invitation gifts "jiangli6", fifth tab of the award tab group, from level 30.
class InviteAwardMenu final : public TabMenuObj {
public:
    static constexpr int kOpenLevel = 30;

    InviteAwardMenu();
    InviteAwardMenu(const InviteAwardMenu&) = delete;
    InviteAwardMenu& operator=(const InviteAwardMenu&) = delete;

    bool CheckCanOpen() override;
    // The invitation record of 50/103: the player's code, how many he invited, the gifts taken.
    void SetInvInfo(char* szCode, int nInvited, int nClaimed);

    char szCode[32];  // GBK
    int32_t nInvited;
    int32_t nClaimed;
};
