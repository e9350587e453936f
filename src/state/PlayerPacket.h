#pragma once
#include <cstddef>
#include <cstdint>

// Layouts of the player group (50) that the server sends, shared by the client's readers and
// the test server's builders. Offsets are payload offsets.
namespace PlayerPacket {

constexpr uint8_t kGroup = 50;

enum Cmd : uint8_t {
    CMD_IDENTITY = 0,       // uin u32, job u8, sex u8, country u8, name char[20]
    CMD_ROLE_ERROR = 4,     // code u8
    CMD_NOTICE_BOX = 6,     // text to the end
    CMD_NOTHING = 10,
    CMD_TIP = 11,           // text to the end
    CMD_STATS = 13,         // 13 x i32
    CMD_ALL_FLAGS = 17,     // n u16, n x {id u16, value i32}
    CMD_ONE_FLAG = 18,      // id u16, value i32
    CMD_ALL_SWITCHES = 19,  // n u16, n bytes
    CMD_ONE_SWITCH = 20,    // index u16, value i32
    CMD_QUEST_FLAGS = 21,   // a u16, b u16, records {id u16, value u8}
    CMD_ONE_QUEST_FLAG = 22,// map u8, id u16, value u8
    CMD_VALUE = 23,         // kind u8, value u32
    CMD_QUEST_INFO = 24,    // quest id u16, counters u16 each
    CMD_QUEST_REMOVED = 25, // quest id u16, completed u8
    CMD_SCREEN_EFFECT = 32, // effect i32
    CMD_ONE_SKILL = 36,     // skill id u16, level u8
    CMD_ALL_SKILLS = 37,    // n u8, n x {skill id u16, level u8}
    CMD_LEGION_NOTE = 42,   // 5 bytes
    CMD_SERVER_TIME = 48,   // server seconds i32
    CMD_QUICK_POTION = 61,  // item id u32
    CMD_ALL_COOLDOWNS = 75, // n u16, n x {id u16, seconds i32}
    CMD_ONE_COOLDOWN = 76,  // id u16, seconds i32
    CMD_ALL_CPLIMITS = 84,  // n u16, n x {id u16, value u8}
    CMD_ONE_CPLIMIT = 85,   // id u32 (low 16 bits), value u8
    CMD_EXP_RATES = 87,     // rate i32, pet rate i32, card seconds i32, pet card seconds i32
    CMD_LIFE_SKILL = 100,   // kind u8, vigor u32
    CMD_LOGIN_DAYS = 113,   // u32
    CMD_COUNTRY_CHANGE = 114,
    CMD_RENAMED = 117,
    CMD_SHUTDOWN = 122,     // seconds u32
    CMD_CONTRIB_CAP = 124,  // u32
    CMD_SCRIPT = 125,       // 4 bytes unread, 5 x i32
};

// Value kinds of CMD_VALUE.
enum ValueKind : uint8_t {
    VAL_RMB = 0,
    VAL_MONEY = 1,
    VAL_LEVEL = 2,
    VAL_EXP = 3,
    VAL_STAMINA = 4,
    VAL_SKILL_POINTS = 5,
    VAL_VIP_LEVEL = 6,
    VAL_VIP_POINTS = 7,
    VAL_PETS_TODAY = 8,
    VAL_HONOR = 9,
    VAL_STAR_LEVEL = 10,
    VAL_BIND_RMB = 11,
};

constexpr size_t kNameWidth = 20;
constexpr size_t kIdentityName = 7;
constexpr size_t kFlagRecord = 6;
constexpr size_t kQuestFlagRecord = 3;
constexpr size_t kSkillRecord = 3;
constexpr size_t kCooldownRecord = 6;
constexpr size_t kCPLimitRecord = 3;
constexpr size_t kScriptValues = 4;
constexpr int kScriptValueCount = 5;

} // namespace PlayerPacket
