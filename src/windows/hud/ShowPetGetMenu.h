#pragma once
#include <cstdint>

class DForm;
class DComponent;
struct xnList;

// The summon result window "cwhuode": one pet in the single cell or up to ten pets.
class ShowPetGetMenu {
public:
    ShowPetGetMenu();
    ~ShowPetGetMenu();
    ShowPetGetMenu(const ShowPetGetMenu&) = delete;
    ShowPetGetMenu& operator=(const ShowPetGetMenu&) = delete;

    // Empties the result cells and the result list.
    void ReFreshMenu();
    void Open();

    xnList* pListResult;   // SlaveBasic*, not owned
    DForm* pForm;          // "cwhuode"
    DComponent* pIcon[10]; // "sk%d"
    DComponent* pName[10]; // "s%d"
    DComponent* pCell[10]; // "gezi%d"
};
