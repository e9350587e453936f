#pragma once
#include <cstdint>

class DForm;
struct InterfaceEvent;

// The pet summoning window "cwchoujiang": three kinds, once or ten times.
class PetGetMenu {
public:
    PetGetMenu();
    PetGetMenu(const PetGetMenu&) = delete;
    PetGetMenu& operator=(const PetGetMenu&) = delete;

    void Open();
    void Close();
    // Every frame while the object has its form, open or not.
    void Update();

    DForm* pForm;
    uint8_t byDirty;
};

void NormalGetEvent(InterfaceEvent* pEvent, void* pParam);   // user value: the kind 1 to 3
void QuickGetEvent(InterfaceEvent* pEvent, void* pParam);
void CloseGetMenuEvent(InterfaceEvent* pEvent, void* pParam);
void msgFunNormal(void* pParam, int nAnswer);
void msgFunQuick(void* pParam, int nAnswer);
