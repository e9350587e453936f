#pragma once
#include <cstdint>

class DForm;
class DComponent;

// The help topics "bangzhu".
class FaqHelpMenu {
public:
    FaqHelpMenu();
    FaqHelpMenu(const FaqHelpMenu&) = delete;
    FaqHelpMenu& operator=(const FaqHelpMenu&) = delete;

    void Open();
    void Close();
    void Update();

    DForm* pForm;   // "bangzhu"
    uint8_t byDirty;   // fill the topic list
    int32_t nSel;
};
