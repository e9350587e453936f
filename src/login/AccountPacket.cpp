#include "login/AccountPacket.h"

#include <cstdlib>
#include <cstring>

char* g_szLoginAcc = nullptr;
char* g_szLoginPswd = nullptr;

static void ReplaceText(char*& target, const char* text, bool wipe) {
    if (target) {
        if (wipe) {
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

PacketWriter AccountPacket::GameLogin(const char* account, const char* password, uint8_t mode,
                                      const char* deviceId, uint8_t platformId) {
    PacketWriter writer(kGroup, CMD_GAME_LOGIN, kGameLoginSize);
    writer.PutText(0, 20, account);
    writer.PutText(20, 16, password);
    writer.PutU8(36, mode);
    writer.PutU8(37, 1);
    writer.PutText(38, 32, deviceId, 30);
    writer.PutU8(70, platformId);
    return writer;
}

PacketWriter AccountPacket::EnterGame(uint32_t roleId) {
    PacketWriter writer(kGroup, CMD_ENTER_GAME, kEnterGameSize);
    writer.PutU32(4, roleId);
    return writer;
}

PacketWriter AccountPacket::CreateRole(const char* name, uint8_t sex, uint8_t country, uint8_t job,
                                       const char* invite) {
    PacketWriter writer(kGroup, CMD_CREATE_ROLE, kCreateRoleSize);
    writer.PutText(kCreateName, kCreateNameWidth, name);
    writer.PutU8(kCreateSex, sex);
    writer.PutU8(kCreateCountry, country);
    writer.PutU8(kCreateJob, job);
    writer.PutText(kCreateInvite, kCreateInviteWidth, invite);
    return writer;
}

PacketWriter AccountPacket::DeleteRole(uint32_t roleId) {
    PacketWriter writer(kGroup, CMD_DELETE_ROLE, kDeleteRoleSize);
    writer.PutU32(4, roleId);
    return writer;
}
