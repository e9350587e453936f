#pragma once

#include "ui/TabMenuCtrl.h"

struct xnList;

// Login-day gifts "jiangli7", sixth tab of the award tab group: one row per login-day gift
// (at most thirty, the login-day center's claimed marks) with up to two prizes. Past 1000
// login days the second series of the gift table is shown.
class LoginAwardMenu final : public TabMenuObj {
public:
    static constexpr int kRows = 30;
    static constexpr int kPrizes = 2;
    static constexpr int kRowSpace = 10;

    LoginAwardMenu();
    LoginAwardMenu(const LoginAwardMenu&) = delete;
    LoginAwardMenu& operator=(const LoginAwardMenu&) = delete;

    // Opens the form, fills the rows of the series in use and scrolls to the claimable day.
    void Open(int nEffect) override;
    // Every frame while open: each row's claim button.
    void Update();
    // The gift list of the player's series and the day count compared with its rows.
    static xnList* Series(int* pDays);
    // Whether the rows show the series in use: a login-day count the server sends while the
    // window is open may cross into the other series, whose gifts the rows' indexes name.
    bool ShowsSeries() const;

private:
    void _fill();

    bool m_bSecondShown = false;  // the series the rows were filled from
};
