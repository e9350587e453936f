#pragma once
#include <cstddef>
#include <cstdint>

#include "net/PacketWriter.h"

// Account name and password in use (zero-terminated GBK), null until the login windows set
// them; the reconnect model logs in again with them. Never logged.
extern char* g_szLoginAcc;
extern char* g_szLoginPswd;
// Replaces both with new copies (the old password bytes are wiped before they are freed).
void SetLoginAccount(const char* account, const char* password);

// Requests of the account group that the game-line login and the reconnect model send.
class AccountPacket {
public:
    static constexpr uint8_t kGroup = 1;
    enum Cmd : uint8_t {
        CMD_GREETING = 0,     // server: first packet on every new connection
        CMD_GAME_LOGIN = 1,   // client: login to a game line
        CMD_LOGIN_RESULT = 2, // server: payload byte 0 is the result (0 accepted)
        CMD_ROLE_LIST = 4,    // server
        CMD_ENTER_GAME = 5,   // client: enter with a role
        CMD_ENTERED = 6,      // server: the chosen role is in the game
        CMD_CREATE_ROLE = 7,  // client: create a role
        CMD_KICK_ELSEWHERE = 14,
        CMD_KICK_ACCOUNT = 20,
        CMD_KICK_MOVED = 26,
        CMD_COUNTRY_PRESET = 28,  // server: byte 4 the creation form's country (0 none)
        CMD_DELETE_ROLE = 29,     // client: delete a role
        CMD_ROLE_DELETED = 30,    // server: uint32 id of the deleted role
        CMD_COUNTRY_SUGGEST = 31, // server: byte 0 the country the server proposes
    };
    static constexpr uint16_t kGameLoginSize = 171;
    static constexpr uint16_t kEnterGameSize = 8;
    static constexpr uint16_t kCreateRoleSize = 33;
    static constexpr uint16_t kDeleteRoleSize = 8;
    // Create-role payload: name char[16] at 4, sex at 20, country at 21, job at 22, invite
    // code char[10] at 23.
    static constexpr size_t kCreateName = 4, kCreateNameWidth = 16, kCreateSex = 20,
                            kCreateCountry = 21, kCreateJob = 22, kCreateInvite = 23,
                            kCreateInviteWidth = 10;

    // Game-line login: account char[20] at 0, password char[16] at 20, `mode` at 36 (1 from
    // the login scene, 0 from the reconnect model), 1 at 37, device id char[32] at 38 (at
    // most 30 bytes), platform id at 70; the rest zero.
    static PacketWriter GameLogin(const char* account, const char* password, uint8_t mode,
                                  const char* deviceId, uint8_t platformId);
    // Enter the game: four zero bytes, then the role id.
    static PacketWriter EnterGame(uint32_t roleId);
    // Create a role: four zero bytes, then the fields above.
    static PacketWriter CreateRole(const char* name, uint8_t sex, uint8_t country, uint8_t job,
                                   const char* invite);
    // Delete a role: four zero bytes, then the role id.
    static PacketWriter DeleteRole(uint32_t roleId);
};
