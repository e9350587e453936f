#pragma once

// The platform-login state the frame loop polls, and the platform operations that login,
// settings, recharge and patch code call; each forwards to JniUtil. One instance, g_pTPObj.
class IosThirdPlat {
public:
    IosThirdPlat() = default;
    virtual ~IosThirdPlat() = default;

    // Once per frame: login step (a 3 is not taken back to 2), login id, the token while the
    // step is 2, the update lock unless the patch scene holds it (99), then the host's turn.
    void TP_Update();
    bool TP_Login();
    // Virtual, as the payment: a stand-in host can answer and record them.
    virtual int TP_GetPlat();
    const char* TP_GetDevID();
    const char* TP_GetMacAddress();
    const char* TP_GetIDFA();
    int TP_GetSystemVersion();
    virtual void TP_OPenCenter();
    // Only the code reaches the host.
    virtual void TP_OtherEvent(int nCode, const char* szText);
    virtual void TP_RqPay(int nPrice, int nServerID, const char* szAccount, const char* szOrder);

    static constexpr int kUpdateLockHeld = 99;

    int nLoginStep = 0;
    int nLoginID = 0;
    const char* szLoginToken = nullptr;
    int nPayState = 0;
    const char* szPayReceipt = nullptr;
    int nUpdateLock = 0;
};

extern IosThirdPlat* g_pTPObj;

// Patch services of the host.
void gfun_TPResetVersionFile();
char* gfun_TPOpenVersionUrl(const char* szUrl, char* szBuf, int nSize);
bool gfun_TPDownZipFile(const char* szUrl, const char* szFile);
// The host's answer: 1 when the archive was unpacked, anything else a failure.
int gfun_TPUnZipFile(const char* szFile);
