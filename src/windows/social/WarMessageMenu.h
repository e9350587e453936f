#pragma once
#include <cstdint>

class DForm;
class DComponent;

// The three war lines of "gonggao1".
class WarMessageMenu {
public:
    static constexpr int kLines = 3;

    WarMessageMenu();
    ~WarMessageMenu();
    WarMessageMenu(const WarMessageMenu&) = delete;
    WarMessageMenu& operator=(const WarMessageMenu&) = delete;

    void Update();

    DForm* pForm;               // "gonggao1"
    DComponent* pLine[kLines];  // "gonggao1".."gonggao3"
    DComponent* pBack[kLines];  // "di1".."di3"
    uint32_t dwExpire[kLines];  // 0 = free slot
    char* szPending;            // owned, or null
    uint32_t dwGapTick;
};
