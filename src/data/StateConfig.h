#pragma once
#include <cstdint>
#include <string>

#include "core/xnList.h"
#include "data/CSingleton.h"

// One attribute modifier of a state.
struct StateModifier {
    uint8_t spmtype = 0;  // character attribute index
    int spmpper = 0;      // change in parts per 10000
    int spmval = 0;       // fixed change
};

// One timed state (buff or debuff) of "cfg/StateConfig.txt".
struct StateBase {
    uint16_t id = 0;
    uint16_t spos = 0;
    uint8_t sval = 0;
    std::string name;
    std::string txt;
    uint16_t icon = 0;   // picture "state/%d.png"
    uint16_t eff = 0;    // effects played while the state lasts (0: none)
    uint16_t effex = 0;
    uint8_t workTime = 0;
    int time = 0;
    xnList* pListModifier;  // of StateModifier*, "spmcnt" entries
    uint8_t flags[8] = {};  // "spefftype" digits; flags[7] (flag 8) makes the sprite translucent
    uint8_t lstart = 0;
    uint8_t lmax = 0;
    uint16_t chgskin = 0;
    uint16_t chghorse = 0;
    uint16_t chgweapon = 0;
    uint8_t skinpos = 0;
    uint8_t distype = 0;
    uint8_t offlinedis = 0;
    uint8_t syncclient = 0;
    uint16_t removemark = 0;

    StateBase();
    ~StateBase();
    StateBase(const StateBase&) = delete;
    StateBase& operator=(const StateBase&) = delete;

    // Flag k, 1 to 8; 0 outside.
    uint8_t GetFlag(int k) const { return (k >= 1 && k <= 8) ? flags[k - 1] : 0; }
};

class StateConfig : public CSingleton<StateConfig> {
public:
    StateConfig();
    ~StateConfig() override;

    void LoadFile(const char* path);
    StateBase* GetStateBase(unsigned short id) const;

    xnList* pList;  // of StateBase*, file order
};
