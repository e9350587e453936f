#pragma once
#include <cstddef>
#include <cstdint>

// Layouts of the player group (50) that the server sends, shared by the client's readers and
// the test server's builders. Offsets are payload offsets.
namespace PlayerPacket {

constexpr uint8_t kGroup = 50;
constexpr int kStatBodySkin = 10;   // index of the body skin id among the 13 values of CMD_STATS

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

// Mail, team, duel, other players' views and the windows the server opens or fills.
enum WindowCmd : uint8_t {
    CMD_FORM = 5,           // action u32 (0 open, 1 close), form name to the end
    CMD_MAIL = 7,           // mail record
    CMD_TEAM_STATE = 29,    // sub-state u8, then by sub-state (kTeamState*)
    CMD_TEAM_MEMBER = 30,   // team member record (41 bytes)
    CMD_LEGION_QUEST = 44,
    CMD_LEGION_QUEST2 = 45,
    CMD_COPY_CARDS = 50,    // copy id u16, card count u8
    CMD_ONE_CARD = 52,      // item u32
    CMD_TEAM_COPY_ASK = 55, // copy id u16
    CMD_TEAM_SEARCH = 56,
    CMD_MAIL_TAKEN = 58,    // mail id u32
    CMD_MAIL_DELETED = 60,  // mail id u32
    CMD_TEAM_LOOT = 63,     // value u32
    CMD_PLAYER_VIEW = 65,   // player view record (1335 bytes)
    CMD_OPEN_WINDOW = 67,   // window id u32
    CMD_BET_RESULT = 69,    // kind u8, value i32
    CMD_BET_RESULT_EX = 71, // kind u8, value i32
    CMD_LOOT_SHOWN = 88,    // value u16
    CMD_ALL_CARDS = 90,     // n u16, n x item u32
    CMD_MAILS_DELETED = 91, // n u16, n x mail id u32
    CMD_DUEL_REQUEST = 93,  // name char[20]
    CMD_FORT_NOTICE = 98,
    CMD_INVITE_INFO = 103,  // code char[10], i32, i32
    CMD_GRANT_SKILL = 109,
    CMD_GRANT_FIX = 111,
    CMD_GRANT_BUY = 112,
    CMD_NOTICE_TEXT = 121,  // text to the end
    CMD_MENU_VALUE = 123,   // u16
};

// Requests of the client in the same group.
enum WindowReq : uint8_t {
    REQ_TEAM_STATE = 29,    // state u8, value u8, 0 | state u8, value u8, name + NUL, 0
    REQ_INVITE = 31,        // player id u32
    REQ_TEAM_COPY = 33,     // copy id u16
    REQ_LEAVE_COPY = 34,    // bare command: leave the dungeon
    REQ_REVIVE = 40,        // mode u8: 1 on the spot with the revive item, 0 at the return point
    REQ_TAKE_MAIL = 58,     // mail id u32
    REQ_READ_MAIL = 59,     // mail id u32
    REQ_DELETE_MAIL = 60,   // mail id u32
    REQ_QUICK_POTION = 62,  // bare command: use the quick potion
    REQ_VIEW_PLAYER = 64,   // player id u32
    REQ_DELETE_MAILS = 91,  // n u16, n x mail id u32
    REQ_DUEL = 92,          // player id u32
    REQ_DUEL_ANSWER = 94,   // 1 accept, 0 refuse
    REQ_LIFE_GIVE_UP = 101, // life skill id u32: give the held life skill up
    REQ_FISH_START = 102,   // bare command: cast at a fishing spot
    REQ_EXP_RATE = 106,     // bare command: ask for the experience multiplier
    REQ_BUY_VIGOR = 107,    // bare command: crafting energy for 20 diamonds
    REQ_NOTICE = 120,       // bare command: ask for the activity news (CMD_NOTICE_TEXT)
};

// Sub-states of CMD_TEAM_STATE and the states the client sends in REQ_TEAM_STATE.
enum TeamState : uint8_t {
    TEAM_INVITED = 0,       // the server: an invitation; name at 2
    TEAM_JOINED = 1,        // the server: name at 2 joined | the client: accept
    TEAM_REFUSED = 2,       // the server: slot at 1, name at 2 | the client: refuse
    TEAM_LEFT = 3,          // the server: slot at 2 left | the client: leave
    TEAM_LEAD_ONE = 4,      // the client: leader commands on a slot
    TEAM_LEAD_TWO = 5,
};

// Window ids of CMD_OPEN_WINDOW.
enum WindowId : uint32_t {
    WINDOW_BANK = 1001,
    WINDOW_SALE = 1002,
    WINDOW_BET = 1005,
};

constexpr size_t kTeamStateName = 2;
constexpr size_t kTeamStateRefusedSlot = 1;
constexpr size_t kTeamStateLeftSlot = 2;
constexpr size_t kTeamStateAnswer = 3;      // client state with no name
constexpr size_t kTeamMember = 41;
constexpr size_t kTeamMemberName = 20;
constexpr int kTeamSlots = 5;

constexpr size_t kMailSender = 12;
constexpr size_t kMailSenderWidth = 32;
constexpr size_t kMailState = 44;
constexpr size_t kMailGold = 45;
constexpr size_t kMailItemIds = 49;
constexpr size_t kMailItemCounts = 65;
constexpr size_t kMailItemTags = 81;
constexpr size_t kMailExpire = 97;
constexpr size_t kMailText = 101;           // the record's fixed part ends here
constexpr size_t kMailTextMax = 255;
constexpr int kMailItems = 4;

constexpr size_t kViewRecord = 1335;
constexpr size_t kViewName = 4;
constexpr size_t kViewItems = 45;
constexpr size_t kViewItemWidth = 128;
constexpr size_t kViewItemLens = 1325;
constexpr int kViewSlots = 10;

constexpr size_t kInviteCode = 10;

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

// Quest and skill requests of the client (the quest log, the NPC dialog, the tracker and the
// skill windows) and their payloads.
enum QuestSkillReq : uint8_t {
    REQ_QUEST_ACCEPT = 26,    // quest id u16
    REQ_QUEST_COMPLETE = 27,  // quest id u16
    REQ_QUEST_GIVEUP = 28,    // quest id u16
    REQ_SKILL_LVUP = 35,      // skill id u16: learn or raise by one level
    REQ_SKILL_SLOT = 38,      // skill id u16, slot u8 (1 to 7; 0 takes it off the bar)
    REQ_SKILL_RESET = 41,     // no data of its own (a bare command)
    REQ_RAGE_REMOVE = 83,     // skill id u16
};
constexpr uint16_t kQuestReqSize = 2;
constexpr size_t kQuestReqId = 0;
constexpr uint16_t kSkillReqSize = 2;
constexpr size_t kSkillReqId = 0;
constexpr uint16_t kSkillSlotReqSize = 3;
constexpr size_t kSkillSlotReqSlot = 2;
constexpr uint8_t kRageWireSlot = 5;      // the bar slot of the active rage skill
constexpr int kSkillPointsPerLevel = 3;

} // namespace PlayerPacket
