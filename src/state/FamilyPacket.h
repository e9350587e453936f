#pragma once
#include <cstddef>
#include <cstdint>

// Layouts of the guild group (51), shared by the client's readers and the test server's
// builders. Offsets are payload offsets.
namespace FamilyPacket {

constexpr uint8_t kGroup = 51;

enum Cmd : uint8_t {
    CMD_CREATED = 0,
    CMD_LEFT = 4,
    CMD_INFO = 14,         // legion info, then member records
    CMD_LEGIONS = 15,      // clear u8, count u16, legion records from 3
    CMD_APPLICANTS = 16,   // count i32, member records from 4
    CMD_DUTY = 17,         // player id u32, duty u8
    CMD_RESEARCH = 26,     // research level u8
    CMD_APPLIED = 27,      // legion id u16
    CMD_WITHDRAWN = 29,    // legion id u16
    CMD_NEW_TIPS = 30,
    CMD_GONE = 31,
    CMD_DISSOLVE = 32,     // client: no payload
};

// Member record (also the applicant record).
constexpr size_t kMemberSize = 28;
constexpr size_t kMemberLevel = 0;
constexpr size_t kMemberName = 1;
constexpr size_t kMemberNameWidth = 16;
constexpr size_t kMemberUin = 17;
constexpr size_t kMemberDuty = 21;
constexpr size_t kMemberContribute = 22;
constexpr size_t kMemberJob = 26;
constexpr size_t kMemberOnline = 27;

// Legion record.
constexpr size_t kLegionSize = 47;
constexpr size_t kLegionLevel = 0;
constexpr size_t kLegionName = 1;
constexpr size_t kLegionID = 21;
constexpr size_t kLegionMembers = 23;
constexpr size_t kLegionLeader = 25;
constexpr size_t kLegionCountry = 45;
constexpr size_t kLegionApplied = 46;
constexpr size_t kLegionListRecords = 3;

// Legion info (command 14).
constexpr size_t kInfoName = 0;
constexpr size_t kInfoLevel = 20;
constexpr size_t kInfoResource = 21;
constexpr size_t kInfoMemberCount = 25;
constexpr size_t kInfoNotice = 27;
constexpr size_t kInfoByte = 127;
constexpr size_t kInfoHomeID = 128;
constexpr size_t kInfoDuty = 132;
constexpr size_t kInfoResearch = 133;
constexpr size_t kInfoMembers = 134;

constexpr size_t kApplicantRecords = 4;

constexpr uint8_t kDutyLeader = 3;

// Requests of the guild windows (client to server).
enum Request : uint8_t {
    REQ_CREATE = 0,        // name (20 bytes) and the creation option u8
    REQ_APPLY = 1,         // guild id u16
    REQ_ANSWER = 2,        // answer u16 (1 accept, 0 refuse), applicant id u32
    REQ_SET_DUTY = 3,      // two zero bytes, duty u8, member id u32
    REQ_LEAVE = 4,         // two zero bytes, id u32 of the member who goes
    REQ_APPLICANTS = 5,    // command packet
    REQ_LIST = 6,          // command packet
    REQ_INFO = 7,          // command packet
    REQ_NOTICE = 23,       // notice (100 bytes)
    REQ_UPGRADE = 25,      // building u8: 0 guild hall, 1 research institute
    REQ_CANCEL = 28,       // guild id u16
};

constexpr uint16_t kCreateSize = 21;
constexpr size_t kCreateName = 0;
constexpr size_t kCreateNameWidth = 20;
constexpr size_t kCreateOption = 20;
constexpr uint16_t kHomeIdSize = 2;
constexpr uint16_t kAnswerSize = 6;
constexpr size_t kAnswerValue = 0;
constexpr size_t kAnswerUin = 2;
constexpr uint16_t kSetDutySize = 7;
constexpr size_t kSetDutyDuty = 2;
constexpr size_t kSetDutyUin = 3;
constexpr uint16_t kLeaveSize = 6;
constexpr size_t kLeaveUin = 2;
constexpr uint16_t kNoticeSize = 100;
constexpr uint16_t kUpgradeSize = 1;

// Guild requests of the player group (50).
constexpr uint8_t kPlayerGroup = 50;
enum PlayerRequest : uint8_t {
    REQ_GIVE_UP_QUEST = 28,  // quest id u16
    REQ_LEARN_SKILL = 43,    // skill index u8
    REQ_TAKE_QUEST = 45,     // quest id u16
    REQ_DONE_QUEST = 46,     // quest id u16
    REQ_ENTER_COPY = 97,     // command packet
};
constexpr size_t kSkillCount = 5;  // levels the player group's command 42 carries
constexpr uint16_t kQuestIdSize = 2;

} // namespace FamilyPacket
