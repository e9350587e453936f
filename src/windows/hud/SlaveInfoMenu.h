#pragma once
#include <cstdint>

class DForm;
class DComponent;

// Quality stars of pets and mounts, qualities 0 to 4 (GBK).
extern const char* const szPetQualityStar[5];

// The pet info popup "zb3" of a pet reward, by pet base id.
class SlaveInfoMenu {
public:
    SlaveInfoMenu();
    SlaveInfoMenu(const SlaveInfoMenu&) = delete;
    SlaveInfoMenu& operator=(const SlaveInfoMenu&) = delete;

    // Fills and opens the popup; a base id without a pet base leaves it closed.
    void OpenByID(int nId);

    DForm* pForm;   // "zb3"
    int32_t nBaseId;   // the pet base shown, 0 = none
};
