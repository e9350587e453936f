#pragma once
#include <cstdint>

class DForm;
struct InterfaceEvent;

// The pet rename dialog "cwgaiming".
class ChangePNameMenu {
public:
    static constexpr int kNameBytes = 10;

    ChangePNameMenu();
    ChangePNameMenu(const ChangePNameMenu&) = delete;
    ChangePNameMenu& operator=(const ChangePNameMenu&) = delete;

    void Open(int nPetNumber);
    // Empties the name edit and closes.
    void Close();
    // Keeps the edit at kNameBytes bytes of whole characters.
    void Update();

    int32_t nPet;            // 1-based position in the pet list given to Open, 0 = none
    DForm* pForm;
    uint8_t byDirty;
    uint32_t dwPetId;        // the pet at that position when the window opened
    char szAskName[21];      // the name the question asks about, kept for its answer
};

void ClickToChgPName(InterfaceEvent* pEvent, void* pParam);
void ChgPNameReturnEvent(void* pParam, int nAnswer);
