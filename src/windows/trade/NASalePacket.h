#pragma once
#include <cstddef>
#include <cstdint>

// Layouts of the consignment market (group 206), shared by the client's reader and the test
// server's builders. Offsets are payload offsets; every field is little-endian.
namespace NASalePacket {

constexpr uint8_t kGroup = 206;

enum Cmd : uint8_t {
    CMD_BUY = 2,      // client: listing id u32, count u16 (0 = take back)
    CMD_SEARCH = 4,   // client: kind code u8, job row u8, level row u8, first listing u32
    CMD_PAGE = 5,     // server: n u16, last page u32, 4 unread bytes, n entries
    CMD_MINE = 6,     // client: bare command; server: n u16, n entries
    CMD_COLLECT = 7,  // client: bare command
    CMD_SELL = 8,     // client: item index u32, price u32, count u32
};

constexpr uint16_t kBuySize = 6;
constexpr uint16_t kSearchSize = 7;
constexpr uint16_t kSellSize = 12;

constexpr size_t kPageHead = 10;
constexpr size_t kPageLastPage = 2;
constexpr size_t kMineHead = 2;

// One listing entry, 21 bytes, unaligned.
constexpr size_t kEntrySize = 21;
constexpr size_t kEntryId = 0;
constexpr size_t kEntryState = 4;
constexpr size_t kEntryItem = 5;
constexpr size_t kEntryCount = 7;
constexpr size_t kEntryPrice = 9;
constexpr size_t kEntryLeft = 13;
constexpr size_t kEntryIndex = 17;

constexpr uint8_t kStateSold = 8;
constexpr uint8_t kStateExpired = 9;

constexpr int kPerPage = 30;      // listings of one market page
constexpr int kMaxListings = 10;  // listings one player may hold
constexpr int kMinPrice = 100;

} // namespace NASalePacket
