/*
 * Shows a tooltip for an owned piece or a bare table entry, a second form with the comparison and
 * set bonuses, and carries out the tooltip's buttons. Open() stores what is shown, lays out the
 * buttons for the mode and fills the second form at once, then leaves the main text to the next
 * Update() through the dirty mark. Purchases go through the number pad, so the chosen goods wait
 * in file-level variables until it answers. The Tip functions take their forms, items and goods as
 * arguments and need no EquipInfoMenu.
 */
#include "windows/hud/EquipInfoMenu.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "core/xnList.h"
#include "core/xnTime.h"
#include "data/EquipConfig.h"
#include "data/HorseBaseCfg.h"
#include "data/ItemConfig.h"
#include "state/ClientFlagCenter.h"
#include "state/ItemCenter.h"
#include "state/ItemObj.h"
#include "state/UserData.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"
#include "ui/SpecialTextCenter.h"
#include "ui/TabMenuCtrl.h"
#include "data/MallConfig.h"
#include "windows/hud/BagMenu.h"
#include "windows/hud/DComDisplay.h"
#include "windows/hud/GetNumMenu.h"
#include "windows/hud/MainMenu.h"
#include "windows/social/ChatMenu.h"
#include "windows/social/ItemChooseMenu.h"
#include "windows/trade/EquipStarMenu.h"
#include "windows/trade/MallMenu.h"

namespace {

ItemCenter* Items() { return pChar ? pChar->itemCenter : nullptr; }

void Tip(const char* text) {
    if (pMainMenu) pMainMenu->PopTipMsg("%s", text);
}

void Caption(DComponent* c, const char* text, int r, int g, int b) { SetCaptionRGB(c, text, r, g, b); }

// The pad's purchase, kept by value: the tooltip may show something else when it answers.
TipGoods s_padMall;
// Set just before the pad opens and read back in its callback, since the pad is given a null
// parameter. A later purchase overwrites them, so they describe the most recent pad.
int32_t s_padShop = 0, s_padShopItem = 0;

void fun_cbBuyMallNum(int count, void*) {
    // Looked up again at the answer: if the current list has no goods with this item id and page,
    // nothing is bought.
    MallGoods* g = s_padMall.FindMall();
    if (g && Items()) Items()->BuyMallItem(g->page, int(g->itemId), count);
}

void fun_cbBuyShopNum(int count, void*) {
    if (Items()) Items()->BuyShopItem(s_padShop, s_padShopItem, count);
}

// Any answer but 1 leaves both the item and the tooltip as they are. After a 1 the tooltip closes
// even if the item could no longer be found.
void fun_cbDestroyEquip(void* param, int answer) {
    if (answer != 1) return;
    TipDestroyAnswered(param);
    if (pMainMenu && pMainMenu->pEquipInfoMenu) pMainMenu->pEquipInfoMenu->Close();
}

void ClickEquipInfoBtn1(InterfaceEvent* ev, void* param) {
    if (ev && ev->byEvent == INTERFACE_EVENT_CLICK && param) static_cast<EquipInfoMenu*>(param)->ClickButton(0);
}

void ClickEquipInfoBtn2(InterfaceEvent* ev, void* param) {
    if (ev && ev->byEvent == INTERFACE_EVENT_CLICK && param) static_cast<EquipInfoMenu*>(param)->ClickButton(1);
}

void ClickEquipDestroy(InterfaceEvent* ev, void* param) {
    if (ev && ev->byEvent == INTERFACE_EVENT_CLICK && param) static_cast<EquipInfoMenu*>(param)->ClickDestroy();
}

SpecialTextCenter* Rich(DComponent* c) { return c ? c->pSText : nullptr; }

}  // namespace

// Bit j of the mask selects kJobs[j]: mask 6 (bits 1 and 2) gives the second and third names. Mask
// 0 gives an empty string, and bits above the fifth add no text.
char* ChangeJobToTxt(char* out, int mask) {
    out[0] = 0;
    if (mask == 31) {
        strcpy(out, "\xce\xde");  // 无
        return out;
    }
    static const char* const kJobs[5] = {"\xce\xde  ", "\xd5\xbd\xca\xbf  ", "\xb7\xa8\xca\xa6  ", "\xc7\xb9\xca\xd6  ", "\xc4\xc1\xca\xa6"};  // 无 / 战士 / 法师 / 枪手 / 牧师
    for (int j = 0; j < 5; j++)
        if ((mask >> j) & 1) strcat(out, kJobs[j]);
    return out;
}

