#include "windows/trade/MakeSkillMenu.h"

#include "ui/DForm.h"
#include "ui/FormLookup.h"
#include "state/UserData.h"

MakeSkillMenu::MakeSkillMenu()
    : pFormChoose(FormLookup::Form("zhizuo2")), pFormInfo(FormLookup::Form("zhizuo5")), pFormBoard(FormLookup::Form("zhizuo3")), byMakeType(0), nClass(0), nSelRow(-1), nShowSkill(0), pCurMake(nullptr), pFormList(FormLookup::Form("zhizuo4")), byDirty(1) {
    pForm = FormLookup::Form("zhizuo1");
}

void MakeSkillMenu::Open(int effect) {
    if (!pForm) return;
    byDirty = 1;
    pForm->Open(uint8_t(effect));
}

void MakeSkillMenu::OpenMenu(int kind) {
    if (kind >= 1 && kind <= 3) {
        if (pFormInfo) pFormInfo->Open(2);
    } else if (kind >= 4 && kind <= 8) {
        nShowSkill = kind;
        byMakeType = uint8_t(kind - 4);
        nSelRow = -1;
        Open(2);
    }
}

void MakeSkillMenu::StartMake(MakeSkillTag* make) {
    if (!make) return;
    pCurMake = make;
    if (pFormBoard) pFormBoard->Open(1);
}

void MakeSkillMenu::Update() {
    if (!pForm || !pForm->bOpened || !byDirty) return;
    byDirty = 0;
}

int MakeSkillMenu::GetPowerMax() {
    const int lv = pChar ? pChar->GetLevel() : 1;
    if (lv < 40) return 70;
    if (lv >= 100) return 210;
    return 90 + (lv / 10 - 4) * 20;
}
