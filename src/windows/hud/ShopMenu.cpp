#include "windows/hud/ShopMenu.h"

#include "data/ItemConfig.h"
#include "state/ItemCenter.h"
#include "state/ItemObj.h"
#include "state/UserData.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"

ShopMenuEx::ShopMenuEx() : byDirty(1), pForm(FormLookup::Form("shop2")), dwPage(0), nShopId(-1), byGoodsMode(1) {}

void ShopMenuEx::Update() {
    if (!pForm || !pForm->bOpened || !byDirty) return;
    byDirty = 0;
}

ShopMenu::ShopMenu()
    : byDirty(1), pForm(FormLookup::Form("shop")), pGoods(new ShopMenuEx()), nPage(0) {
}

ShopMenu::~ShopMenu() {
    delete pGoods;
}

void ShopMenu::Open(int shop) {
    if (!pForm) return;
    pGoods->nShopId = shop;
    pGoods->byGoodsMode = 1;
    pGoods->dwPage = 0;
    pGoods->byDirty = 1;
    byDirty = 1;
    pForm->Open(1);
    if (pGoods->pForm) pGoods->pForm->Open(1);
}

void ShopMenu::Close() {
    if (pForm) pForm->Close();
    if (pGoods->pForm) pGoods->pForm->Close();
}

void ShopMenu::Update() {
    pGoods->Update();
    if (!pForm || !pForm->bOpened || !byDirty) return;
    byDirty = 0;
}

int GetFixNeedGold() {
    constexpr int kGoldPerPoint = 75;
    ItemCenter* items = pChar ? pChar->itemCenter : nullptr;
    long long missing = 0;
    for (int slot = 0; items && slot < 10; slot++) {
        const ItemObj* worn = items->GetEquipBySlot(slot);
        if (!worn || !worn->pBase) continue;
        const int lost = worn->pBase->durability - worn->GetVal(3);
        if (lost > 0) missing += lost;
    }
    const long long gold = missing * kGoldPerPoint;
    return gold > 0x7fffffff ? 0x7fffffff : int(gold);
}
