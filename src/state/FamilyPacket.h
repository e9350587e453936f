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

} // namespace FamilyPacket
