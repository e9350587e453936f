#pragma once
#include <cstddef>
#include <cstdint>

#include "net/PacketWriter.h"

// Login globals: set on the login road, read elsewhere. Texts are zero-terminated GBK owned
// here (null until set); the password and the back key are never logged.
extern char* g_szLoginAcc;
extern char* g_szLoginPswd;
extern char* g_szBackKey;          // back key of the platform account; null until a registration reply
extern char* g_szZoneName;         // display name of the chosen line; "" at start, never null
extern int32_t g_nServerID;        // chosen line index (area * 100 + line)
extern int32_t g_nClientAreaLock;  // area filter of the line chooser; -1 until the first login reply
extern uint8_t g_bySvrLockClient;  // render-option byte: units digit = synchronous sheets, tens digit = smooth tiles
// Replaces both with new copies (the old password bytes are wiped before they are freed).
void SetLoginAccount(const char* account, const char* password);
// Replaces the back key (wiped like the password) and the zone name.
void SetLoginBackKey(const char* backKey);
void SetLoginZoneName(const char* zoneName);


// Layouts of the account group (group 1): the requests the login road sends and the replies
// the login scene reads. The test server builds its replies and reads the requests with
// these same constants.
class AccountPacket {
public:
    static constexpr uint8_t kGroup = 1;
    enum Cmd : uint8_t {
        CMD_GREETING = 0,          // server: gateway greeting with the line list
        CMD_GAME_LOGIN = 1,        // client: login to a game line
        CMD_LOGIN_RESULT = 2,      // server: account result
        CMD_ROLE_LIST = 4,         // server
        CMD_ENTER_GAME = 5,        // client: enter with a role
        CMD_ENTERED = 6,           // server: the chosen role is in the game
        CMD_CREATE_ROLE = 7,       // client
        CMD_KICK_ELSEWHERE = 14,
        CMD_REGISTER_RESULT = 16,  // server: registration, quick registration or token result
        CMD_KICK_ACCOUNT = 20,
        CMD_FIRST_START = 22,      // client: first start of an installation
        CMD_LONG_TOKEN_LOGIN = 23, // client: platform token of 76 bytes or more
        CMD_NOTICE = 25,           // server
        CMD_KICK_MOVED = 26,
        CMD_LINE_STATES = 27,      // server
        CMD_COUNTRY_PRESET = 28,   // server
        CMD_DELETE_ROLE = 29,      // client
        CMD_ROLE_DELETED = 30,     // server
        CMD_COUNTRY_SUGGEST = 31,  // server
        CMD_ACCOUNT = 32,          // client: login, quick registration, registration
        CMD_TOKEN_LOGIN = 33,      // client: platform token of at most 75 bytes
    };
    // Modes of the account request.
    enum AccountMode : uint8_t { MODE_LOGIN = 0, MODE_QUICK_REGISTER = 1, MODE_REGISTER = 2 };

    // Request payload sizes.
    static constexpr uint16_t kAccountSize = 144;
    static constexpr uint16_t kTokenLoginSize = 207;
    static constexpr uint16_t kLongTokenLoginSize = 382;
    static constexpr uint16_t kFirstStartSize = 4;
    static constexpr uint16_t kGameLoginSize = 171;
    static constexpr uint16_t kCreateRoleSize = 33;
    static constexpr uint16_t kEnterGameSize = 8;
    static constexpr uint16_t kDeleteRoleSize = 8;
    // Tokens up to this length go in command 33, longer ones in command 23.
    static constexpr size_t kShortTokenMax = 75;

    // Field widths shared by requests and replies.
    static constexpr size_t kAccountWidth = 20;
    static constexpr size_t kPasswordWidth = 16;
    static constexpr size_t kDeviceWidth = 32;
    static constexpr size_t kDeviceCopy = 30;
    static constexpr size_t kIdfaWidth = 50;
    static constexpr size_t kLoginIdWidth = 20;
    static constexpr size_t kTokenWidth = 80;
    static constexpr size_t kLongTokenWidth = 255;
    static constexpr size_t kRoleNameWidth = 16;
    static constexpr size_t kInviteWidth = 10;
    // Create-role payload: name char[16] at 4, sex at 20, country at 21, job at 22, invite
    // code char[10] at 23.
    static constexpr size_t kCreateName = 4, kCreateNameWidth = kRoleNameWidth, kCreateSex = 20,
                            kCreateCountry = 21, kCreateJob = 22, kCreateInvite = 23,
                            kCreateInviteWidth = kInviteWidth;

