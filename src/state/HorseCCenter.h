#pragma once
#include <cstdint>
#include <string>

#include "core/xnList.h"
#include "net/PacketListener.h"

struct HorseBasic;
struct ObjSkinInfo;
class PacketReader;

// One mount as the server reported it, with its attributes and stage skins recalculated.
struct HorseCData {
    enum { ATTR_COUNT = 6, CULT_COUNT = 7 };
    enum { STATE_CLEAN = 0, STATE_ADDED = 1, STATE_CHANGED = 2, STATE_REMOVED = 3 };

    int32_t attrs[ATTR_COUNT] = {0};    // hp, mp, ad, dd, ap, dp
    int32_t cult[CULT_COUNT] = {0};     // six bonuses, then the potential points left
    int32_t pending[CULT_COUNT] = {0};  // six changes of the last cultivation, then its marker
    uint32_t owner = 0;
    uint32_t id = 0;
    std::string name;                   // GBK
    int32_t baseId = 0;
    int32_t skinId = 0;                 // skin of the current stage
    uint8_t spare = 0;
    uint8_t level = 0;
    int32_t exp = 0;
    int32_t devour = 0;                 // potential gained by devouring
    uint8_t state = STATE_ADDED;
    uint8_t equipped = 0;
    HorseBasic* pBase = nullptr;        // not owned
    ObjSkinInfo* pSkin = nullptr;       // not owned
    ObjSkinInfo* pNextSkin = nullptr;   // not owned

    void RecalParam();
    // The level reached after exp more experience; taken over only when store is true.
    int AddExp(int exp, bool store);
};

// The player's mounts.
// A packet listener of group 201 right after the pet center; it takes only the mount
// commands. The mount windows call the requests with 1-based positions in the list.
class HorseCCenter : public PacketListener {
public:
    static constexpr uint8_t kGroup = 201;
    static constexpr int kRecordSize = 70;
    static constexpr int kFeedItem = 20002;
    static constexpr int kBigFeedItem = 20003;
    static constexpr int kCultItem = 20006;
    static constexpr int kOverLevel = 5;      // mounts stay below the player's level + 5
    static constexpr int kShapeSkin = 2000;   // body skins above are transformations

    HorseCCenter();
    ~HorseCCenter() override;

    int PacketProcess(ZPacket* packet) override;
    void Update();
    void ClearList();

    HorseCData* GetHorse(unsigned long id);

    // Requests: 1 when sent; 0 after showing why not or while the over-level question waits.
    int RequestEquipHorse(int index);
    int RequestFeedHorse(int index, bool big, int count);
    int RequestCultivateHorse(int index, unsigned char mode);
    int RequestCultivateRlt(int index, bool accept);
    int RequestEatHorse(int index, int* ids, int count);
    int RequestReleaseHorse(int index);
    int RequestRide(bool ride, bool tips);

    static void GoMallEvent3(void* user, int button);
    static void RechargeReturn5Event(void* user, int button);
    static void MsgboxFeedhorse(void* user, int button);

    xnList* pList;                 // of HorseCData*, owned, arrival order
    uint8_t byChanged = 0;         // the mount windows clear it
    HorseCData* pEquip = nullptr;
    uint8_t byRide = 0;
    ZPacket* pPending = nullptr;   // owned: feed or devour waiting for the question

private:
    HorseCData* _checkHorse(int index);
    void _readRecord(PacketReader& r, size_t off, HorseCData* horse);
    void _hold(ZPacket* packet, HorseCData* horse, int gain);
    void _dropPending();
};
