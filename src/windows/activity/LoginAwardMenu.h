#pragma once
#include <cstdint>

#include "ui/TabMenuCtrl.h"

// Login-day gifts "jiangli7", sixth tab of the award tab group.
class LoginAwardMenu final : public TabMenuObj {
public:
    LoginAwardMenu();
    LoginAwardMenu(const LoginAwardMenu&) = delete;
    LoginAwardMenu& operator=(const LoginAwardMenu&) = delete;

    void Open(int nEffect) override;
    void Update();

    uint8_t byDirty;  // set by Open and the centers, consumed by Update
};