// Days, hours and minutes are cut out of one count of seconds: 93784 left gives 1 day, then 7384 /
// 3600 = 2 hours, then 184 / 60 = 3 minutes. Odd seconds are dropped, so the last 59 read as all
// zeros.
void FormatTimeLeft(char* out, int size, int expireSec) {
    // An expired item reads 0, never the huge number of a negative span taken unsigned.
    int64_t s = int64_t(expireSec) - int64_t(xnGetSecCount());
    if (s < 0) s = 0;
    snprintf(out, size_t(size), "\xca\xa3\xd3\xe0\xca\xb1\xbc\xe4:%d\xcc\xec%d\xd0\xa1\xca\xb1%d\xb7\xd6", int(s / 86400), int(s % 86400 / 3600), int(s % 3600 / 60));  // 剩余时间:%d天%d小时%d分
}

// Both marks are cleared first, so goods of an earlier open can't survive into another mode. In
// mode 4 data points to a MallGoods, which is copied; in mode 5 it is no pointer at all but the
// shop id itself, so the caller's data must match the mode.
void TipGoods::Set(int mode, void* data) {
    bMall = false;
    nShopId = 0;
    if (mode == 4 && data) {
        bMall = true;
        mall = *static_cast<MallGoods*>(data);
    } else if (mode == 5) {
        nShopId = int32_t(reinterpret_cast<intptr_t>(data));
    }
}

// Returns the list's own record rather than the kept copy, so the caller sees the current limit
// and counter. Both id and page must match, because the same item may be listed on more than one
// page.
MallGoods* TipGoods::FindMall() const {
    ItemCenter* items = Items();
    if (!bMall || !items) return nullptr;
    for (int i = 0; i < items->mallGoods->nCount; i++) {
        MallGoods* g = static_cast<MallGoods*>(items->mallGoods->pItems[i]);
        if (g->itemId == mall.itemId && g->page == mall.page) return g;
    }
    return nullptr;
}

void TipBuyMall(const TipGoods& goods) {
    MallGoods* g = goods.FindMall();
    // A limit of -1 marks goods that can't be bought, the same test that hides the button in
    // TipMallButtons().
    if (!g || g->limit == -1 || !pMainMenu || !pMainMenu->pGetNumMenu) return;
    int most = 1000;
    // A counter of -1 means purchases aren't counted and the pad allows 1000. Otherwise the rest
    // of the limit applies: limit 5 with 2 bought allows 3, with 5 bought the pad doesn't open,
    // and a rest of 3000 is cut to 1000.
    if (g->limitCounter != -1) {
        const int bought = pChar && pChar->flagCenter ? pChar->flagCenter->GetSLimitF(uint16_t(g->limitCounter & 0xFFFF)) : 0;
        if (g->limit <= bought) return;
        most = std::min(1000, g->limit - bought);
    }
    // Must be stored before the pad opens, as its callback works from this copy.
    s_padMall = goods;
    pMainMenu->pGetNumMenu->Open(fun_cbBuyMallNum, most, 0, nullptr);
}

void TipBuyShop(int shopId, int itemId) {
    if (!pMainMenu || !pMainMenu->pGetNumMenu) return;
    s_padShop = shopId;
    s_padShopItem = itemId;
    pMainMenu->pGetNumMenu->Open(fun_cbBuyShopNum, 1000, 0, nullptr);
}

void TipButton(DComponent* c, bool visible, int x, const char* pic) {
    if (!c) return;
    c->SetVisible(visible);
    if (x >= 0) c->SetPosX(x, 0);
    if (pic) c->SetViewSpr(pic);
}

// kept receives the pointers, not the text, so the strings must live as long as kept is used. A
// null picture hides its button, and the first button takes the centre place when there is no
// second.
void TipButtonSpr(DForm* form, const char* (&kept)[2], const char* first, const char* second) {
    kept[0] = first;
    kept[1] = second;
    TipButton(FormLookup::Comp(form, "cz1"), first != nullptr, second ? kTipTwoButtonsX : kTipOneButtonX, first);
    TipButton(FormLookup::Comp(form, "cz2"), second != nullptr, -1, second);
}

