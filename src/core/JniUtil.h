#pragma once
#include <string>

// Calls of the host activity's static methods, one member per method. No state: callers make
// one on the stack per call. A method the host lacks makes its call a no-op that returns 0,
// false, or the previous text of its buffer. Texts handed out live in one 256-byte buffer per
// kind and stay valid until the next call of the same kind (frame thread only).
class JniUtil {
public:
    static constexpr const char* kHostClass = "com/tarnvale/duskmere/qv/Duskmere";
    static constexpr int kTextSize = 256;

    JniUtil() = default;
    virtual ~JniUtil() = default;

    int getUnZipCnt();
    int getLoginStep();
    int getLoginID();
    int getLockInUpdate();
    int getTPlatID();
    int getSystemVersion();
    const char* getAndDevId();
    const char* getAndIDFA();
    const char* getLoginToken();
    const char* getAndSDpath();
    const char* getMacAddress();
    // The application key of the host's secure store as 64 hex digits ("" when the host has
    // none). Returned by value, never kept in a shared buffer: the caller wipes it.
    std::string getAppKey();
    void initResToSDCard();
    int goLogin();
    // Role name and extra text are GBK; the host gets them as UTF-8.
    void TPSubmitUser(int nPlayerID, int nServerID, int nLv, const char* szName, const char* szExtra);
    // The host's payment: 0 none, 1 pending, 2 done (with a receipt), 9 failed; a finished
    // payment is reported once.
    int getPayState();
    const char* getPayReceipt();
    void goPay(int nPrice, int nServerID, const char* szAccount, const char* szOrder);
    void goTpCenter();
    void Update();
    void OtherEvent(int nCode);
    // The text at the address, cut to nSize - 1 bytes, into szBuf; returns szBuf.
    char* TPOpenVersionUrl(const char* szUrl, char* szBuf, int nSize);
    int TPDownZipFile(const char* szUrl, const char* szFile);
    int TPUnZipFile(const char* szFile);
};
