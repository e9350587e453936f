#pragma once
#include <cstdint>

class DForm;
class DComponent;

// The pet rename dialog "cwgaiming".
class ChangePNameMenu {
public:
    ChangePNameMenu();
    ChangePNameMenu(const ChangePNameMenu&) = delete;
    ChangePNameMenu& operator=(const ChangePNameMenu&) = delete;

    void Open(int nPetNumber);
    void Close();
    void Update();

    int32_t nPet;   // 1-based position in the pet list, 0 = none
    DForm* pForm;
    uint8_t byDirty;
};
