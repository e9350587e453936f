/*
 * Holds the login globals and builds the client's requests of the account group. The setters free
 * the previous text and store a fresh copy, so a pointer read from a global earlier must not be
 * used after its setter ran. Each builder makes a PacketWriter with the command's fixed payload
 * size, puts the fields at fixed byte offsets and returns it for the caller to send. ResultText
 * turns the result codes of the replies into the text for the player.
 */
#include "login/AccountPacket.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>


char* g_szLoginAcc = nullptr;
char* g_szLoginPswd = nullptr;
char* g_szBackKey = nullptr;
// On the heap from the start, because ReplaceText hands the old text to free, which must not get a
// string literal.
char* g_szZoneName = strdup("");  // "" until a game line is chosen
int32_t g_nServerID = 0;
int32_t g_nClientAreaLock = -1;
uint8_t g_bySvrLockClient = 0;

// The old text is freed before the new one is copied, so `text` must not point into the global
// being replaced. A null `text` leaves the global null.
static void ReplaceText(char*& target, const char* text, bool wipe) {
    if (target) {
        if (wipe) {
            // Volatile keeps the compiler from dropping these stores as useless writes to memory
            // that is about to be freed.
            volatile char* p = target;
            while (*p) *p++ = 0;
        }
        std::free(target);
    }
    target = text ? strdup(text) : nullptr;
}

void SetLoginAccount(const char* account, const char* password) {
    ReplaceText(g_szLoginAcc, account, false);
    ReplaceText(g_szLoginPswd, password, true);
}

void SetLoginBackKey(const char* backKey) { ReplaceText(g_szBackKey, backKey, true); }

// Null becomes "", which keeps this global non-null for its readers.
void SetLoginZoneName(const char* zoneName) { ReplaceText(g_szZoneName, zoneName ? zoneName : "", false); }

// The results are string literals: the caller must neither free nor change them.
const char* AccountPacket::ResultText(uint8_t code, bool registerReply) {
    switch (code) {
    case RESULT_NO_ACCOUNT:
        return "\xd5\xcb\xba\xc5\xb2\xbb\xb4\xe6\xd4\xda\xa3\xac\xc7\xeb\xd6\xd8\xd0\xc2\xb5\xc7\xc2\xbc\xbb\xf2\xd7\xa2"  // 账号不存在，请重新登录或注
               "\xb2\xe1\xd0\xc2\xd5\xcb\xba\xc5";  // 账号不存在，请重新登录或注册新账号
    case RESULT_WRONG_PASSWORD:
        return "\xd5\xcb\xba\xc5\xbb\xf2\xc3\xdc\xc2\xeb\xb4\xed\xce\xf3\xa3\xac\xc7\xeb\xd6\xd8\xd0\xc2\xca\xe4\xc8\xeb";  // 账号或密码错误，请重新输入
    case RESULT_ACCOUNT_TAKEN:
        return "\xb8\xc3\xd5\xcb\xba\xc5\xd2\xd1\xb1\xbb\xca\xb9\xd3\xc3\xa3\xac\xc7\xeb\xd1\xa1\xd4\xf1\xc6\xe4\xcb\xfc"  // 该账号已被使用，请选择其它
               "\xd5\xcb\xba\xc5\xd7\xa2\xb2\xe1";  // 该账号已被使用，请选择其它账号注册
    case RESULT_SERVER_FULL:
        return "\xb7\xfe\xce\xf1\xc6\xf7\xb1\xac\xc2\xfa, \xc7\xeb\xd1\xa1\xd4\xf1\xc6\xe4\xcb\xfb\xb7\xfe\xce\xf1\xc6\xf7"  // 服务器爆满, 请选择其他服务器
               "\xbb\xf2\xc9\xd4\xba\xf3\xd6\xd8\xca\xd4";  // 服务器爆满, 请选择其他服务器或稍后重试
    case RESULT_NO_INVITE:
        return "\xd1\xfb\xc7\xeb\xc2\xeb\xb2\xbb\xb4\xe6\xd4\xda";  // 邀请码不存在
    case RESULT_BANNED:
        // No split of the literal is needed before GM: G is not a hex digit, so it ends the last
        // escape.
        return "\xb8\xc3\xd5\xcb\xba\xc5\xd2\xd1\xbe\xad\xb1\xbb\xbd\xfb\xd3\xc3,\xc7\xeb\xc1\xaa\xcf\xb5GM";  // 该账号已经被禁用,请联系GM
    case RESULT_MAINTENANCE:
        return registerReply ? "\xb7\xfe\xce\xf1\xc6\xf7\xc1\xd9\xca\xb1\xce\xac\xbb\xa4,\xc7\xeb\xc1\xaa\xcf\xb5GM"  // 服务器临时维护,请联系GM
                             : nullptr;
    default:
        return nullptr;
    }
}

