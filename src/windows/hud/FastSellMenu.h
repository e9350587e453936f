#pragma once
#include <cstdint>

class DForm;
class DComponent;

// The quick-sell dialog "KSCS" with its four quality ticks.
class FastSellMenu {
public:
    FastSellMenu();
    FastSellMenu(const FastSellMenu&) = delete;
    FastSellMenu& operator=(const FastSellMenu&) = delete;

    void Open();
    void Close();
    void Update();

    DForm* pForm;
    uint8_t byDirty;
};
