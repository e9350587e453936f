#pragma once
#include <cstdint>

class DForm;
class DComponent;

// The nine attribute names as the gem dialog shows them (the attribute order of the tables).
extern const char* const* const szAttriName;

// The gem composing dialog "baoshihecheng": two gems of a grade become one of the next grade
// (the gem's "dura" names it) for 10000 gold per result; the count comes from the number pad.
class StoneComposeMenu {
public:
    static constexpr int kGoldEach = 10000;

    StoneComposeMenu();
    StoneComposeMenu(const StoneComposeMenu&) = delete;
    StoneComposeMenu& operator=(const StoneComposeMenu&) = delete;

    void Open(int nStoneId);
    void Close();
    void Update();
    // The number pad's answer.
    void SetCount(int nValue);

    uint8_t byDirty;
    DForm* pForm;   // "baoshihecheng"
    int32_t nStone;
    int32_t nMost;
    int32_t nCount;
};
