#pragma once
#include <cstddef>
#include <cstdint>

// Layouts of the friends' commands of group 52, shared by the friends window's readers and
// the test server's builders. Offsets are payload offsets.
namespace FriendPacket {

constexpr uint8_t kGroup = 52;

enum Cmd : uint8_t {
    CMD_LIST = 0,          // count u16, friend records from 2
    CMD_ADD = 1,           // one friend record
    CMD_CHANGE = 2,        // one friend record
    CMD_REMOVE = 3,        // player id u32
    CMD_NOTHING = 4,
    CMD_DELETE = 6,        // client: player id u32
    CMD_GIVE = 7,          // client: player id u32
    CMD_TAKE = 8,          // client: player id u32
    CMD_ADDNAME = 9,       // client: u8 0, name 20 bytes
    CMD_INVITE = 10,       // kind u8, request id u32, inviter u32, name 16, level u8
    CMD_ANSWER = 11,       // client: request id u32, other id u32, kind u8, answer u8
    CMD_SUITASK = 28,      // client: a command packet
    CMD_SUITS = 29,        // six recommended records
    CMD_SUITADD = 30,      // client: player id u32
    CMD_REQANSWER = 31,    // client: player id u32, answer u8
    CMD_REQUEST = 32,      // one recommended record
    CMD_ONLINE = 34,       // player id u32
    CMD_ONLINELIST = 35,   // count u32, player ids u32 from 4
};

// Friend record (FriendObj).
constexpr size_t kFriendSize = 49;
constexpr size_t kFriendUin = 0;
constexpr size_t kFriendName = 4;
constexpr size_t kFriendNameWidth = 16;
constexpr size_t kFriendLevel = 20;
constexpr size_t kFriendVip = 21;
constexpr size_t kFriendRelation = 22;
constexpr size_t kFriendGift = 23;
constexpr size_t kFriendHome = 27;
constexpr size_t kFriendHomeWidth = 20;
constexpr size_t kFriendJob = 47;
constexpr size_t kFriendCountry = 48;
constexpr uint8_t kRelationFriend = 0;
constexpr uint8_t kRelationAsking = 3;  // asks to become the player's friend
// Gift word: the smaller id's flags in the low half, the larger id's in the high half.
constexpr uint32_t kGiftGave = 1;
constexpr uint32_t kGiftTook = 2;

// Recommended player or friend request (SuitFriend).
constexpr size_t kSuitSize = 47;
constexpr size_t kSuitUin = 0;
constexpr size_t kSuitName = 4;
constexpr size_t kSuitNameWidth = 20;
constexpr size_t kSuitCountry = 24;
constexpr size_t kSuitLevel = 25;
constexpr size_t kSuitJob = 26;
constexpr size_t kSuitHome = 27;
constexpr size_t kSuitHomeWidth = 20;
constexpr int kSuitsInList = 6;

// Invitation (command 10).
constexpr size_t kInviteSize = 26;
constexpr size_t kInviteKind = 0;
constexpr size_t kInviteRequest = 1;
constexpr size_t kInviteUin = 5;
constexpr size_t kInviteName = 9;
constexpr size_t kInviteNameWidth = 16;
constexpr size_t kInviteLevel = 25;
constexpr uint8_t kInviteFriend = 0;
constexpr uint8_t kInviteDuel = 2;

// Client requests.
constexpr size_t kAddNameSize = 21;
constexpr size_t kAddNameText = 1;
constexpr size_t kAddNameWidth = 20;
constexpr size_t kAnswerSize = 10;

}  // namespace FriendPacket
