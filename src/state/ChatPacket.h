#pragma once
#include <cstddef>
#include <cstdint>

// Layouts of the chat group (202), shared by the client's readers and the test server's
// builders. Offsets are payload offsets.
namespace ChatPacket {

constexpr uint8_t kGroup = 202;

enum Cmd : uint8_t {
    CMD_SEND = 0,          // client: type u8, count u32, 4 zero, 5 x item index u32, text + zero
    CMD_MESSAGE = 1,       // a chat line (kMsgSize bytes)
    CMD_ASK_ITEM = 2,      // client: show id u32
    CMD_SHOW_ITEM = 3,     // a shown item (kShowSize bytes)
    CMD_SYSTEM = 4,        // kind u8, repeat i32, text to the end
    CMD_SIMPLE = 5,        // text to the end
    CMD_OFFLINE = 6,       // the private line's addressee is offline
};

constexpr size_t kNameWidth = 20;
constexpr size_t kTextWidth = 512;
constexpr int kMaxLinks = 5;

// A chat line (command 1).
constexpr size_t kMsgType = 0;
constexpr size_t kMsgName = 2;
constexpr size_t kMsgUin = 22;
constexpr size_t kMsgVip = 26;
constexpr size_t kMsgTargetName = 27;
constexpr size_t kMsgTargetUin = 47;
constexpr size_t kMsgTargetVip = 51;
constexpr size_t kMsgLinkCnt = 52;
constexpr size_t kMsgLinks = 56;     // 5 x {show id u32, item base id u32}
constexpr size_t kMsgText = 96;
constexpr size_t kMsgSize = 608;

// A shown item (command 3).
constexpr size_t kShowID = 0;
constexpr size_t kShowDataLen = 8;
constexpr size_t kShowData = 12;
constexpr size_t kShowDataWidth = 256;
constexpr size_t kShowFound = 268;
constexpr size_t kShowSize = 269;

// An announcement (command 4).
constexpr size_t kSysKind = 0;
constexpr size_t kSysRepeat = 1;
constexpr size_t kSysText = 5;

// A chat line the client sends (command 0).
constexpr size_t kSendType = 0;
constexpr size_t kSendCount = 1;
constexpr size_t kSendItems = 9;
constexpr size_t kSendText = 29;

// Wire types of chat lines.
enum Type : uint8_t {
    TYPE_SYSTEM = 0, TYPE_WORLD = 1, TYPE_COUNTRY = 2, TYPE_PRIVATE = 3,
    TYPE_NEARBY = 4, TYPE_TEAM = 5, TYPE_LEGION = 6, TYPE_PLAIN = 7,
};

} // namespace ChatPacket
