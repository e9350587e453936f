#pragma once
#include <cstdint>
#include <string>

#include "core/xnList.h"
#include "net/PacketListener.h"

struct SlaveBasic;
struct ObjSkinInfo;
struct SlaveVariat;
class PacketReader;

// One pet as the server reported it, with its attributes recalculated from the tables.
struct SlaveCData {
    enum { ATTR_COUNT = 6, SKILL_SLOTS = 6 };
    enum { STATE_CLEAN = 0, STATE_ADDED = 1, STATE_CHANGED = 2, STATE_REMOVED = 3, STATE_KIND = 4 };

    int32_t attrs[ATTR_COUNT] = {0};      // hp, mp, ad, dd, ap, dp
    int32_t skillIds[SKILL_SLOTS] = {0};  // below 1 = empty slot
    int32_t strengthen[ATTR_COUNT] = {0};
    int32_t skillLvs[SKILL_SLOTS] = {0};
    uint32_t owner = 0;
    uint32_t id = 0;
    std::string name;                     // GBK
    int32_t baseId = 0;
    uint8_t spare = 0;
    uint8_t level = 0;
    uint8_t variatLv = 0;
    int32_t exp = 0;
    uint8_t state = STATE_ADDED;
    uint8_t active = 0;
    uint32_t mapObjId = 0;
    int32_t hp = 0;
    int32_t life = 0;
    SlaveBasic* pBase = nullptr;          // not owned
    ObjSkinInfo* pSkin = nullptr;         // not owned
    SlaveVariat* pVariat = nullptr;       // not owned

    // Six attributes from the base row, growth, strengthening and passive skill states.
    void RecalParam();
};

// The player's pets.
// A packet listener of group 201, created by the player record in its dispatch place (before
// the mount center); it takes only the commands of its own that the client handles. The pet
// windows read the list and call the requests with 1-based positions in the list.
class SlaveCCenter : public PacketListener {
public:
    static constexpr uint8_t kGroup = 201;
    static constexpr int kRecordSize = 89;
    static constexpr int kMaxPets = 500;
    static constexpr uint32_t kReviveMs = 10000;
    static constexpr int kMaxLife = 250;
    static constexpr int kSummonsPerDay = 10;
    static constexpr int kLifeItem = 30017;
    static constexpr int kSummonEffect = 275;
    static constexpr int kSummonSlots = 10;

    SlaveCCenter();
    ~SlaveCCenter() override;

    int PacketProcess(ZPacket* packet) override;
    void Update();
    void ClearList();

    SlaveCData* GetSlave(unsigned long id);
    bool CheckCount() const;
    // out: SLAVE_EXCHANGE_SLOTS pet ids consumed by evolving pet.
    bool CheckExcEnough(SlaveCData* pet, int* out);

    // Requests: 1 when sent; 0 after showing why not.
    int RequestActiveSlave(int index);
    int RequestRivive(int index);
    int RequestChangeName(int index, char* name);
    int RequestRelease(int index);
    int RequestLearnSkill(int index, int item);
    int RequestStrengthen(int index, unsigned char k);
    int RequestExchange(int index);
    int RequestVariat(int index, int* ids, int count);
    int RequestGetPet(int kind);
    int RequestQuickGetPet(int kind);

    // Question-box answers.
    static void GoMallEvent5(void* user, int button);
    static void PetGoMallEvent(void* user, int button);
    static void GoMallEvent2(void* user, int button);
    static void RechargeReturn1Event(void* user, int button);

    xnList* pList;               // of SlaveCData*, owned, display order
    uint8_t byChanged = 0;       // the pet windows clear it after redrawing
    uint8_t byExtraSlots = 0;    // pet slots beyond kMaxPets
    SlaveCData* pActive = nullptr;
    uint32_t dwReviveTick = 0;   // 0 = none

private:
    SlaveCData* _at(int index) const;    // 1-based; null when missing (state 3 too)
    SlaveCData* _checkPet(int index);    // missing pet tip
    bool _lifeOut(SlaveCData* pet);      // life exhausted box
    bool _fighting(SlaveCData* pet);     // fighting tip
    void _readRecord(PacketReader& r, size_t off, SlaveCData* pet);
    void _updateFromRecord(PacketReader& r, size_t off);
    void _setActive(uint32_t id, uint32_t mapObjId);
    void _sendId(uint8_t cmd, uint32_t id);
};
