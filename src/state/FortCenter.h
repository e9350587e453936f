#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>

#include "net/PacketListener.h"

class UserData;
class ItemObj;
struct xnList;
class PacketReader;

enum { MANOR_PLOTS = 10, MANOR_HELPERS = 5 };

// One player's manor, 529 bytes on the wire.
struct ManorDataEx {
    uint32_t dwBought;                          // bits 0 to 2: plots 8 to 10 unlocked
    int32_t nExp;
    uint8_t byLevel;
    int32_t nPlantTime[MANOR_PLOTS];            // server seconds
    uint32_t dwSeed[MANOR_PLOTS];               // seed base id (low 16 bits), 0 = empty
    int32_t nValue[MANOR_PLOTS];                // stored, not shown
    int32_t nWaterer[MANOR_PLOTS][MANOR_HELPERS];  // user ids, 0 = free
    int32_t nRobber[MANOR_PLOTS][MANOR_HELPERS];
};

// A player's arena standing, 12 bytes on the wire.
struct WarRankData {
    int32_t nRank;   // 0-based, -1 = not ranked
    int32_t nScore;  // arena points
    int32_t nValue;  // stored, not shown
};

// One visit to the player's manor, 26 bytes on the wire.
struct NetManorRecord {
    uint32_t dwUin;
    uint16_t wItem;      // above 9999 the base id of the robbed item, else a watering
    char szName[20];     // GBK, terminated
};

// An arena opponent or top-ten row, 33 bytes on the wire.
struct ArenaEntry {
    uint32_t dwUin;
    uint16_t wRank;      // 0-based
    char szName[16];     // "robot" marks a computer opponent; terminated
    uint8_t byLevel;
    uint8_t byJob;
    uint8_t bySex;
    int32_t nPower;
    uint16_t wBodySkin;
    uint16_t wWeaponSkin;
};

// The new rank (1-based) of the last arena victory, for the main menu's leave question.
extern int nTempPos;

// The fortress activities: the manors of the player and of every friend whose manor was
// viewed, the manor visit records, and the war-rank arena (standings, opponents, the best
// ten). A packet listener of group 52 that takes only its own commands, so the friends
// window after it gets the rest of the group.
class FortCenter : public PacketListener {
public:
    static constexpr uint8_t kGroup = 52;
    enum Cmd : uint8_t {
        CMD_CHALLENGERS = 12,   // count u8, arena entries
        CMD_MANOR_VALUE = 16,   // kind u8, user id u32, plot u8, value i32
        CMD_SEED = 18,          // client: plot u8, seed item index i32
        CMD_UNLOCK = 19,        // client, no data
        CMD_HARVEST = 22,       // client: plot u8
        CMD_HARVEST_ALL = 23,   // client, no data
        CMD_WAR_RANK = 24,      // user id u32, WarRankData
        CMD_CHALLENGE = 25,     // client: rank i32
        CMD_FIGHT = 26,         // kind u8, new rank i32
        CMD_ROB = 27,           // client: user id u32, plot u8
        CMD_TOP_TEN = 33,       // count u8, arena entries
        CMD_RECORDS = 36,       // count u16, records
        CMD_ASK_RECORDS = 37,   // client, no data
        CMD_OWN = 38,           // user id u32, ManorDataEx, WarRankData
        CMD_FRIEND_MANOR = 39,  // user id u32, ManorDataEx
        CMD_WATER = 40,         // client: plot u8, user id u32
        CMD_ASK_MANOR = 41,     // client: user id u32
    };
    enum ValueKind : uint8_t {
        VAL_BOUGHT = 0, VAL_PLANT_TIME = 1, VAL_SEED = 2, VAL_PLOT_VALUE = 3, VAL_WATERERS = 4,
        VAL_EXP = 5, VAL_LEVEL = 6, VAL_SCORE = 7, VAL_EFFECT = 8,
    };
    enum FightKind : uint8_t { FIGHT_LEAVE = 0, FIGHT_WON = 1, FIGHT_LOST = 2 };
    static constexpr size_t kManorSize = 529, kWarRankSize = 12, kRecordSize = 26, kEntrySize = 33;
    static constexpr size_t kNameWidth = 20, kEntryNameWidth = 16;
    static constexpr int kWinEffect = 221, kLoseEffect = 222;
    // Manors and standings accumulate per user id; beyond this the oldest others go.
    static constexpr int kMaxPlayers = 128;

    explicit FortCenter(UserData* owner);
    ~FortCenter() override;

    int PacketProcess(ZPacket* packet) override;

    ManorDataEx* GetManorData(unsigned long uin);
    WarRankData* GetWarRankData(unsigned long uin);
    // That user's arena points, 0 when none are held.
    int GetWarRankScore(unsigned long uin);
    // The name in the first record (by sequence) of that visitor, else "".
    const char* GetManorRocordName(unsigned long uin);

    void SeedManorPos(int plot, ItemObj* seed);
    void UnlockManorPos();
    void GetManorReward(int plot);
    void GetAllReward();
    void WarRankPos(int rank);
    void GetManorReward(unsigned long uin, int plot);
    void FastManorPos(unsigned long uin, int plot);
    void GetFriendManorData(unsigned long uin);

    std::map<uint32_t, ManorDataEx> mapManor;
    std::map<uint32_t, WarRankData> mapWarRank;
    std::map<int, NetManorRecord> mapRecord;  // sequence 1, 2, ... in packet order
    xnList* pListChallenger;                  // owned ArenaEntry
    xnList* pListTopTen;                      // owned ArenaEntry
    UserData* pOwner;                         // not owned
    uint32_t dwFriendManorAsked = 0;          // 0 = none

private:
    void _readEntries(xnList* list, PacketReader& r);
    void _setManor(uint32_t uin, PacketReader& r, size_t at);
    void _setWarRank(uint32_t uin, PacketReader& r, size_t at);
    void _noteArrival(std::deque<uint32_t>& order, uint32_t uin);
    void _markWindows();

    std::deque<uint32_t> m_manorOrder;  // user ids in order of arrival, for the caps
    std::deque<uint32_t> m_rankOrder;
};