    // Reply 0, the greeting: line byte, required version, record count, 24-byte records of
    // host char[20], port u16, line index u16 from byte 8.
    static constexpr size_t kGreetLineByte = 4;
    static constexpr size_t kGreetVersion = 5;
    static constexpr size_t kGreetCount = 7;
    static constexpr size_t kGreetRecords = 8;
    static constexpr size_t kLineRecordSize = 24;
    static constexpr size_t kLineHostWidth = 20;
    static constexpr size_t kLineRecordPort = 20;
    static constexpr size_t kLineRecordIndex = 22;
    static constexpr uint16_t kGreetMinWithLines = 32;  // shorter greetings carry no records
    static constexpr uint16_t kClientVersion = 4;       // a higher required version refuses the client
    // Reply 2, the account result.
    static constexpr size_t kResultCode = 0;
    static constexpr size_t kResultStage = 1;
    static constexpr size_t kResultRender = 6;
    static constexpr size_t kResultAreaLock = 7;
    static constexpr uint16_t kLoginResultSize = 8;
    // Reply 4: the role list (ACCOUNT_SIMPLEINFOS_Data of the role choice).
    // Reply 16: code, account char[32] at 5, password char[16] at 37, back key from 53 to the end.
    static constexpr size_t kRegAccount = 5;
    static constexpr size_t kRegAccountWidth = 32;
    static constexpr size_t kRegPassword = 37;
    static constexpr size_t kRegBackKey = 53;
    // Reply 25: server number u16, then the notice text to the end (lines split at '|').
    static constexpr size_t kNoticeServer = 0;
    static constexpr size_t kNoticeText = 2;
    // Reply 27: count u16, then count u32 values (bits 16..31 line index, bits 0..3 state).
    static constexpr size_t kLineStateCount = 0;
    static constexpr size_t kLineStateValues = 2;
    // Reply 28: country at 4. Reply 30: role id at 0. Reply 31: country at 0.
    static constexpr size_t kPresetCountry = 4;

    // Result codes of replies 2 and 16.
    enum Result : uint8_t {
        RESULT_OK = 0,
        RESULT_NO_ACCOUNT = 1,
        RESULT_WRONG_PASSWORD = 2,
        RESULT_ACCOUNT_TAKEN = 3,
        RESULT_SERVER_FULL = 4,
        RESULT_NO_INVITE = 5,
        RESULT_BANNED = 6,
        RESULT_MAINTENANCE = 7,
    };
    // GBK text of a result code's OK box, or null when the code shows none (0, unknown
    // codes, and 7 in reply 2).
    static const char* ResultText(uint8_t code, bool registerReply);

    // 32: account char[20] at 0, password char[16] at 20, mode at 36, 0 at 37, device id
    // char[32] at 38 (at most 30 bytes), OS version u32 at 70, advertising id char[50] at 74
    // (up to 50 bytes).
    static PacketWriter Account(const char* account, const char* password, uint8_t mode, const char* deviceId,
                                uint32_t osVersion, const char* idfa);
    // 33 for a token of at most 75 bytes: platform id u8 at 0, login id as decimal text
    // char[20] at 1, token char[80] at 21, device id at 101, OS version at 133, advertising id
    // char[50] at 137. 23 for a longer token: token char[255] at 21 (up to 255 bytes), device
    // id at 276, OS version at 308, advertising id at 312.
    static PacketWriter TokenLogin(uint8_t platformId, int32_t loginId, const char* token, const char* deviceId,
                                   uint32_t osVersion, const char* idfa);
    // 22: the platform id u32.
    static PacketWriter FirstStart(uint32_t platformId);
    // 1: account char[20] at 0, password char[16] at 20, `mode` at 36 (1 from the login
    // scene, 0 from the reconnect model), 1 at 37, device id char[32] at 38 (at most 30
    // bytes), platform id at 70; the push token at 71 stays zero.
    static PacketWriter GameLogin(const char* account, const char* password, uint8_t mode,
                                  const char* deviceId, uint8_t platformId);
    // 7: four zero bytes, name char[16] at 4, sex at 20, country at 21, job at 22, invite code
    // char[10] at 23.
    static PacketWriter CreateRole(const char* name, uint8_t sex, uint8_t country, uint8_t job, const char* invite);
    // 5: four zero bytes, then the role id.
    static PacketWriter EnterGame(uint32_t roleId);
    // 29: four zero bytes, then the role id.
    static PacketWriter DeleteRole(uint32_t roleId);
};
