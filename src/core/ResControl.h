#pragma once

#include "data/CSingleton.h"

struct xnList;

struct ResControlObj {
    int nLv;       // level threshold
    char* szRes;   // owned: address of the resource pack's version list
};

// Which extra resource pack a player of a level needs ("cfg/ResControl.txt"; thresholds
// listed from the highest down).
class ResControl : public CSingleton<ResControl> {
public:
    ResControl();
    ~ResControl() override;

    // Empties the table, then one entry per section in file order.
    void Load(const char* szFile);
    // First entry whose level is at most nLv; null when none.
    ResControlObj* GetByLv(int nLv);

    xnList* pListLv;
};

extern ResControl theResControl;
