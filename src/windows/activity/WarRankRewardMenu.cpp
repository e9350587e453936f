/*
 * Runs the shop where arena points are exchanged for goods. Update fills one list row per article
 * of the shop table and stores the article as the icon's tag; ClickExchange reads that tag back,
 * asks for an amount and BuyCount sends the purchase. Redraws happen only while the form is open
 * and byDirty is set.
 */
#include "windows/activity/WarRankRewardMenu.h"

#include <cstring>

#include "core/xnList.h"
#include "data/ItemConfig.h"
#include "data/MallConfig.h"
#include "state/FortCenter.h"
#include "state/ItemCenter.h"
#include "state/UserData.h"
#include "ui/CCtrlFrame.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"
#include "ui/ListBuilder.h"
#include "windows/hud/DComDisplay.h"
#include "windows/hud/GetNumMenu.h"
#include "windows/hud/MainMenu.h"

namespace {

constexpr uint8_t kCmdArenaState = 119;
constexpr int kListX = 40, kListY = 135, kListW = 360, kListH = 355, kListGap = 5, kListStep = 90;
constexpr int kMaxCount = 1000;

// Called with the chosen amount; 0 or less buys nothing. The article comes back as the param that
// ClickExchange handed over.
void BuyCount(int count, void* param) {
    const ShopItemCfg* goods = static_cast<const ShopItemCfg*>(param);
    if (count > 0 && goods && pChar && pChar->itemCenter)
        pChar->itemCenter->BuyShopItem(WarRankRewardMenu::kShopId, goods->itemId, count);
}

void ClickExchange(int part, char* name, void* param) {
    // The list reports touches on its parts by component name; only names starting with "dh", the
    // exchange button, go on.
    if (!name || std::strncmp(name, "dh", 2) != 0 || !param) return;
    DForm* form = static_cast<WarRankRewardMenu*>(param)->pForm;
    CCtrlFrame* list = form ? form->pFrame : nullptr;
    DComponent* icon = list ? list->GetFPComp(part, "ico1") : nullptr;
    ShopItemCfg* goods = icon ? static_cast<ShopItemCfg*>(icon->GetTag()) : nullptr;
    if (goods && pMainMenu && pMainMenu->pGetNumMenu) pMainMenu->pGetNumMenu->Open(BuyCount, kMaxCount, 0, goods);
}

}  // namespace

WarRankRewardMenu::WarRankRewardMenu() : pForm(FormLookup::Form("jjcduihuan")), byDirty(1) {
    static const char* const kRow[] = {"gezi1", "ico1", "name", "z", "jf", "dh"};
    // The last argument is the number of names in kRow and must change with it.
    if (CCtrlFrame* list = gfun_AttachList(pForm, kListX, kListY, kListW, kListH, "d", kRow, 6)) {
        list->nSpace = kListGap;
        list->nPageSize = kListStep;
        list->SetEventEx(ClickExchange, this);
    }
    FormLookup::Comp(pForm, "total");
}

void WarRankRewardMenu::Open() {
    if (!pForm) return;
    if (pChar) pChar->SendCmd(UserData::kGroup, kCmdArenaState);
    // Set on each opening, so the points total is drawn again even if the goods are the same.
    byDirty = 1;
    pForm->Open(1);
}

void WarRankRewardMenu::Close() {
    if (pForm) pForm->Close();
}

void WarRankRewardMenu::Update() {
    if (!pForm || !pForm->bOpened || !byDirty) return;
    // Cleared before the checks: points that arrive later need byDirty set again to be shown.
    byDirty = 0;
    ShopConfig* shops = ShopConfig::GetInstance();
    ShopInfoCfg* shop = shops ? shops->GetCfg(kShopId) : nullptr;
    CCtrlFrame* list = pForm->pFrame;
    if (!shop || !list) return;
    const int n = shop->pListGoods->nCount;
    list->SetFPCnt(n, false, false);
    ItemConfig* items = ItemConfig::GetInstance();
    for (int i = 0; i < n; i++) {
        ShopItemCfg* goods = static_cast<ShopItemCfg*>(shop->pListGoods->pItems[i]);
        if (DComponent* icon = list->GetFPComp(i, "ico1")) {
            SetItemToDCom(icon, goods->itemId);
            // ClickExchange finds the article through this tag. It points into the shop table, so
            // the table's entries must stay in place while the rows exist.
            icon->SetTag(goods);
        }
        if (DComponent* name = list->GetFPComp(i, "name"))
            SetItemNameToDCom(name, items ? items->GetItemBase(uint16_t(goods->itemId)) : nullptr);
        if (DComponent* price = list->GetFPComp(i, "jf")) price->SetCaptionEx("%d", 1, goods->price);
    }
    FortCenter* fort = pChar ? pChar->fortCenter : nullptr;
    WarRankData* mine = fort ? fort->GetWarRankData(pChar->uin) : nullptr;
    // Without a standing the total keeps its previous text, while the goods above are still
    // listed.
    if (DComponent* total = pForm->GetComponent("total"); total && mine) total->SetCaptionEx("%d", 1, mine->nScore);
}