// An owned item takes precedence over the entry. With neither, the icon keeps what it showed
// before.
void TipIcon(DForm* form, ItemObj* item, ItemExBase* base) {
    DComponent* icon = form ? form->GetComponent("ico") : nullptr;
    if (item)
        SetItemToDCom(icon, item);
    else if (base)
        SetItemToDCom(icon, int(base->id));
}

// Three layouts come out of this for types 2 and 8: goods on sale put buy at 86 with try-on beside
// it, and goods not on sale hide buy and move try-on to the single place at 158. Other types have
// no try-on. The sale state comes from the kept copy, not from the current list.
void TipMallButtons(DComponent* b1, DComponent* b2, const TipGoods& goods, int type) {
    const bool sold = goods.bMall && goods.mall.limit != -1;
    TipButton(b1, sold, kTipOneButtonX, "BT_GM_CZ.png");
    if (type == 2 || type == 8) {
        // The first call placed the button as if it stood alone, so it is moved aside here with
        // its picture kept.
        if (sold) TipButton(b1, true, kTipTwoButtonsX, nullptr);
        TipButton(b2, true, sold ? -1 : kTipOneButtonX, type == 2 ? "BT_SHICHUANG.png" : "BT_SHIQI.png");
    } else {
        TipButton(b2, false, -1, nullptr);
    }
}

void TipSharedAction(int mode, ItemObj* item, ItemExBase* base, const TipGoods& goods) {
    ItemCenter* items = Items();
    switch (mode) {
    case 1:
        if (item && items) items->SetItemBank(item);
        break;
    case 4:
        TipBuyMall(goods);
        break;
    case 5:
        // In the NPC shop an owned item is sold and a table entry is bought. Buying needs a row
        // for this shop and item id; without one the click has no effect.
        if (item) {
            if (items) items->SellItem(item);
        } else {
            ShopConfig* shops = ShopConfig::GetInstance();
            ShopItemCfg* g = shops && base ? shops->GetCfg(goods.nShopId, base->id) : nullptr;
            if (g) TipBuyShop(g->shopId, g->itemId);
        }
        break;
    case 7:
        if (item && pMainMenu && pMainMenu->pChatMenu) {
            pMainMenu->pChatMenu->InsertItem(item);
            if (pMainMenu->pChatMenu->pItemChoose) pMainMenu->pChatMenu->pItemChoose->Close();
        }
        break;
    default:
        break;
    }
}

void TipAskDestroy(ItemObj* item, void (*answer)(void*, int)) {
    if (pMainMenu && item)
        pMainMenu->PopAskMsgBox("\xb4\xcb\xce\xef\xc6\xb7\xbd\xcf\xce\xaa\xd5\xe4\xb9\xf3,\xca\xc7\xb7\xf1\xc8\xb7\xc8\xcf\xcf\xfa\xbb\xd9?", answer,  // 此物品较为珍贵,是否确认销毁?
                                reinterpret_cast<void*>(intptr_t(item->GetVal(ItemObj::VAL_INDEX))), 1);
}

void TipDestroyAnswered(void* param) {
    ItemCenter* items = Items();
    ItemObj* item = items ? items->GetItemByIndex(int(reinterpret_cast<intptr_t>(param))) : nullptr;
    if (item) items->DestroyItem(item);
}

bool TipTryOn(ItemExBase* base) {
    MallMenu* mall = pMainMenu ? pMainMenu->pMallMenu : nullptr;
    if (!base) return false;
    if (base->type == 2) {
        // An entry with sex 0 fits everyone; otherwise it must equal the character's sex plus 1,
        // so a character of sex 0 needs an entry of sex 1. Skins up to 1500 skip the test, and a
        // missing character counts as a mismatch.
        if (base->sex != 0 && base->skin > 1500 && (!pChar || base->sex != pChar->sex + 1)) {
            Tip("\xd0\xd4\xb1\xf0\xb2\xbb\xb7\xfb\xa3\xac\xce\xde\xb7\xa8\xca\xd4\xb4\xa9");  // 性别不符，无法试穿
            return false;
        }
        // A body preview drops the mount, while a mount preview further down keeps the body.
        // byDirty tells the mall window that the preview changed.
        if (mall) {
            mall->nBody = base->skin;
            mall->nHorse = 0;
            mall->byDirty = 1;
        }
        return true;
    }
    if (base->type == 8) {
        HorseBaseCfg* horses = HorseBaseCfg::GetInstance();
        if (HorseBasic* horse = horses ? horses->GetBasic(base->skin) : nullptr) {
            if (mall) {
                mall->nHorse = horse->skin[0];
                mall->byDirty = 1;
            }
        }
        // The result is true even for a mount the table lacks; the preview then stays unchanged
        // but the tooltip may close.
        return true;
    }
    return false;
}

