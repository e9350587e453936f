#include "state/EquipCenter.h"

#include "state/AmzDataManager.h"
#include "state/ItemCenter.h"
#include "state/ItemObj.h"
#include "state/UserData.h"
#include "core/xnTime.h"
#include "windows/hud/FastEquipMenu.h"
#include "windows/hud/MainMenu.h"

EquipCenter::EquipCenter(AmzDataManager* records) : pListEquip(xnList::Create()), pAmzData(records) {}

EquipCenter::~EquipCenter() { pListEquip->Free(); }

void EquipCenter::Update() {
    if (!pAmzData) return;
    ItemCenter* items = pChar ? pChar->itemCenter : nullptr;
    while (AmzDataBase* ex = pAmzData->PopAmzData(2)) {
        ItemObj* item = items ? items->GetItemByIndex(ex->GetVal(ItemObj::EX_ITEM)) : nullptr;
        // An extension whose item is not here stays in the store without an owner.
        if (!item) continue;
        ex->byState = AmzDataBase::STATE_SEEN;
        item->SetExData(0, ex);
        if (items) items->_updateMenu();
        // Equipment restored right after entering the game is not offered.
        if (pChar->enterTick && uint32_t(xnGetTickCount() - pChar->enterTick) > kOfferAfterEnterMs && pMainMenu &&
            pMainMenu->pFastEquipMenu)
            pMainMenu->pFastEquipMenu->GetEquip(item);
    }
}
