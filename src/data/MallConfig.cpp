/*
 * Loads priced goods from config files into owning lists and looks them up by id. Mall goods form
 * one flat list tagged with a page, while each NPC shop carries its own goods list. Mall lookups
 * share one search routine over the list in the player's item center; shop lookups scan the loaded
 * shops first and then that shop's goods. Searches run from the front, so the first of several
 * equal ids wins.
 */
#include "data/MallConfig.h"

#include "data/CfgReader.h"
#include "state/ItemCenter.h"
#include "state/UserData.h"

MallConfig::MallConfig() : pList(xnList::Create()) {}
MallConfig::~MallConfig() { FreeRecordList<MallGoods>(pList); }

void MallConfig::LoadFile(const char* path) {
    CfgReader cfg(path);
    for (int page = 0; cfg.SetSection(page); ++page) {
        int n = cfg.Count("itemcount", "0");
        // Keys count from 1: an itemcount of 2 reads itemid1 and itemid2.
        for (int i = 1; i <= n; ++i) {
            auto* g = new MallGoods;
            g->itemId = static_cast<uint32_t>(cfg.IntN("itemid%d", i, "0"));
            g->price = static_cast<uint32_t>(cfg.IntN("itemprice%d", i, "100"));
            g->discount = static_cast<uint32_t>(cfg.IntN("itemdiscount%d", i, "100"));
            g->limitCounter = cfg.IntN("flag%d", i, "-1");
            g->limit = cfg.IntN("limit%d", i, "0");
            g->page = static_cast<uint8_t>(page);
            pList->Add(g);
        }
    }
}

MallGoods* MallConfig::FindGoods(const xnList* goods, int page, int itemId) {
    if (goods == nullptr) return nullptr;
    for (int i = 0; i < goods->nCount; ++i) {
        auto* g = static_cast<MallGoods*>(goods->pItems[i]);
        // A negative page matches every page, which is how the lookup without a page works. With
        // page 6, an equal item id on page 2 is passed over.
        if (g->itemId == static_cast<uint32_t>(itemId) && (page < 0 || g->page == page)) return g;
    }
    return nullptr;
}

const xnList* MallConfig::serverGoods() {
    // Without a character or its item center there is no list, and FindGoods turns that null into
    // "not found".
    return (pChar && pChar->itemCenter) ? pChar->itemCenter->mallGoods : nullptr;
}

MallGoods* MallConfig::GetCfg(unsigned char page, int itemId) const { return FindGoods(serverGoods(), page, itemId); }
MallGoods* MallConfig::GetCfg(int itemId) const { return FindGoods(serverGoods(), -1, itemId); }

ShopInfoCfg::ShopInfoCfg() : pListGoods(xnList::Create()) {}
ShopInfoCfg::~ShopInfoCfg() { FreeRecordList<ShopItemCfg>(pListGoods); }

ShopItemCfg* ShopInfoCfg::GetItemCfg(int itemId) const {
    for (int i = 0; i < pListGoods->nCount; ++i) {
        auto* g = static_cast<ShopItemCfg*>(pListGoods->pItems[i]);
        if (g->itemId == itemId) return g;
    }
    return nullptr;
}

ShopConfig::ShopConfig() : pList(xnList::Create()) {}
// The list holds untyped pointers, so the type named here must match what LoadFile added; the
// shop's destructor then releases its goods.
ShopConfig::~ShopConfig() { FreeRecordList<ShopInfoCfg>(pList); }

void ShopConfig::LoadFile(const char* path) {
    CfgReader cfg(path);
    for (int s = 0; cfg.SetSection(s); ++s) {
        auto* shop = new ShopInfoCfg;
        shop->shopId = cfg.SectionId();
        int n = cfg.Count("itemcount", "0");
        for (int i = 1; i <= n; ++i) {
            auto* g = new ShopItemCfg;
            g->shopId = shop->shopId;
            g->itemId = cfg.IntN("itemid%d", i, "0");
            g->price = cfg.IntN("itemprice%d", i, "100");
            g->limit = cfg.IntN("itemlimit%d", i, "0");
            g->refresh = static_cast<uint8_t>(cfg.IntN("itemreflushtime%d", i, "0"));
            g->currency = static_cast<uint8_t>(cfg.IntN("itemcost%d", i, "0"));
            shop->pListGoods->Add(g);
        }
        pList->Add(shop);
    }
}

ShopInfoCfg* ShopConfig::GetCfg(int shopId) const {
    for (int i = 0; i < pList->nCount; ++i) {
        auto* shop = static_cast<ShopInfoCfg*>(pList->pItems[i]);
        // A second shop with the same id stays in the list, but its goods cannot be reached by id.
        if (shop->shopId == shopId) return shop;
    }
    return nullptr;
}

ShopItemCfg* ShopConfig::GetCfg(int shopId, int itemId) const {
    ShopInfoCfg* shop = GetCfg(shopId);
    // An unknown shop and an item the shop does not sell both give null, so callers cannot tell
    // them apart.
    return shop ? shop->GetItemCfg(itemId) : nullptr;
}

MallConfig theMallConfig;
ShopConfig theShopConfig;
