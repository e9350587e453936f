#pragma once
#include <cstdint>

class DForm;
class DComponent;

// The pet summoning window "cwchoujiang".
class PetGetMenu {
public:
    PetGetMenu();
    PetGetMenu(const PetGetMenu&) = delete;
    PetGetMenu& operator=(const PetGetMenu&) = delete;

    void Open();
    void Close();
    void Update();

    DForm* pForm;
    uint8_t byDirty;
};
