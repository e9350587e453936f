#pragma once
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
        CMD_KICK_ELSEWHERE = 14,
        CMD_KICK_ACCOUNT = 20,
        CMD_KICK_MOVED = 26,
    };
    static constexpr uint16_t kGameLoginSize = 171;
    static constexpr uint16_t kEnterGameSize = 8;

    // Game-line login: account char[20] at 0, password char[16] at 20, `mode` at 36 (1 from
    // the login scene, 0 from the reconnect model), 1 at 37, device id char[32] at 38 (at
    // most 30 bytes), platform id at 70; the rest zero.
    static PacketWriter GameLogin(const char* account, const char* password, uint8_t mode,
                                  const char* deviceId, uint8_t platformId);
    // Enter the game: four zero bytes, then the role id.
    static PacketWriter EnterGame(uint32_t roleId);
};
