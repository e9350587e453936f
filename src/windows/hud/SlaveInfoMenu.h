#pragma once
#include <cstdint>

class DForm;
class DComponent;

// The pet info popup "zb3" of a pet reward, by pet base id.
class SlaveInfoMenu {
public:
    SlaveInfoMenu();
    SlaveInfoMenu(const SlaveInfoMenu&) = delete;
    SlaveInfoMenu& operator=(const SlaveInfoMenu&) = delete;

    void OpenByID(int nId);

    DForm* pForm;   // "zb3"
    int32_t nBaseId;   // the pet base shown, 0 = none
};
