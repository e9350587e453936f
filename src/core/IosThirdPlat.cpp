/*
 * Stands between the game and the host: TP_Update copies the host's login, lock and payment state
 * into fields once per frame, and the other calls pass straight through a temporary JniUtil.
 */
#include "core/IosThirdPlat.h"

#include "core/JniUtil.h"

IosThirdPlat* g_pTPObj = nullptr;

void IosThirdPlat::TP_Update() {
    JniUtil jni;
    const int step = jni.getLoginStep();
    // Only a reported 2 is held off while the field is 3; another step from the host replaces it.
    if (!(step == 2 && nLoginStep == 3)) nLoginStep = step;  // a token goes to the server once
    nLoginID = jni.getLoginID();
    if (nLoginStep == 2) szLoginToken = jni.getLoginToken();
    if (nUpdateLock != kUpdateLockHeld) nUpdateLock = jni.getLockInUpdate();
    // A payment's news: pending stays until the host reports it done or failed.
    const int pay = jni.getPayState();
    // A 0 from the host leaves the last payment state standing, so a result reported once is still
    // there in later frames.
    if (pay != 0) {
        nPayState = pay;
        if (pay == 2) szPayReceipt = jni.getPayReceipt();
    }
    // The host's turn comes after the reads, so what it changes here is picked up by the next
    // frame's poll.
    jni.Update();
}

bool IosThirdPlat::TP_Login() {
    // Set before the host is asked, and left at 1 even when the call returns false.
    nLoginStep = 1;
    return JniUtil().goLogin() != 0;
}

int IosThirdPlat::TP_GetPlat() { return JniUtil().getTPlatID(); }
const char* IosThirdPlat::TP_GetDevID() { return JniUtil().getAndDevId(); }
const char* IosThirdPlat::TP_GetMacAddress() { return JniUtil().getAndDevId(); }
const char* IosThirdPlat::TP_GetIDFA() { return JniUtil().getAndIDFA(); }
int IosThirdPlat::TP_GetSystemVersion() { return JniUtil().getSystemVersion(); }
void IosThirdPlat::TP_OPenCenter() { JniUtil().goTpCenter(); }
void IosThirdPlat::TP_OtherEvent(int nCode, const char*) { JniUtil().OtherEvent(nCode); }

void IosThirdPlat::TP_RqPay(int nPrice, int nServerID, const char* szAccount, const char* szOrder) {
    JniUtil().goPay(nPrice, nServerID, szAccount, szOrder);
}

void gfun_TPResetVersionFile() {}

char* gfun_TPOpenVersionUrl(const char* szUrl, char* szBuf, int nSize) {
    return JniUtil().TPOpenVersionUrl(szUrl, szBuf, nSize);
}

bool gfun_TPDownZipFile(const char* szUrl, const char* szFile) { return JniUtil().TPDownZipFile(szUrl, szFile) != 0; }

int gfun_TPUnZipFile(const char* szFile) { return JniUtil().TPUnZipFile(szFile); }