EquipInfoMenu::EquipInfoMenu()
    : byDirty(1), pForm(FormLookup::Form("zb1")), pItem(nullptr), pBase(nullptr), nMode(0), pGoods(nullptr),
      pFormCompare(FormLookup::Form("zbduibi")), nBtn2X(0), pfnCustom(nullptr) {
    szCustomSpr[0] = szCustomSpr[1] = nullptr;
    if (pForm) pForm->byZOrder = 14;
    if (pFormCompare) pFormCompare->byZOrder = 14;
    if (DComponent* c = FormLookup::Comp(pForm, "cz1")) c->SetEvent(ClickEquipInfoBtn1, this);
    if (DComponent* c = FormLookup::Comp(pForm, "cz2")) {
        c->SetEvent(ClickEquipInfoBtn2, this);
        // Remembered because a mode may move "cz2" to the single-button place; _applyMode() puts
        // it back from here at each open.
        nBtn2X = c->nX;
    }
    if (DComponent* c = FormLookup::Comp(pForm, "c1")) c->SetEvent(ClickEquipDestroy, this);
    char name[8];
    for (int i = 1; i <= 4; i++) {
        snprintf(name, sizeof name, "lx%d", i);
        if (DComponent* c = FormLookup::Comp(pForm, name)) c->nFontSize = 18;
        snprintf(name, sizeof name, "sz%d", i);
        if (DComponent* c = FormLookup::Comp(pForm, name)) c->nFontSize = 18;
    }
    if (DComponent* c = FormLookup::Comp(pFormCompare, "b1")) c->nOrder = 999;
}

// The fields must be set before _applyMode() and _compare(), which read them. goods is reset so
// the buttons can't act on a purchase from an earlier open. pItem is kept as a plain pointer and
// is not looked up again.
void EquipInfoMenu::Open(ItemObj* item, int mode) {
    if (!pForm || !item || !item->pBase) return;
    pItem = item;
    pBase = item->pBase;
    nMode = mode;
    pGoods = nullptr;
    goods = TipGoods();
    byDirty = 1;
    pForm->Open(1);
    _applyMode();
    _compare();
}

void EquipInfoMenu::Open(ItemExBase* base, int mode, void* data) {
    if (!pForm || !base) return;
    pItem = nullptr;
    pBase = base;
    nMode = mode;
    pGoods = data;
    goods.Set(mode, data);
    byDirty = 1;
    pForm->Open(1);
    _applyMode();
    // An entry gets no comparison with the worn piece, so the second form holds just the set block
    // here. It is cleared first because _setGroupInfo() appends, and closed if an earlier tooltip
    // left it open without a set to show now.
    SpecialTextCenter* text = Rich(pFormCompare ? pFormCompare->GetComponent("b1") : nullptr);
    if (text) text->ClearSText();
    if (base->setId && text) {
        _setGroupInfo(pFormCompare->GetComponent("b1"), base->setId);
        pFormCompare->Open(1);
    } else if (pFormCompare && pFormCompare->bOpened) {
        pFormCompare->Close();
    }
}

