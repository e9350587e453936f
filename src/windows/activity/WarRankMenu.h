#pragma once
#include <cstdint>

class DForm;
class DComponent;

// The arena window "jjc"; the map control opens it after an arena fight.
class WarRankMenu {
public:
    static constexpr int kSlots = 6;

    WarRankMenu();
    WarRankMenu(const WarRankMenu&) = delete;
    WarRankMenu& operator=(const WarRankMenu&) = delete;

    // Selects the first opponent, asks the server for the arena state and opens the form.
    void Open();
    void Close();
    void Update();
    // Marks the chosen opponent slot 0 to 5.
    void Select(int nSlot);

    DForm* pForm;  // "jjc", null when the interface lacks it
    int32_t nSelect;
    uint8_t byDirty;
    char szLastName[20];       // last challenged opponent, GBK
    DComponent* pSel[kSlots];  // "x1" .. "x6"
};
