#pragma once
#include <cstddef>
#include <cstdint>

// Layouts of the map group (101), shared by the client's readers and the test server's
// builders. Offsets are payload offsets; numbers little-endian; texts GBK, zero-terminated
// inside their field.
namespace MapPacket {

constexpr uint8_t kGroup = 101;

enum Cmd : uint8_t {
    CMD_MONSTER_IN = 0,     // MonsterIn
    CMD_PET_IN = 1,         // PetIn
    CMD_PLAYER_IN = 2,      // PlayerIn
    CMD_MONSTER_AI = 3,     // AiCmd
    CMD_PET_AI = 4,
    CMD_PLAYER_AI = 5,
    CMD_LEAVE = 6,          // kind u8, map id u32, id u32
    CMD_ENTER_MAP = 7,      // EnterMap
    CMD_STATES = 9,         // kind u8, id u32, n u8, n x state u16
    CMD_ADD_STATE = 10,     // kind u8, id u32, state u16
    CMD_REMOVE_STATE = 11,
    CMD_HP = 12,            // kind u8, id u32, hp i32
    CMD_HIT = 13,           // Hit
    CMD_MOVE = 16,          // request: x u16, y u16
    CMD_ATTACK = 17,        // request: target kind u8, target id u32, skill u16
    CMD_LOOK = 18,          // kind u8, id u32, hp u32, max hp u32, level u8, speed u16, 3 skins u16
    CMD_JUMP = 19,          // id u32, kind u8, x u16, y u16
    CMD_ACT_SKILLS = 20,    // n u8, n skill records
    CMD_MANA = 21,          // mana u32, max mana u32
    CMD_TITLE = 22,         // text [22], id u32, kind u8
    CMD_SPEED = 23,         // id u32, kind u8, speed u16
    CMD_OWNER = 24,         // kind u8, camp u16, id u32, owner u32
    CMD_WEATHER = 25,       // weather u8
    CMD_FURY = 26,          // fury u16
    CMD_RUSH = 27,          // id u32, kind u8, type u8, x u16, y u16
    CMD_STRIKE = 28,        // skill u16
    CMD_BAN = 29,           // index u8, value u8
    CMD_MAP_LINK = 30,      // request, empty: the map link probe
    CMD_MONSTER_IN2 = 31,   // MonsterIn2
    CMD_HP_MAX = 32,        // kind u8, id u32, max hp u32, hp i32
    CMD_ASK_ATTRS = 33,     // request, empty
    CMD_ATTRS = 34,         // 10 x i32
    CMD_RESET_CD = 35,      // skill u16
    CMD_VIP = 36,           // vip u8, id u32, kind u8
    CMD_HEAL = 37,          // id u32, kind u8, amount i32
    CMD_CAMP = 38,          // kind u8, id u32, camp u16
    CMD_LINE3 = 39,         // text [32], id u32, kind u8
    CMD_PARTNER = 40,       // partner u32, id u32, kind u8
    CMD_FISH = 41,          // request, empty: fishing starts or stops
    CMD_MODE = 42,          // kind u8, id u32, mode u8, owner u32
    CMD_MAP_LINK2 = 80,     // request, empty: second stage of the map link watch
};

// Object kinds; 5 is looked up as a player.
enum Kind : uint8_t { KIND_PLAYER = 1, KIND_PET = 2, KIND_MONSTER = 3, KIND_NPC = 4 };

// Skill record of commands 7 and 20.
namespace SkillRec {
constexpr size_t kSlot = 0, kLevel = 1, kId = 2, kValue = 4, kSize = 8;
}

namespace MonsterIn {
constexpr size_t kId = 0, kType = 4, kHp = 6, kX = 10, kY = 12, kAiCmd = 14, kSpeed = 15, kAiParam = 17,
                 kOwner = 21, kCamp = 25, kMode = 27, kTitle = 31, kTitleWidth = 22, kStateCount = 53,
                 kStates = 54;
}

namespace MonsterIn2 {
constexpr size_t kId = 0, kType = 4, kBody = 6, kWeapon = 8, kHorse = 10, kHp = 12, kMaxHp = 16, kX = 20,
                 kY = 22, kAiCmd = 24, kLevel = 25, kSpeed = 26, kAiParam = 28, kOwner = 32, kCamp = 36,
                 kStateCount = 38, kStates = 39;
}

namespace PetIn {
constexpr size_t kId = 0, kName = 4, kNameWidth = 16, kBody = 20, kX = 22, kY = 24, kHp = 26, kMaxHp = 30,
                 kAiCmd = 34, kSpeed = 35, kAiParam = 37, kOwner = 41, kLevel = 45, kCamp = 46,
                 kStateCount = 48, kEffect = 49, kStates = 53;
}

namespace PlayerIn {
constexpr size_t kId = 0, kX = 4, kY = 6, kName = 8, kNameWidth = 16, kTitle = 24, kTitleWidth = 22,
                 kLine3 = 46, kLine3Width = 32, kLink = 78, kHp = 82, kMaxHp = 86, kSpeed = 90, kBody = 92,
                 kWeapon = 94, kHorse = 96, kAiCmd = 98, kAiParam = 99, kLevel = 103, kSex = 104, kJob = 105,
                 kCamp = 106, kMode = 108, kVip = 109, kStateCount = 110, kStates = 111;
}

namespace EnterMap {
constexpr size_t kName = 0, kNameWidth = 16, kMapId = 16, kMapIndex = 20, kKind = 22, kWeather = 23, kId = 24,
                 kAtkRange = 28, kFury = 30, kMana = 40, kMaxMana = 44, kSkillCount = 48, kSkills = 49;
}

namespace Hit {
constexpr size_t kAtkKind = 0, kDefKind = 1, kAtkId = 2, kDefId = 6, kSkill = 10, kStyle = 12, kPhase = 13,
                 kValue = 14, kSize = 18;
}

// Payload sizes of the fixed commands.
constexpr size_t kAiCmdSize = 9;       // id u32, command u8, parameter u32
constexpr size_t kLeaveSize = 9;
constexpr size_t kStatesHead = 6;      // kind, id, n; then n states
constexpr size_t kStateSize = 7;
constexpr size_t kHpSize = 9;
constexpr size_t kMoveSize = 4;
constexpr size_t kAttackSize = 7;
constexpr size_t kLookSize = 22;
constexpr size_t kJumpSize = 9;
constexpr size_t kManaSize = 8;
constexpr size_t kTitleWidth = 22;     // command 22: text, id at 22, kind at 26
constexpr size_t kTitleSize = 27;
constexpr size_t kSpeedSize = 7;
constexpr size_t kOwnerSize = 11;
constexpr size_t kRushSize = 10;
constexpr size_t kStrikeSize = 2;
constexpr size_t kHpMaxSize = 13;
constexpr int kAttrCount = 10;
constexpr size_t kVipSize = 6;
constexpr size_t kHealSize = 9;
constexpr size_t kCampSize = 7;
constexpr size_t kLine3Width = 32;     // command 39: text, id at 32, kind at 36
constexpr size_t kLine3Size = 37;
constexpr size_t kPartnerSize = 9;
constexpr size_t kModeSize = 10;

} // namespace MapPacket
