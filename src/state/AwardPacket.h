#pragma once
#include <cstddef>
#include <cstdint>

// Layouts of the reward group (205), shared by the client's readers and the test server's
// builders. Offsets are payload offsets.
namespace AwardPacket {

constexpr uint8_t kGroup = 205;

enum Cmd : uint8_t {
    CMD_ONLINE_STATE = 0,   // step u8, counted seconds i32
    CMD_ONLINE_GIFT = 1,    // client: gift index u8
    CMD_LEVEL_GIFT = 3,     // client: gift index i32
    CMD_MONTH = 4,          // first cell i32, year i32, month i32, today i32
    CMD_SIGN = 5,           // client: 1 sign today, 0 re-sign
    CMD_MONTH_GIFT = 6,     // client: gift index i32
    CMD_LOGIN_GIFT = 7,     // client: gift index i32
    CMD_RECHARGE_GIFT = 8,  // client: gift index i32
};

constexpr size_t kOnlineStateSize = 5;
constexpr size_t kMonthSize = 16;

// Client flags the reward centers read.
constexpr unsigned short kFlagSigned = 7;
constexpr unsigned short kFlagMonthGifts = 8;
constexpr unsigned short kFlagLevelGifts = 9;
constexpr unsigned short kFlagLoginGifts = 50;
constexpr unsigned short kFlagRecharge = 51;

// Tip texts of refused claims, GBK.
constexpr const char* kTipTooEarly = "\xca\xb1\xbc\xe4\xc3\xbb\xb5\xbd\xa3\xac\xd4\xdd\xca\xb1\xb2\xbb\xc4\xdc\xc1\xec\xc8\xa1";  // 时间没到，暂时不能领取
constexpr const char* kTipClaimed =
    "\xbd\xb1\xc0\xf8\xd2\xd1\xc1\xec\xc8\xa1\xa3\xac\xb2\xbb\xc4\xdc\xd6\xd8\xb8\xb4\xc1\xec\xc8\xa1";  // 奖励已领取，不能重复领取
constexpr const char* kTipNoRecharge = "\xce\xb4\xb3\xe4\xd6\xb5\xa3\xac\xb2\xbb\xc4\xdc\xc1\xec\xc8\xa1";  // 未充值，不能领取
constexpr const char* kTipRechargeClaimed =
    "\xc4\xfa\xd2\xd1\xc1\xec\xc8\xa1\xb9\xfd\xa3\xac\xb2\xbb\xc4\xdc\xd6\xd8\xb8\xb4\xc1\xec\xc8\xa1";  // 您已领取过，不能重复领取

// Shows a refused claim's tip on the main menu (the log when there is none).
void ShowAwardTip(const char* gbk);
// Sends a claim with one int32 gift index.
void SendAwardIndex(uint8_t cmd, int32_t index);

} // namespace AwardPacket
