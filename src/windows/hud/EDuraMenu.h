#pragma once
#include <cstdint>

class DForm;
class DComponent;

// The broken-equipment warning "xiuli2" and the repair dialog "xiuli".
class EDuraMenu {
public:
    EDuraMenu();
    EDuraMenu(const EDuraMenu&) = delete;
    EDuraMenu& operator=(const EDuraMenu&) = delete;

    void Open();
    void Close();
    void Update();

    DForm* pForm;      // "xiuli2"
    DForm* pFormFix;   // "xiuli"
    uint8_t byDirty;
};
