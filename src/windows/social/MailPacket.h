#pragma once
#include <cstddef>
#include <cstdint>

// The mail request that the write form builds itself (group 50, command 49), shared by the
// mail window and the test server. Offsets are payload offsets.
namespace MailPacket {

constexpr uint8_t kGroup = 50;
constexpr uint8_t CMD_SEND = 49;

constexpr size_t kSendSize = 323;
constexpr size_t kSendTo = 0;
constexpr size_t kSendToWidth = 32;
constexpr size_t kSendToMax = 18;      // bytes of a recipient's name
constexpr size_t kSendText = 32;
constexpr size_t kSendTextWidth = 255;
constexpr size_t kSendTextMax = 254;   // bytes of text; the field keeps its terminator
constexpr size_t kSendGold = 287;
constexpr size_t kSendCounts = 291;    // 4 x u32
constexpr size_t kSendIndexes = 307;   // 4 x u32, the items' indexes (0 = empty)
constexpr int kSendSlots = 4;
constexpr int kWriteSlots = 2;         // slots the write form fills
constexpr uint32_t kFeePerLevel = 100;

}  // namespace MailPacket
