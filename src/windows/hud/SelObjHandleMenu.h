#pragma once
#include <cstdint>

class DForm;
class DComponent;

// The actions on a selected player, "mubiao".
class SelObjHandleMenu {
public:
    SelObjHandleMenu();
    SelObjHandleMenu(const SelObjHandleMenu&) = delete;
    SelObjHandleMenu& operator=(const SelObjHandleMenu&) = delete;

    void Open();

    DForm* pForm;   // "mubiao"
};
