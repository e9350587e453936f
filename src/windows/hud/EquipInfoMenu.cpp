#include "windows/hud/EquipInfoMenu.h"

#include "data/ItemConfig.h"
#include "state/ItemObj.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"

EquipInfoMenu::EquipInfoMenu()
    : byDirty(1), pForm(FormLookup::Form("zb1")), pItem(nullptr), pBase(nullptr), nMode(0), pGoods(nullptr), pFormCompare(FormLookup::Form("zbduibi")), nBtn2X(0), pfnCustom(nullptr) {
    szCustomSpr[0] = szCustomSpr[1] = nullptr;
    if (pForm) pForm->byZOrder = 14;
    if (pFormCompare) pFormCompare->byZOrder = 14;
    if (DComponent* btn = FormLookup::Comp(pForm, "cz2")) nBtn2X = btn->nX;
}

void EquipInfoMenu::Open(ItemObj* item, int mode) {
    if (!item) return;
    Open(item->pBase, mode, nullptr);
    pItem = item;
}

void EquipInfoMenu::Open(ItemExBase* base, int mode, void* goods) {
    if (!pForm || !base) return;
    pItem = nullptr;
    pBase = base;
    nMode = mode;
    pGoods = goods;
    byDirty = 1;
    if (DComponent* btn = pForm->GetComponent("cz2")) btn->SetPosX(nBtn2X, 0);
    pForm->Open(1);
}

void EquipInfoMenu::Close() {
    if (pForm) pForm->Close();
    if (pFormCompare) pFormCompare->Close();
}

void EquipInfoMenu::SetCallBackEvent(void (*pfn)(void*, unsigned char)) { pfnCustom = pfn; }

void EquipInfoMenu::SetButtonSpr(const char* first, const char* second) {
    szCustomSpr[0] = first;
    szCustomSpr[1] = second;
}

void EquipInfoMenu::Update() {
    if (!pForm || !pForm->bOpened || !byDirty) return;
    byDirty = 0;
}