void EquipInfoMenu::_applyMode() {
    DComponent* b1 = pForm->GetComponent("cz1");
    DComponent* b2 = pForm->GetComponent("cz2");
    // Undoes the layout of the previous open: both buttons visible and "cz2" back home. Pictures
    // are not reset, so a mode that falls to the default keeps the last ones. Custom buttons
    // should therefore be set after Open(), or a "cz2" hidden by SetButtonSpr() would be shown
    // again.
    TipButton(b1, true, -1, nullptr);
    TipButton(b2, true, nBtn2X, nullptr);
    if (DComponent* c2 = pForm->GetComponent("c2")) c2->SetVisible(false);
    // The place chooses between pictures: zero or non-zero in modes 0 and 1, the value 2 in mode
    // 5. A table entry has no place and reads as 0.
    const int place = pItem ? pItem->GetVal(ItemObj::VAL_PLACE) : 0;
    switch (nMode) {
    case 0:
        TipButton(b1, true, kTipTwoButtonsX, pBase->type == 2 ? "BT_QH_CZ.png" : nullptr);
        TipButton(b2, true, -1, place != 0 ? "BT_XX_CZ.png" : "BT_ZB_CZ.png");
        break;
    case 1:
        TipButton(b1, true, kTipOneButtonX, place != 0 ? "BT_YH_QUCHU.png" : "BT_YH_CUNRU.png");
        TipButton(b2, false, -1, nullptr);
        break;
    case 2:
        TipButton(b1, true, kTipOneButtonX, "BT_YYJL.png");
        TipButton(b2, false, -1, nullptr);
        break;
    case 3:
        TipButton(b1, true, kTipOneButtonX, "BT_JSZY.png");
        TipButton(b2, false, -1, nullptr);
        break;
    case 4:
        TipMallButtons(b1, b2, goods, pBase->type);
        break;
    case 5:
        TipButton(b1, true, kTipOneButtonX, !pItem ? "BT_GM_CZ.png" : place == 2 ? "BT_HUIGOU.png" : "BT_KSCS.png");
        TipButton(b2, false, -1, nullptr);
        break;
    case 6:
        TipButton(b1, false, -1, nullptr);
        TipButton(b2, false, -1, nullptr);
        break;
    case 7:
        TipButton(b1, true, kTipOneButtonX, "BT_ZHANSHI.png");
        TipButton(b2, false, -1, nullptr);
        break;
    default:
        break;
    }
}

// Needs pItem and pBase set, so it belongs to the Open() for owned items. The second form ends up
// open if there is a worn piece to compare or a known set, and closed otherwise.
void EquipInfoMenu::_compare() {
    DComponent* b1 = pFormCompare ? pFormCompare->GetComponent("b1") : nullptr;
    SpecialTextCenter* text = Rich(b1);
    if (!text) return;
    text->ClearSText();
    bool show = false;
    ItemObj* worn = Items() ? Items()->GetEquipBySlot(pBase->slot) : nullptr;
    // Without the second test, the tooltip of the worn piece would compare it with itself.
    if (worn && worn != pItem) {
        text->AddSText(0, 0, true, "\xd3\xeb\xb5\xb1\xc7\xb0\xd7\xb0\xb1\xb8\xb6\xd4\xb1\xc8", 255, 255, 255);  // 与当前装备对比
        int mine[9], theirs[9];
        pItem->GetAllParam(mine);
        worn->GetAllParam(theirs);
        char line[64];
        for (int a = 0; a < ATTR_COUNT; a++) {
            // Differences are this piece minus the worn one: 120 against 100 gives "+20" in green,
            // 80 against 100 gives "-20" in red, the minus coming from the number itself. Equal
            // attributes are left out. The wider type keeps the subtraction from overflowing.
            const long long d = (long long)mine[a] - theirs[a];
            if (d == 0) continue;
            snprintf(line, sizeof line, "%s %s%lld", szAttribute[a], d > 0 ? "+" : "", d);
            if (d > 0)
                text->AddSText(0, 0, true, line, 0, 255, 0);
            else
                text->AddSText(0, 0, true, line, 230, 20, 16);
        }
        // Unlike the attributes, the score difference is written even when it is 0, and a gain has
        // no plus sign.
        const int d = pItem->GetScore() - worn->GetScore();
        snprintf(line, sizeof line, "\xd7\xb0\xb1\xb8\xc6\xc0\xb7\xd6 %d", d);  // 装备评分 %d
        if (d > 0)
            text->AddSText(0, 0, true, line, 0, 255, 0);
        else
            text->AddSText(0, 0, true, line, 230, 20, 16);
        show = true;
    }
    // The set is looked up before show is raised, since _setGroupInfo() adds nothing for an
    // unknown one and the form would open empty.
    if (pBase->setId && EquipGroupConfig::GetInstance() && EquipGroupConfig::GetInstance()->GetItem(pBase->setId)) {
        _setGroupInfo(b1, pBase->setId);
        show = true;
    }
    if (show)
        pFormCompare->Open(1);
    else if (pFormCompare->bOpened)
        pFormCompare->Close();
}

