/*
 * Calls the host's Java static methods by name and type signature. Members without arguments go
 * through callInt, callVoid or callText, while those with arguments build their own
 * JniStaticMethod, test it and then call. Most texts returned by the host end up in static
 * buffers, which is why callers get plain pointers they need not free.
 */
#include "core/JniUtil.h"

#include <cstring>
#include <string>

#include "core/TextConvert.h"
#include "engine/jni/JniHelper.h"

namespace {

using engine::JniStaticMethod;

int callInt(const char* name) {
    // The signature must match the Java declaration exactly, or the lookup finds nothing. A
    // missing method and a failed call both end as 0, which the caller cannot tell from a real 0.
    JniStaticMethod m(JniUtil::kHostClass, name, "()I");
    return m ? m.callInt().value_or(0) : 0;
}

void callVoid(const char* name) {
    JniStaticMethod m(JniUtil::kHostClass, name, "()V");
    if (m) m.callVoid();
}

// Copies at most size - 1 bytes and then terminates: 300 bytes into a 256-byte buffer keep 255.
// The limit counts bytes, not characters. A size of 0 or less leaves the buffer untouched.
void copyText(char* buf, int size, const std::string& text) {
    if (size <= 0) return;
    size_t n = text.size() < size_t(size - 1) ? text.size() : size_t(size - 1);
    std::memcpy(buf, text.data(), n);
    buf[n] = '\0';
}

// Fetches a text into its buffer; the buffer keeps its old text when the call fails.
const char* callText(const char* name, char* buf) {
    // The buffer must hold kTextSize bytes, since that size is assumed in the copy below.
    JniStaticMethod m(JniUtil::kHostClass, name, "()Ljava/lang/String;");
    if (m) {
        auto text = m.callString();
        if (text) copyText(buf, JniUtil::kTextSize, *text);
    }
    return buf;
}

// Static storage starts zeroed, so a text never fetched reads as "". With a buffer per kind,
// fetching the token leaves a device id pointer handed out earlier intact.
char s_szDevId[JniUtil::kTextSize];
char s_szIDFA[JniUtil::kTextSize];
char s_szToken[JniUtil::kTextSize];
char s_szReceipt[JniUtil::kTextSize];
char s_szSDPath[JniUtil::kTextSize];
char s_szMac[JniUtil::kTextSize];

// Copies the converted text into its own string, so a later conversion cannot change it. Null
// input and a failed conversion both give an empty string.
std::string gbkToUtf8(const char* gbk) {
    if (!gbk) return std::string();
    const char* utf8 = IConvConvert_GBKToUTF8(gbk);
    return utf8 ? std::string(utf8) : std::string();
}

} // namespace

int JniUtil::getUnZipCnt() { return callInt("getUnZipCnt"); }
int JniUtil::getLoginStep() { return callInt("getLoginStep"); }
int JniUtil::getLoginID() { return callInt("getLoginID"); }
int JniUtil::getLockInUpdate() { return callInt("getLockInUpdate"); }
// The Java name differs from the member's here and in getAndSDpath; the string is what the lookup
// uses.
int JniUtil::getTPlatID() { return callInt("getTPID"); }
int JniUtil::getSystemVersion() { return callInt("getSystemVersion"); }
int JniUtil::goLogin() { return callInt("goLogin"); }
int JniUtil::getPayState() { return callInt("getPayState"); }

const char* JniUtil::getAndDevId() { return callText("getAndDevId", s_szDevId); }
const char* JniUtil::getAndIDFA() { return callText("getAndIDFA", s_szIDFA); }
const char* JniUtil::getLoginToken() { return callText("getLoginToken", s_szToken); }
const char* JniUtil::getPayReceipt() { return callText("getPayReceipt", s_szReceipt); }
const char* JniUtil::getAndSDpath() { return callText("getSDPath", s_szSDPath); }
const char* JniUtil::getMacAddress() { return callText("getMacAddress", s_szMac); }

std::string JniUtil::getAppKey() {
    JniStaticMethod m(kHostClass, "getAppKey", "()Ljava/lang/String;");
    if (!m) return std::string();
    return m.callString().value_or(std::string());
}

void JniUtil::initResToSDCard() { callVoid("initResToSDCard"); }
void JniUtil::goTpCenter() { callVoid("goTpCenter"); }
void JniUtil::Update() { callVoid("update"); }

void JniUtil::OtherEvent(int nCode) {
    JniStaticMethod m(kHostClass, "OtherEvent", "(I)V");
    if (m) m.callVoid(nCode);
}

void JniUtil::TPSubmitUser(int nPlayerID, int nServerID, int nLv, const char* szName, const char* szExtra) {
    // Three ints, then two strings: the arguments of callVoid must keep this order.
    JniStaticMethod m(kHostClass, "TPSubmitUser", "(IIILjava/lang/String;Ljava/lang/String;)V");
    if (!m) return;
    // Both conversions share one buffer: copy the first before the second.
    const std::string name = gbkToUtf8(szName);
    const std::string extra = gbkToUtf8(szExtra);
    m.callVoid(nPlayerID, nServerID, nLv, name, extra);
}

void JniUtil::goPay(int nPrice, int nServerID, const char* szAccount, const char* szOrder) {
    JniStaticMethod m(kHostClass, "goPay", "(IILjava/lang/String;Ljava/lang/String;)V");
    // Null texts become empty ones, because building a std::string from null is undefined. These
    // texts go out as they are, without the GBK conversion TPSubmitUser does.
    if (m) m.callVoid(nPrice, nServerID, std::string(szAccount ? szAccount : ""), std::string(szOrder ? szOrder : ""));
}

char* JniUtil::TPOpenVersionUrl(const char* szUrl, char* szBuf, int nSize) {
    if (!szBuf || nSize <= 0) return szBuf;
    JniStaticMethod m(kHostClass, "TPOpenVersionUrl", "(Ljava/lang/String;)Ljava/lang/String;");
    // Without the host method the buffer keeps its old content; a call that fails empties it
    // instead.
    if (!m) return szBuf;
    auto text = m.callString(std::string(szUrl ? szUrl : ""));
    copyText(szBuf, nSize, text.value_or(std::string()));
    return szBuf;
}

int JniUtil::TPDownZipFile(const char* szUrl, const char* szFile) {
    JniStaticMethod m(kHostClass, "TPDownZipFile", "(Ljava/lang/String;Ljava/lang/String;)I");
    if (!m) return 0;
    return m.callInt(std::string(szUrl ? szUrl : ""), std::string(szFile ? szFile : "")).value_or(0);
}

int JniUtil::TPUnZipFile(const char* szFile) {
    JniStaticMethod m(kHostClass, "TPUnZipFile", "(Ljava/lang/String;)I");
    if (!m) return 0;
    // A missing method or failed call gives 0, which HttpVersionManager::StartUnZip treats as a
    // failure since it accepts only 1.
    return m.callInt(std::string(szFile ? szFile : "")).value_or(0);
}