PacketWriter AccountPacket::Account(const char* account, const char* password, uint8_t mode, const char* deviceId,
                                    uint32_t osVersion, const char* idfa) {
    // The fields written here end at byte 123 (74 + 50); the last 20 bytes of the 144 get no
    // value.
    PacketWriter writer(kGroup, CMD_ACCOUNT, kAccountSize);
    writer.PutText(0, kAccountWidth, account);
    writer.PutText(20, kPasswordWidth, password);
    writer.PutU8(36, mode);
    // This byte is 0 here and 1 in GameLogin, whose first 70 bytes otherwise have the same layout.
    writer.PutU8(37, 0);
    writer.PutText(38, kDeviceWidth, deviceId, kDeviceCopy);
    writer.PutU32(70, osVersion);
    writer.PutText(74, kIdfaWidth, idfa, kIdfaWidth);
    return writer;
}

PacketWriter AccountPacket::TokenLogin(uint8_t platformId, int32_t loginId, const char* token, const char* deviceId,
                                       uint32_t osVersion, const char* idfa) {
    char id[kLoginIdWidth];
    // The longest value, -2147483648, takes 11 characters and the terminator, so it fits the 20
    // bytes.
    std::snprintf(id, sizeof id, "%d", int(loginId));
    // A null token counts as short. 75 bytes still go in the 207-byte command 33, while 76 bytes
    // switch to the 382-byte command 23.
    const bool isLong = token && std::strlen(token) > kShortTokenMax;
    PacketWriter writer(kGroup, isLong ? CMD_LONG_TOKEN_LOGIN : CMD_TOKEN_LOGIN,
                        isLong ? kLongTokenLoginSize : kTokenLoginSize);
    writer.PutU8(0, platformId);
    writer.PutText(1, kLoginIdWidth, id);
    if (isLong) {
        // The limit equals the field width, so a token of 255 bytes fills 21 to 275 up to the
        // device id, with no terminator between them.
        writer.PutText(21, kLongTokenWidth, token, kLongTokenWidth);
        writer.PutText(276, kDeviceWidth, deviceId, kDeviceCopy);
        writer.PutU32(308, osVersion);
        writer.PutText(312, kIdfaWidth, idfa);
    } else {
        writer.PutText(21, kTokenWidth, token);
        writer.PutText(101, kDeviceWidth, deviceId, kDeviceCopy);
        writer.PutU32(133, osVersion);
        writer.PutText(137, kIdfaWidth, idfa);
    }
    return writer;
}

PacketWriter AccountPacket::FirstStart(uint32_t platformId) {
    PacketWriter writer(kGroup, CMD_FIRST_START, kFirstStartSize);
    // The platform id takes four bytes here but a single byte in TokenLogin and GameLogin.
    writer.PutU32(0, platformId);
    return writer;
}

PacketWriter AccountPacket::GameLogin(const char* account, const char* password, uint8_t mode,
                                      const char* deviceId, uint8_t platformId) {
    PacketWriter writer(kGroup, CMD_GAME_LOGIN, kGameLoginSize);
    writer.PutText(0, kAccountWidth, account);
    writer.PutText(20, kPasswordWidth, password);
    writer.PutU8(36, mode);
    writer.PutU8(37, 1);
    writer.PutText(38, kDeviceWidth, deviceId, kDeviceCopy);
    writer.PutU8(70, platformId);
    return writer;
}

PacketWriter AccountPacket::CreateRole(const char* name, uint8_t sex, uint8_t country, uint8_t job,
                                       const char* invite) {
    // The fields sit back to back from byte 4: name 4 to 19, three single bytes, invite code 23 to
    // 32, which ends exactly at the size of 33.
    PacketWriter writer(kGroup, CMD_CREATE_ROLE, kCreateRoleSize);
    writer.PutText(kCreateName, kCreateNameWidth, name);
    writer.PutU8(kCreateSex, sex);
    writer.PutU8(kCreateCountry, country);
    writer.PutU8(kCreateJob, job);
    writer.PutText(kCreateInvite, kCreateInviteWidth, invite);
    return writer;
}

PacketWriter AccountPacket::EnterGame(uint32_t roleId) {
    PacketWriter writer(kGroup, CMD_ENTER_GAME, kEnterGameSize);
    // The id fills bytes 4 to 7, the second half of the 8-byte payload; DeleteRole uses the same
    // layout under another command.
    writer.PutU32(4, roleId);
    return writer;
}

PacketWriter AccountPacket::DeleteRole(uint32_t roleId) {
    PacketWriter writer(kGroup, CMD_DELETE_ROLE, kDeleteRoleSize);
    writer.PutU32(4, roleId);
    return writer;
}