// Appends to whatever the component holds, so the caller clears it first. The order is heading,
// name with worn count, members, then bonus tiers.
void EquipInfoMenu::_setGroupInfo(DComponent* comp, int group) {
    SpecialTextCenter* text = Rich(comp);
    EquipGroupConfig* sets = EquipGroupConfig::GetInstance();
    EquipGroupInfo* info = sets ? sets->GetItem(group) : nullptr;
    if (!text || !info) return;
    ItemCenter* items = Items();
    text->AddSText(0, 0, true, "\xcc\xd7\xd7\xb0\xca\xf4\xd0\xd4", 204, 129, 11);  // 套装属性
    const int worn = items ? items->GetEquipCountInGroup(group) : 0;
    const int total = int(info->members.size());
    char line[160];
    // The count shown is capped at the number of members, so it can't read like 6/5; the tiers
    // below use the uncapped count.
    snprintf(line, sizeof line, "%s  (%d/%d)", info->name.c_str(), std::min(worn, total), total);
    text->AddSText(0, 0, true, line, 0, 255, 0);
    ItemConfig* table = ItemConfig::GetInstance();
    for (int id : info->members) {
        ItemExBase* base = table ? table->GetItemBase(uint16_t(id)) : nullptr;
        // A member missing from the item table gets no line but still counts in the total above.
        if (!base) continue;
        ItemObj* inSlot = items ? items->GetEquipBySlot(base->slot) : nullptr;
        // Compares table rows by address: the slot must hold this very entry, not just any piece
        // for the same slot.
        if (inSlot && inSlot->pBase == base)
            text->AddSText(0, 0, true, base->name.c_str(), 0, 255, 0);
        else
            text->AddSText(0, 0, true, base->name.c_str(), 127, 127, 127);
    }
    for (const EquipGroupVal& tier : info->bonuses) {
        snprintf(line, sizeof line, "%d\xbc\xfe:%s", int(tier.pieces), tier.text.c_str());  // %d件:%s
        // With 3 pieces worn, a 2-piece tier is coloured as reached and a 4-piece tier stays grey.
        if (worn >= tier.pieces)
            text->AddSText(0, 0, true, line, 180, 0, 255);
        else
            text->AddSText(0, 0, true, line, 127, 127, 127);
    }
}

void EquipInfoMenu::Close() {
    if (pForm) pForm->Close();
    if (pFormCompare) pFormCompare->Close();
}

void EquipInfoMenu::SetCallBackEvent(void (*pfn)(void*, unsigned char)) { pfnCustom = pfn; }

void EquipInfoMenu::SetButtonSpr(const char* first, const char* second) { TipButtonSpr(pForm, szCustomSpr, first, second); }

// Runs the action for the pressed button in the current mode and then closes the tooltip, even
// when the action found nothing to do. The one exception is a try-on that reports false. The
// shared modes go to TipSharedAction(), which also ignores the modes that have no action.
void EquipInfoMenu::ClickButton(int button) {
    ItemCenter* items = Items();
    ItemObj* item = pItem;
    bool close = true;
    if (button == 0) {
        switch (nMode) {
        case 0:
            if (!item) break;
            // Strengthening takes type 2 outside slot 9. For anything else the tip appears and the
            // tooltip still closes, since the break leaves close set.
            if (pBase->type != 2 || pBase->slot == 9) {
                Tip("\xb8\xc3\xd7\xb0\xb1\xb8\xb2\xbb\xc4\xdc\xc7\xbf\xbb\xaf");  // 该装备不能强化
                break;
            }
            if (pMainMenu && pMainMenu->pEquipStarMenu) pMainMenu->pEquipStarMenu->SetEquipItem(item);
            if (pMainMenu && pMainMenu->pBagMenu) pMainMenu->pBagMenu->Close();
            if (pMainMenu && pMainMenu->pEquipTab) pMainMenu->pEquipTab->Open(0, 0);
            break;
        case 2:
            // The clicked item is the second argument here but the first in the transfer below;
            // swapping them would reverse the roles of the two pieces.
            if (item && items && EquipStarMenu::sLvUpEquipObj) items->EquipEat(EquipStarMenu::sLvUpEquipObj, item);
            break;
        case 3:
            if (item && items) items->EquipTransfer(item, EquipStarMenu::sLvUpEquipObj);
            break;
        case 9:
            // Close() runs after the callback returns, so a tooltip that the callback opens on
            // this same menu is closed again.
            if (pfnCustom) pfnCustom(item, 0);
            break;
        default:
            TipSharedAction(nMode, item, pBase, goods);
            break;
        }
    } else {
        switch (nMode) {
        case 0:
            if (item && items) items->UseItem(item, true);
            break;
        case 1:
            if (item && items) items->SetItemBank(item);
            break;
        case 4:
            close = TipTryOn(pBase);
            break;
        case 9:
            if (pfnCustom) pfnCustom(item, 1);
            break;
        default:
            break;
        }
    }
    if (close) Close();
}

