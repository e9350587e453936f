#pragma once
#include <cstdint>

class DForm;
class DComponent;

// The featured goods of the mall, "mall2".
class MallMenuEx {
public:
    MallMenuEx();
    MallMenuEx(const MallMenuEx&) = delete;
    MallMenuEx& operator=(const MallMenuEx&) = delete;

    void Update();

    uint8_t byDirty;
    DForm* pForm;   // "mall2"
};

// The item mall "mall" with its featured list "mall2" (MallMenuEx).
class MallMenu {
public:
    MallMenu();
    ~MallMenu();
    MallMenu(const MallMenu&) = delete;
    MallMenu& operator=(const MallMenu&) = delete;

    // Opens on the second goods page.
    void Open();
    void Close();
    void Update();

    uint8_t byDirty;
    DForm* pForm;   // "mall"
    int32_t nType;   // tab 1 to 6
    int32_t nWeapon;
    int32_t nBody;
    int32_t nHorse;
    int32_t nDir;
    MallMenuEx* pMallEx;
};
