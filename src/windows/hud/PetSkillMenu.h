#pragma once
#include <cstdint>

#include "windows/hud/SlaveMenuCtrl.h"

class DForm;
class ItemObj;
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
    // The chosen book in the bag now (the first book until one is chosen); null when the
    // chosen book has left the bag.
    ItemObj* SelectedBook();

    int32_t nSelBook;   // position of the chosen book at the last refresh, -1 once it left
    DForm* pFormBook;   // "cwskil2"
    xnList* pListBook;  // ItemObj*, not owned, refilled every frame
    uint8_t byDirty;
    // The chosen book's item index, 0 = none chosen since opening. Items that leave or come
    // move the positions of the books, and a kept position would learn another book.
    int32_t nSelBookItem;
};

void ClickPetLearnButton(InterfaceEvent* pEvent, void* pParam);
void CFPetSkillClick(int nPart, char* szName, void* pParam);
void PetGoMallEvent2(void* pParam, int nAnswer);
