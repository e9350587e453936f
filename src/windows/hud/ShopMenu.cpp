#include "windows/hud/ShopMenu.h"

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
