#pragma once
#include <cstdint>

class DForm;
class DComponent;

// The gem composing dialog "baoshihecheng".
class StoneComposeMenu {
public:
    StoneComposeMenu();
    StoneComposeMenu(const StoneComposeMenu&) = delete;
    StoneComposeMenu& operator=(const StoneComposeMenu&) = delete;

    void Open(int nStoneId);
    void Close();
    void Update();

    uint8_t byDirty;
    DForm* pForm;   // "baoshihecheng"
    int32_t nStone;
    int32_t nMost;
    int32_t nCount;
};
