#pragma once
#include <cstdint>
#include <string>

#include "core/xnList.h"

class DComponent;
class CPopMenuCtrl;

// One choice of a combo box.
struct CombEntry {
    int32_t nParam;
    std::string szText;
};

// A combo box: a button pops up a menu of the entries; the caption shows the choice.
class CCtrlComb {
public:
    CCtrlComb(DComponent* pCaption, DComponent* pButton);
    ~CCtrlComb();
    CCtrlComb(const CCtrlComb&) = delete;
    CCtrlComb& operator=(const CCtrlComb&) = delete;

    void AddString(const char* szText, int nParam);
    // Frees the entries; a kept choice past them answers as no choice.
    void ClearString();
    void ClickDown();
    // Indexes outside the entries are ignored.
    void SetCurSel(int i);
    int GetSelParam();
    const char* GetSelTxt();

    CPopMenuCtrl* pMenu;   // owned
    int32_t nSel;          // -1 nothing chosen
    DComponent* pComp;
    xnList* pListStr;      // CombEntry*, owned

private:
    CombEntry* _Sel();
};
