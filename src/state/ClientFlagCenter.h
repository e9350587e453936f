#pragma once
#include <cstdint>
#include <map>

// Small per-player counters the server sends in group 50: numbered flags, item cooldown end
// ticks, 32 switch bytes, quest-line steps, quest day counts and dungeon limits. The player
// record's packet handler writes the stores; everything else reads them through the getters.
// Not emptied on return to login: each full list the server sends replaces the old one.
class ClientFlagCenter {
public:
    static constexpr int kSwitchCount = 32;

    ClientFlagCenter();
    ~ClientFlagCenter();

    int GetFlag(unsigned short id) const;
    uint8_t GetCPlimitF(unsigned short id) const;
    uint8_t GetSLimitF(unsigned short index) const;
    uint8_t GetQLineStep(unsigned short line) const;
    uint8_t GetQDayTime(unsigned short quest) const;

    std::map<uint16_t, int32_t> mapFlag;
    std::map<uint16_t, int32_t> mapCoolDown;   // cooldown group -> tick when usable again
    uint8_t bySLimit[kSwitchCount] = {0};
    std::map<uint16_t, uint8_t> mapQLineStep;
    std::map<uint16_t, uint8_t> mapQDayTime;
    std::map<uint16_t, uint8_t> mapCPLimit;
};
