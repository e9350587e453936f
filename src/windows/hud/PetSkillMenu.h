#pragma once
#include <cstdint>

#include "windows/hud/SlaveMenuCtrl.h"

class DForm;
struct xnList;
struct InterfaceEvent;

// The pet skill tab "cwskill" with its book list "cwskil2": fifty book cells on five pages.
class PetSkillMenu : public SlaveMenuObj {
public:
    enum { BOOK_CELLS = 50, BOOKS_PER_PAGE = 10 };

    PetSkillMenu();
    ~PetSkillMenu() override;

    void Open(int nEffect) override;
    void Close() override;
    void Update();
    // The pet skill books of the bag, in the item center's order.
    void FillBooks();

    int32_t nSelBook;
    DForm* pFormBook;   // "cwskil2"
    xnList* pListBook;  // ItemObj*, not owned, refilled every frame
    uint8_t byDirty;
};

void ClickPetLearnButton(InterfaceEvent* pEvent, void* pParam);
void CFPetSkillClick(int nPart, char* szName, void* pParam);
void PetGoMallEvent2(void* pParam, int nAnswer);
