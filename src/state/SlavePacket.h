#pragma once
#include <cstdint>

// Layouts of the pet and mount group (201), received and sent, shared by the client's
// readers and the test server's builders. Offsets are payload offsets.
namespace SlavePacket {

constexpr uint8_t kGroup = 201;
constexpr int kPetRecordSize = 89;    // owner u32, id u32, name char[20], base i32, spare u8,
                                      // level u8, variation u8, exp i32, hp i32, life i32,
                                      // 6 x strengthen i32, 6 x skill u16, 6 x skill level u8
constexpr int kHorseRecordSize = 70;  // owner u32, id u32, name char[20], base i32, spare u8,
                                      // level u8, exp i32, devour i32, 7 x cultivated i32

enum Cmd : uint8_t {
    CMD_LIST = 0,          // n u32, n x pet record
    CMD_ONE = 1,           // pet record
    CMD_EXP = 2,           // id u32, exp i32, level u8
    CMD_REMOVE = 3,        // id u32
    CMD_STRENGTHEN = 4,    // sent: id u32, attribute u8
    CMD_EXCHANGE = 5,      // sent: id u32
    CMD_ACTIVE = 6,        // id u32, map object id u32
    CMD_RENAME = 7,        // sent: id u32, name char[20]
    CMD_RELEASE = 8,       // sent: id u32
    CMD_LEARN = 9,         // sent: id u32, item index u32
    CMD_VARIAT = 10,       // sent: id u32, 4 x id u32, count u32
    CMD_FIGHT = 11,        // sent: id u32
    CMD_GET_PET = 12,      // sent: kind i32
    CMD_QUICK_GET = 13,    // sent: kind i32
    CMD_GET_ONE = 14,      // base id i32
    CMD_GET_TEN = 15,      // 10 x base id i32
    CMD_LIFE = 16,         // sent: id u32
    CMD_LIFE_GOLD = 17,    // sent: id u32
    CMD_HORSE_LIST = 130,  // n u32, n x mount record
    CMD_HORSE_ONE = 131,   // mount record
    CMD_HORSE_EXP = 132,   // id u32, exp i32, level u8
    CMD_HORSE_REMOVE = 133,// id u32
    CMD_HORSE_EQUIP = 134, // id u32 (0 none), ride u8
    CMD_HORSE_CULT = 135,  // id u32, 7 x i32
    CMD_HORSE_FEED = 136,  // sent: id u32, big u8, count i32
    CMD_HORSE_TRAIN = 137, // sent: id u32, mode u8
    CMD_HORSE_ANSWER = 138,// sent: id u32, accept u8
    CMD_HORSE_EAT = 139,   // sent: id u32, 4 x id u32, count u32
    CMD_HORSE_FREE = 140,  // sent: id u32
    CMD_HORSE_RIDE = 141,  // sent: ride u8
    CMD_HORSE_WEAR = 142,  // sent: id u32
    CMD_HORSE_RIDING = 143,// ride u8
};

// Texts (GBK).
constexpr const char* kTipGetFail = "\xBB\xF1\xB5\xC3\xB3\xE8\xCE\xEF\xCA\xA7\xB0\xDC\xA1\xAB";  // 获得宠物失败～
constexpr const char* kTipLifeGain = "\xC4\xFA\xB5\xC4\xB3\xE8\xCE\xEF\xBB\xF1\xB5\xC3%d\xB5\xE3\xCA\xD9\xC3\xFC";  // 您的宠物获得%d点寿命
constexpr const char* kLifeOut = "\xB3\xE8\xCE\xEF\xCA\xD9\xC3\xFC\xD2\xD1\xBA\xC4\xBE\xA1\xA3\xAC\xBF\xC9\xCD\xA8\xB9\xFD\xA1\xB0\xC9\xCC\xB3\xC7\xA1\xB1\xB9\xBA\xC2\xF2\xC9\xFA\xC3\xFC\xD6\xAE\xD4\xB4\xBB\xF2\xD5\xDF\xCF\xFB\xBA\xC4\xD2\xBB\xB6\xA8\xBD\xF0\xB1\xD2\xB8\xB4\xBB\xEE\xB3\xE8\xCE\xEF\xA1\xA3";  // 宠物寿命已耗尽，可通过“商城”购买生命之源或者消耗一定金币复活宠物。
constexpr const char* kTipDead = "\xC4\xFA\xB5\xC4\xB3\xE8\xCE\xEF\xD2\xD1\xCB\xC0\xCD\xF6\xA3\xAC\xCA\xA7\xC8\xA5%d\xB5\xE3\xCA\xD9\xC3\xFC,\xBD\xAB\xD4\xDA" "10\xC3\xEB\xBA\xF3\xB8\xB4\xBB\xEE";  // 您的宠物已死亡，失去%d点寿命,将在10秒后复活
constexpr const char* kTipMissing = "\xB3\xE8\xCE\xEF\xB2\xBB\xB4\xE6\xD4\xDA";  // 宠物不存在
constexpr const char* kTipFighting = "\xB3\xE8\xCE\xEF\xD5\xFD\xD4\xDA\xB2\xCE\xD5\xBD\xD6\xD0\xA3\xAC\xB2\xBB\xC4\xDC\xB2\xD9\xD7\xF7";  // 宠物正在参战中，不能操作
constexpr const char* kTipReviving = "\xB3\xF6\xD5\xBD\xB3\xE8\xCE\xEF\xD5\xFD\xD4\xDA\xB8\xB4\xBB\xEE\xD6\xD0\xA3\xAC\xC7\xEB\xC4\xCD\xD0\xC4\xB5\xC8\xB4\xFD";  // 出战宠物正在复活中，请耐心等待
constexpr const char* kTipLifeFull = "\xB3\xE8\xCE\xEF\xCA\xD9\xC3\xFC\xD2\xD1\xC2\xFA\xA3\xAC\xCE\xDE\xB7\xA8\xBC\xCC\xD0\xF8\xD4\xF6\xBC\xD3";  // 宠物寿命已满，无法继续增加
constexpr const char* kLifeItemBox = "%s\xB2\xBB\xD7\xE3\xA3\xAC\xBF\xC9\xCD\xA8\xB9\xFD\xA1\xB0\xC9\xCC\xB3\xC7\xA1\xB1\xB9\xBA\xC2\xF2\xBB\xF1\xB5\xC3\xA3\xAC\xBB\xF2\xD5\xDF\xD6\xB1\xBD\xD3\xCF\xFB\xBA\xC4\xD2\xBB\xB6\xA8\xBD\xF0\xB1\xD2\xD4\xF6\xBC\xD3\xB3\xE8\xCE\xEF\xCA\xD9\xC3\xFC\xA1\xA3";  // %s不足，可通过“商城”购买获得，或者直接消耗一定金币增加宠物寿命。
constexpr const char* kTipRenameFight = "\xB3\xE8\xCE\xEF\xB3\xF6\xD5\xBD\xD7\xB4\xCC\xAC\xB2\xBB\xD4\xCA\xD0\xED\xB8\xC4\xC3\xFB";  // 宠物出战状态不允许改名
constexpr const char* kTipNoName = "\xC7\xEB\xCA\xE4\xC8\xEB\xC3\xFB\xD7\xD6";  // 请输入名字
constexpr const char* kTipNameLen = "\xC3\xFB\xD7\xD6\xB3\xA4\xB6\xC8\xC7\xEB\xB1\xA3\xB3\xD6" "2-5\xB8\xF6\xD7\xD6";  // 名字长度请保持2-5个字
constexpr const char* kTipNameBad = "\xC3\xFB\xD7\xD6\xC4\xDA\xC8\xDD\xB2\xBB\xBA\xCF\xB9\xE6\xB6\xA8";  // 名字内容不合规定
constexpr const char* kBookMissing = "\xB3\xE8\xCE\xEF\xBC\xBC\xC4\xDC\xCA\xE9\xB2\xBB\xD7\xE3\xA3\xAC\xBF\xC9\xCD\xA8\xB9\xFD\xA1\xB0\xC9\xCC\xB3\xC7\xA1\xB1\xB9\xBA\xC2\xF2\xBB\xF2\xD5\xDF\xB2\xCE\xBC\xD3\xBB\xEE\xB6\xAF\xA1\xB0\xB5\xF6\xD3\xE3\xB4\xF3\xC8\xFC\xA1\xB1\xBB\xF1\xB5\xC3\xA1\xA3";  // 宠物技能书不足，可通过“商城”购买或者参加活动“钓鱼大赛”获得。
constexpr const char* kTipStrMax = "\xB8\xC3\xC7\xBF\xBB\xAF\xCA\xF4\xD0\xD4\xD2\xD1\xCA\xC7\xD7\xEE\xB8\xDF\xBC\xB6";  // 该强化属性已是最高级
constexpr const char* kTipStage = "\xD0\xE8\xB3\xE8\xCE\xEF\xBD\xF8\xBB\xAF\xB5\xC8\xBC\xB6\xB4\xEF\xB5\xBD%d\xBC\xB6";  // 需宠物进化等级达到%d级
constexpr const char* kTipGold = "\xBD\xF0\xB1\xD2\xB2\xBB\xD7\xE3";  // 金币不足
constexpr const char* kStrItem = "%s\xB2\xBB\xD7\xE3\xA3\xAC\xBF\xC9\xCD\xA8\xB9\xFD\xA1\xB0\xC9\xCC\xB3\xC7\xA1\xB1\xB9\xBA\xC2\xF2\xBB\xF2\xD5\xDF\xB2\xCE\xBC\xD3\xBB\xEE\xB6\xAF\xA1\xB0\xB5\xF6\xD3\xE3\xB4\xF3\xC8\xFC\xA1\xB1\xBB\xF1\xB5\xC3\xA1\xA3";  // %s不足，可通过“商城”购买或者参加活动“钓鱼大赛”获得。
constexpr const char* kTipLevel = "\xB3\xE8\xCE\xEF\xB5\xC8\xBC\xB6\xD0\xE8\xB4\xEF\xB5\xBD%d\xBC\xB6";  // 宠物等级需达到%d级
constexpr const char* kTipTopStage = "\xB8\xC3\xB3\xE8\xCE\xEF\xD2\xD1\xBD\xF8\xBB\xAF\xB5\xBD\xD7\xEE\xB8\xDF\xBC\xB6";  // 该宠物已进化到最高级
constexpr const char* kTipMaterial = "\xB2\xC4\xC1\xCF\xB2\xBB\xD7\xE3";  // 材料不足
constexpr const char* kTipVarMax = "\xB8\xC3\xB3\xE8\xCE\xEF\xD2\xD1\xB4\xEF\xB5\xBD\xD7\xEE\xB4\xF3\xB1\xE4\xD2\xEC\xB5\xC8\xBC\xB6";  // 该宠物已达到最大变异等级
constexpr const char* kTipVarNone = "\xC7\xEB\xBC\xD3\xC8\xEB\xCF\xFB\xBA\xC4\xB5\xC4\xB3\xE8\xCE\xEF";  // 请加入消耗的宠物
constexpr const char* kTipVarCannot = "\xB8\xC3\xB3\xE8\xCE\xEF\xB2\xBB\xC4\xDC\xBD\xF8\xD0\xD0\xB1\xE4\xD2\xEC";  // 该宠物不能进行变异
constexpr const char* kTipSummonDone = "\xB1\xBE\xC8\xD5\xD5\xD9\xBB\xBD\xB4\xCE\xCA\xFD\xD2\xD1\xD3\xC3\xCD\xEA";  // 本日召唤次数已用完
constexpr const char* kRecharge = "\xD7\xEA\xCA\xAF\xB2\xBB\xD7\xE3\xA3\xAC\xCA\xC7\xB7\xF1\xC7\xB0\xCD\xF9\xB3\xE4\xD6\xB5?";  // 钻石不足，是否前往充值?
constexpr const char* kTipSummonLeft = "\xD5\xD9\xBB\xBD\xB4\xCE\xCA\xFD\xB2\xBB\xD7\xE3";  // 召唤次数不足
constexpr const char* kTipGold50w = "\xBD\xF0\xB1\xD2\xB2\xBB\xD7\xE3\xA3\xA1\xBD\xF0\xB1\xD2\xB5\xCD\xD3\xDA" "50w\xA1\xA3";  // 金币不足！金币低于50w。

// The tip line and the question box of the main menu; nothing without one (a tool, a test).
void petTip(const char* format, ...) __attribute__((format(printf, 1, 2)));
void petAsk(const char* text, void (*callback)(void*, int), void* user, unsigned char style);

} // namespace SlavePacket