void EquipInfoMenu::ClickDestroy() {
    ItemObj* item = pItem;
    ItemCenter* items = Items();
    if (!item || !items) return;
    // Quality 0 or 1 is destroyed at once, unless it is a type 2 piece for which CheckAddPer()
    // holds. Quality 2 and above leads to the question, and the tooltip stays open until that is
    // answered.
    if (pBase->quality < 2 && !(pBase->type == 2 && item->CheckAddPer())) {
        items->DestroyItem(item);
        Close();
        return;
    }
    TipAskDestroy(item, fun_cbDestroyEquip);
}

void EquipInfoMenu::Update() {
    // The main form may be closed without going through Close(); the comparison is then taken down
    // here.
    if (pForm && !pForm->bOpened && pFormCompare && pFormCompare->bOpened) pFormCompare->Close();
    // The text is filled once per dirty mark. Changes to the item, and the time left, don't show
    // until byDirty is set again.
    if (!pForm || !pForm->bOpened || !byDirty || !pBase) return;
    byDirty = 0;
    DForm* f = pForm;
    ItemObj* item = pItem;
    ItemExBase* base = pBase;
    TipIcon(f, item, base);
    if (item)
        SetItemNameToDCom(f->GetComponent("name"), item);
    else
        SetItemNameToDCom(f->GetComponent("name"), base);
    const int slot = base->slot;
    // The bound keeps slots of 10 and above from reading past the names; they get an empty
    // caption.
    if (DComponent* c = f->GetComponent("buwei")) c->SetCaption(slot < 10 ? szEquipSlot[slot] : "", c->nCaptionAlign);
    char line[160];
    if (DComponent* c = f->GetComponent("najiu")) {
        if (slot == 9) {
            c->SetCaption("", c->nCaptionAlign);
        } else {
            // For equipment VAL_COUNT holds the current durability. An entry has none of its own
            // and shows the maximum twice, such as 50/50.
            snprintf(line, sizeof line, "\xc4\xcd\xbe\xc3:%d/%d", item ? item->GetVal(ItemObj::VAL_COUNT) : base->durability, base->durability);  // 耐久:%d/%d
            c->SetCaption(line, c->nCaptionAlign);
        }
    }
    const int level = pChar ? pChar->level : 0;
    snprintf(line, sizeof line, "\xca\xb9\xd3\xc3\xb5\xc8\xbc\xb6:%d", int(base->level));  // 使用等级:%d
    if (level < base->level)
        Caption(f->GetComponent("lv"), line, 230, 20, 16);
    else
        Caption(f->GetComponent("lv"), line, 255, 255, 255);
    // The sale price is left out for an entry in the NPC shop, where the player is buying, not
    // selling.
    SetItemLimitsToForm(f, base, item, !(nMode == 5 && !item), "moneyC15");
    if (DComponent* c1 = f->GetComponent("c1")) {
        bool show = false;
        // The destroy button needs an owned item that fails CheckEquip() and whose entry carries
        // the destroy flag, and it stays hidden in modes 5, 6, 7 and 9.
        if (nMode != 5 && nMode != 6 && nMode != 7 && nMode != 9 && item && Items() && !Items()->CheckEquip(item))
            show = base->GetItemFlag(ITEM_FLAG_DESTROY) != 0;
        c1->SetVisible(show);
    }
    SpecialTextCenter* attr[2] = {Rich(f->GetComponent("shuxing1")), Rich(f->GetComponent("shuxing2"))};
    SpecialTextCenter* refine = Rich(f->GetComponent("jl1"));
    for (SpecialTextCenter* t : attr)
        if (t) t->ClearSText();
    if (refine) refine->ClearSText();
    DComponent* score = f->GetComponent("pingfen");
    if (item) {
        int values[9];
        item->GetBaseData(values);
        const int star = item->GetStarLv();
        int shown = 0;
        // There are two places, filled by the first two non-zero attributes in table order; later
        // ones are not shown. The place is counted before the null test, so a missing component
        // uses up its turn.
        for (int a = 0; a < ATTR_COUNT && shown < 2; a++) {
            if (values[a] == 0) continue;
            SpecialTextCenter* t = attr[shown++];
            if (!t) continue;
            snprintf(line, sizeof line, "%s:%d", szAttribute[a], values[a]);
            t->AddSText(0, 0, false, line, 255, 255, 255);
            if (star != 0) {
                // The star bonus is in ten-thousandths: a value of 200 at 1500 gives 200 * 1500 /
                // 10000 = 30, shown as "+30". The product is taken in 64 bits because it could
                // overflow an int before the division.
                snprintf(line, sizeof line, "+%d", int(int64_t(values[a]) * item->GetStarPer(star) / 10000));
                t->AddSText(1, 0, false, line, 0, 255, 0);
            }
        }
        // The refine level is the low byte read as signed, so 255 becomes -1. Level 0 means not
        // refined and skips the lookup.
        const int refineLv = int8_t(item->GetExData(0, ItemObj::EX_ABSORB) & 0xFF);
        EquipEatConfig* eat = EquipEatConfig::GetInstance();
        EquipEatLv* lv = refineLv != 0 && eat ? eat->GetEquipEat(refineLv) : nullptr;
        if (lv && refine) {
            const bool defence = eat->GetAddParam(slot) != 0;
            snprintf(line, sizeof line, "\xbe\xab\xc1\xb6\xd0\xa7\xb9\xfb:\xb6\xee\xcd\xe2%s+%d", defence ? "\xb7\xc0\xd3\xf9" : "\xb9\xa5\xbb\xf7", defence ? lv->defense : lv->damage);  // 精炼效果:额外%s+%d / 防御 / 攻击
            refine->AddSText(0, 0, false, line, 255, 255, 255, nullptr, nullptr, -3);
        }
        // Score and time left share one component and the score wins, so the time appears only for
        // a score of 0 on a time-limited entry. The last branch blanks it, or text from the
        // previous item would remain.
        if (const int points = item->GetScore()) {
            snprintf(line, sizeof line, "\xd7\xb0\xb1\xb8\xc6\xc0\xb7\xd6:%d", points);  // 装备评分:%d
            Caption(score, line, 255, 255, 255);
        } else if (base->timeLimit) {
            FormatTimeLeft(line, sizeof line, item->GetVal(ItemObj::VAL_EXPIRE));
            Caption(score, line, 255, 0, 0);
        } else {
            Caption(score, "", 255, 255, 255);
        }
    } else {
        Caption(score, "", 255, 255, 255);
        EquipAttrConfig* attrs = EquipAttrConfig::GetInstance();
        // An entry has no rolled values yet, so the possible range is shown from its first
        // attached attribute set: base 10 with random 5 reads "10~15". An empty list or an id of 0
        // leaves the attributes blank.
        const int first = base->attach->nCount > 0 ? xnListGetInt(base->attach, 0) : 0;
        EquipAttrBase* set = first && attrs ? attrs->GetEquipAttr(first) : nullptr;
        for (int a = 0, shown = 0; set && a < ATTR_COUNT && shown < 2; a++) {
            if (set->base[a] == 0) continue;
            SpecialTextCenter* t = attr[shown++];
            if (!t) continue;
            snprintf(line, sizeof line, "%s:%d~%d", szAttribute[a], set->base[a], set->base[a] + set->random[a]);
            t->AddSText(0, 0, false, line, 255, 255, 255, nullptr, nullptr, -3);
        }
    }
    DComponent* icons[4];
    DComponent* names[4];
    DComponent* values[4];
    DComponent* frames[4];
    for (int i = 0; i < 4; i++) {
        // Component names count from 1 while the arrays count from 0, so socket 0 uses "icon1",
        // "lx1", "sz1" and "g1".
        snprintf(line, sizeof line, "icon%d", i + 1);
        icons[i] = f->GetComponent(line);
        snprintf(line, sizeof line, "lx%d", i + 1);
        names[i] = f->GetComponent(line);
        snprintf(line, sizeof line, "sz%d", i + 1);
        values[i] = f->GetComponent(line);
        snprintf(line, sizeof line, "g%d", i + 1);
        frames[i] = f->GetComponent(line);
    }
    // Called for table entries too, with item null, so the sockets of the previous tooltip don't
    // stay as they were by omission.
    SetEquipStoneToDCom(icons, names, values, item, frames, 0.78571f);
}
