#pragma once
#include <cstdint>

class DComponent;
class CCtrlRadio;

// One choice of a radio group: the user value of its component's callback.
struct CtrlRadioEntry {
    CCtrlRadio* pGroup;
    DComponent* pComp;
    int32_t nIndex;
};

// A radio group over n components of a form: a tap marks one, the others lose the mark.
class CCtrlRadio {
public:
    CCtrlRadio(DComponent** ppComps, int n);
    ~CCtrlRadio();
    CCtrlRadio(const CCtrlRadio&) = delete;
    CCtrlRadio& operator=(const CCtrlRadio&) = delete;

    // -1 or n clears every mark.
    void SetSel(int i);
    int GetSel();

    int32_t nSel;
    CtrlRadioEntry* pEntry;   // owned, nCount entries
    int32_t nCount;
};
