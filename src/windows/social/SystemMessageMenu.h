#pragma once
#include <cstdint>

class DForm;
class DComponent;

// The scrolling notice banner "gonggao".
class SystemMessageMenu {
public:
    SystemMessageMenu();
    ~SystemMessageMenu();
    SystemMessageMenu(const SystemMessageMenu&) = delete;
    SystemMessageMenu& operator=(const SystemMessageMenu&) = delete;

    void Update();

    bool bShowing;
    char* szText;           // owned copy of the notice shown, or null
    DComponent* pTemplate;  // "gonggao", font size 24
    DForm* pForm;           // "gonggao"
    int32_t nStepTick;
    int32_t nScrollLeft;
    bool bLayoutPending;
};
