#pragma once
#include <cstdint>

class DForm;
class DComponent;

// The three war lines of "gonggao1": each war message of the chat center rises and fades in
// the first free line, a new one at most every 750 ms, each line busy for 2500 ms.
class WarMessageMenu {
public:
    static constexpr int kLines = 3;
    static constexpr uint32_t kLineMs = 2500;
    static constexpr uint32_t kGapMs = 750;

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

private:
    void _takeMessage();
    void _startLine(int nSlot, uint32_t dwNow);
    void _endLine(int nSlot);

    bool m_bPlaced = false;  // the return positions are taken at the first update
    int m_nLineX = 0, m_nLineY = 0, m_nBackX = 0, m_nBackY = 0;
};
