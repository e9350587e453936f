/*
 * Fills and drives the item tooltip. One of the two Open calls stores an owned item or a bare
 * entry together with a mode, _applyMode picks the buttons, and Update paints the text on a later
 * frame while byDirty is set. Clicks pass through small event functions into ClickButton,
 * ClickDestroy and ClickShortcut, which act by mode or item and mostly close the form. pBase is
 * set for both kinds and pItem only for an owned item, so a null pItem tells the two apart.
 */
#include "windows/hud/ItemInfoMenu.h"

#include <cstdint>
#include <cstdio>

#include "data/ItemConfig.h"
#include "net/PacketWriter.h"
#include "state/FortCenter.h"
#include "state/ItemCenter.h"
#include "state/ItemObj.h"
#include "state/SlaveCCenter.h"
#include "state/UserData.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"
#include "ui/SpecialTextCenter.h"
#include "windows/activity/ManorMenu.h"
#include "windows/hud/DComDisplay.h"
#include "windows/hud/MainMenu.h"
#include "windows/hud/PetSkillMenu.h"
#include "windows/social/ChatMenu.h"
#include "windows/social/ItemChooseMenu.h"
#include "windows/trade/EquipStarMenu.h"
#include "windows/trade/StoneComposeMenu.h"

namespace {

constexpr uint8_t kQuickSlotGroup = 50, kQuickSlotCmd = 61;

ItemCenter* Items() { return pChar ? pChar->itemCenter : nullptr; }
ItemInfoMenu* Tooltip() { return pMainMenu ? pMainMenu->pItemInfoMenu : nullptr; }

void Tip(const char* text) {
    if (pMainMenu) pMainMenu->PopTipMsg("%s", text);
}

void Caption(DComponent* c, const char* text, int r, int g, int b) { SetCaptionRGB(c, text, r, g, b); }

// Answers keep the item's index, never its pointer: it may be gone when the player answers.
ItemObj* ItemOf(void* param) {
    ItemCenter* items = Items();
    return items ? items->GetItemByIndex(int(reinterpret_cast<intptr_t>(param))) : nullptr;
}

void* IndexOf(ItemObj* item) { return reinterpret_cast<void*>(intptr_t(item->GetVal(ItemObj::VAL_INDEX))); }

// The three answer functions here act on answer 1 alone; with any other they return before
// touching anything.
void fun_cbDestroyItem(void* param, int answer) {
    if (answer != 1) return;
    TipDestroyAnswered(param);
    if (ItemInfoMenu* tip = Tooltip()) tip->Close();
}

void fun_ChangeBackLogin(void* param, int answer) {
    if (answer != 1) return;
    // An item returned by ItemOf also proves that Items() is not null, so the second call needs no
    // test of its own.
    if (ItemObj* item = ItemOf(param)) Items()->UseItem(item, true);
}

// The last digit of the stone id sets the price: an id ending in 3 costs 3 * 2500 + 5000 = 12500,
// one ending in 0 costs 5000. The question in ClickButton and the check on the answer share this
// function, so the sum shown is the sum tested.
int RemoveStoneCost(int stoneId) { return (stoneId % 10) * 2500 + 5000; }

void fun_cbRemoveStone(void* param, int answer) {
    if (answer != 1) return;
    const int stoneId = int(reinterpret_cast<intptr_t>(param));
    // Tested when the answer comes, as the money may have changed while the question stood open.
    if (!pChar || pChar->money < uint32_t(RemoveStoneCost(stoneId))) {
        Tip("\xbd\xf0\xb1\xd2\xb2\xbb\xd7\xe3");  // 金币不足
        return;
    }
    // The question carries only the stone id, so the equipment is read from the shared static at
    // this point and its sockets are searched. With two equal stones the one in the lower hole is
    // removed.
    ItemObj* equip = EquipStarMenu::sLvUpEquipObj;
    if (!equip || !Items()) return;
    for (int hole = 0; hole < ItemObj::SOCKETS; hole++) {
        ItemExBase* stone = equip->GetStoneByPos(hole);
        if (stone && stone->id == stoneId) {
            Items()->EquipRemoveStone(equip, hole);
            return;
        }
    }
}

void ClickItemInfoBtn1(InterfaceEvent* ev, void* param) {
    if (ev && ev->byEvent == INTERFACE_EVENT_CLICK && param) static_cast<ItemInfoMenu*>(param)->ClickButton(0);
}

void ClickItemInfoBtn2(InterfaceEvent* ev, void* param) {
    if (ev && ev->byEvent == INTERFACE_EVENT_CLICK && param) static_cast<ItemInfoMenu*>(param)->ClickButton(1);
}

void ClickItemDestroy(InterfaceEvent* ev, void* param) {
    if (ev && ev->byEvent == INTERFACE_EVENT_CLICK && param) static_cast<ItemInfoMenu*>(param)->ClickDestroy();
}

void ClickItemShortcut(InterfaceEvent* ev, void* param) {
    if (ev && ev->byEvent == INTERFACE_EVENT_CLICK && param) static_cast<ItemInfoMenu*>(param)->ClickShortcut();
}

// Has to agree with the types that get a button in mode 0 of _applyMode: 1, 3, 6 and 8 with one
// picture, 7 with another. A type listed only there would show a button that merely closes the
// tooltip.
bool IsUsable(int type) { return type == 1 || type == 3 || type == 6 || type == 7 || type == 8; }

}  // namespace

ItemInfoMenu::ItemInfoMenu()
    : byDirty(1), pForm(FormLookup::Form("zb2")), pItem(nullptr), pBase(nullptr), nMode(0), pGoods(nullptr), nBtn2X(0),
      pfnCustom(nullptr) {
    szCustomSpr[0] = szCustomSpr[1] = nullptr;
    if (pForm) pForm->byZOrder = 14;
    if (DComponent* c = FormLookup::Comp(pForm, "cz1")) c->SetEvent(ClickItemInfoBtn1, this);
    if (DComponent* c = FormLookup::Comp(pForm, "cz2")) {
        c->SetEvent(ClickItemInfoBtn2, this);
        // Kept so that _applyMode can hand the button its own x again on each open.
        nBtn2X = c->nX;
    }
    if (DComponent* c = FormLookup::Comp(pForm, "c1")) c->SetEvent(ClickItemDestroy, this);
    if (DComponent* c = FormLookup::Comp(pForm, "c2")) c->SetEvent(ClickItemShortcut, this);
}

void ItemInfoMenu::Open(ItemObj* item, int mode) {
    // An item without a base entry is refused before any field changes, because the click handlers
    // read pBase without testing it once pItem is set.
    if (!pForm || !item || !item->pBase) return;
    pItem = item;
    pBase = item->pBase;
    nMode = mode;
    pGoods = nullptr;
    // Goods left over from an earlier entry are reset, or the mall buttons and shared actions
    // would work with the wrong ones.
    goods = TipGoods();
    byDirty = 1;
    pForm->Open(1);
    _applyMode();
}

void ItemInfoMenu::Open(ItemExBase* base, int mode, void* data) {
    if (!pForm || !base) return;
    // A null pItem steers each mode to its branch for a bare entry and disables destroying and the
    // quick slot.
    pItem = nullptr;
    pGoods = data;
    goods.Set(mode, data);
    pBase = base;
    nMode = mode;
    byDirty = 1;
    pForm->Open(1);
    _applyMode();
}

void ItemInfoMenu::_applyMode() {
    DComponent* b1 = pForm->GetComponent("cz1");
    DComponent* b2 = pForm->GetComponent("cz2");
    // Each open starts from the same state, first button on, second and quick-slot buttons off,
    // and the mode changes only what differs. A mode without a case, such as 9, and modes 8 and 10
    // without an item keep the plain first button.
    TipButton(b1, true, kTipOneButtonX, nullptr);
    TipButton(b2, false, nBtn2X, nullptr);
    if (DComponent* c2 = pForm->GetComponent("c2")) c2->SetVisible(false);
    const int type = pBase->type;
    const int place = pItem ? pItem->GetVal(ItemObj::VAL_PLACE) : 0;
    switch (nMode) {
    case 0:
        // The tests run in the order ClickButton uses, type 5, usable types, then slot 9, so the
        // picture matches the action taken.
        if (!pItem)
            TipButton(b1, false, -1, nullptr);
        else if (type == 5)
            TipButton(b1, true, -1, "BT_HC_CZ.png");
        else if (type == 1 || type == 3 || type == 6 || type == 8)
            TipButton(b1, true, -1, "BT_SY_CZ.png");
        else if (type == 7)
            TipButton(b1, true, -1, "BT_CW_XUEXI.png");
        else if (pBase->slot == 9)
            TipButton(b1, true, -1, place == 0 ? "BT_ZB_CZ.png" : "BT_XX_CZ.png");
        else
            TipButton(b1, false, -1, nullptr);
        break;
    case 1:
        if (pItem)
            TipButton(b1, true, -1, place == 0 ? "BT_YH_CUNRU.png" : "BT_YH_QUCHU.png");
        else
            TipButton(b1, false, -1, nullptr);
        break;
    case 2:
        // A bare entry in this mode stands for a stone already set in the equipment, so its button
        // shows for type 5 alone and leads to the question about removing it.
        if (pItem)
            TipButton(b1, true, -1, type == 5 ? "BT_XQ_CZ.png" : "BT_XX_CZ.png");
        else
            TipButton(b1, type == 5, -1, "BT_ZHAICHU.png");
        break;
    case 4:
        TipMallButtons(b1, b2, goods, type);
        break;
    case 5:
        TipButton(b1, true, -1, !pItem ? "BT_GM_CZ.png" : place == 2 ? "BT_HUIGOU.png" : "BT_KSCS.png");
        break;
    case 6:
        TipButton(b1, false, -1, nullptr);
        break;
    case 7:
        TipButton(b1, true, -1, "BT_ZHANSHI.png");
        break;
    case 8:
        if (pItem) TipButton(b1, true, -1, "BT_ZHONGZHI.png");
        break;
    case 10:
        if (pItem) TipButton(b1, true, -1, "BT_CW_XUEXI.png");
        break;
    default:
        break;
    }
}

void ItemInfoMenu::Close() {
    if (pForm) pForm->Close();
}

void ItemInfoMenu::SetCallBackEvent(void (*pfn)(void*, unsigned char)) { pfnCustom = pfn; }

void ItemInfoMenu::SetButtonSpr(const char* first, const char* second) { TipButtonSpr(pForm, szCustomSpr, first, second); }

// The mode picks the action and close decides whether the tooltip goes away afterwards. Breaking
// out on a missing item or center still reaches Close, so a click that can do nothing dismisses
// the tooltip too.
void ItemInfoMenu::ClickButton(int button) {
    if (!pBase) return;
    if (button == 1) {
        // Only the mall's try-on acts; the custom callback never answers this button.
        if (nMode == 4 && !TipTryOn(pBase)) return;
        Close();
        return;
    }
    ItemCenter* items = Items();
    ItemObj* item = pItem;
    ItemExBase* base = pBase;
    bool close = true;
    switch (nMode) {
    case 0:
        if (!item || !items) break;
        if (base->type == 5) {
            // For type 5 the entry's durability serves as a flag: zero means the stone cannot be
            // composed, and only the tip appears.
            if (base->durability != 0) {
                if (pMainMenu && pMainMenu->pStoneComposeMenu) pMainMenu->pStoneComposeMenu->Open(base->id);
            } else {
                Tip("\xb8\xc3\xb1\xa6\xca\xaf\xce\xde\xb7\xa8\xba\xcf\xb3\xc9");  // 该宝石无法合成
            }
        } else if (IsUsable(base->type)) {
            // A gift pack opened from a stack stays shown for the next one.
            if (base->type == 3 && base->castTime == 0 && item->GetVal(ItemObj::VAL_COUNT) > 1) {
                // The count is read before the use, so opening one of 2 leaves the tooltip up for
                // the last, and opening that one closes it.
                close = false;
                byDirty = 1;
            }
            if (base->id == ItemCenter::kCountryItem) {
                // The item is used only from fun_ChangeBackLogin. The tooltip closes right after
                // asking, so the answer must rely on the index alone.
                if (pMainMenu) pMainMenu->PopAskMsgBox("\xc4\xfa\xc8\xb7\xb6\xa8\xd7\xaa\xbb\xbb\xb9\xfa\xbc\xd2\xa3\xac\xb7\xb5\xbb\xd8\xb5\xc7\xc2\xbc\xbd\xe7\xc3\xe6\xc2\xf0\xa3\xbf", fun_ChangeBackLogin, IndexOf(item), 1);  // 您确定转换国家，返回登录界面吗？
            } else {
                items->UseItem(item, true);
            }
        } else if (base->slot == 9) {
            items->UseItem(item, true);
        }
        break;
    case 2: {
        ItemObj* equip = EquipStarMenu::sLvUpEquipObj;
        if (!equip || base->type != 5 || !items) break;
        if (item) {
            items->EquipInlay(equip, item);
        } else if (pMainMenu) {
            char text[96];
            snprintf(text, sizeof text, "\xca\xc7\xb7\xf1\xcf\xfb\xba\xc4%d\xbd\xf0\xb1\xd2\xc0\xb4\xd5\xaa\xb3\xfd\xb1\xa6\xca\xaf?", RemoveStoneCost(base->id));  // 是否消耗%d金币来摘除宝石?
            pMainMenu->PopAskMsgBox(text, fun_cbRemoveStone, reinterpret_cast<void*>(intptr_t(base->id)), 1);
        }
        break;
    }
    case 8:
        if (item && pChar && pChar->fortCenter && pMainMenu && pMainMenu->pManorMenu)
            pChar->fortCenter->SeedManorPos(pMainMenu->pManorMenu->nSeedPos, item);
        // The chooser closes even when nothing was planted. The plot comes from the manor window's
        // nSeedPos, which has to be set before this click.
        if (pMainMenu && pMainMenu->pChatMenu && pMainMenu->pChatMenu->pItemChoose) pMainMenu->pChatMenu->pItemChoose->Close();
        break;
    case 9:
        // The same void* carries an ItemObj for an owned item and an ItemExBase for an entry, so
        // the receiver must know which kind the tooltip was opened with.
        if (pfnCustom) pfnCustom(item ? static_cast<void*>(item) : static_cast<void*>(base), 0);
        break;
    case 10:
        if (item && pChar && pChar->slaveCenter && pMainMenu && pMainMenu->pPetSkillMenu)
            pChar->slaveCenter->RequestLearnSkill(pMainMenu->pPetSkillMenu->Selected(), item->GetVal(ItemObj::VAL_INDEX));
        break;
    default:
        TipSharedAction(nMode, item, base, goods);
        break;
    }
    if (close) Close();
}

void ItemInfoMenu::ClickDestroy() {
    ItemObj* item = pItem;
    if (!item || !Items()) return;
    // Quality above 1 asks first, and the tooltip stays open until fun_cbDestroyItem closes it;
    // lower quality is destroyed at once.
    if (pBase->quality > 1) {
        TipAskDestroy(item, fun_cbDestroyItem);
        return;
    }
    Items()->DestroyItem(item);
    Close();
}

void ItemInfoMenu::ClickShortcut() {
    ItemObj* item = pItem;
    if (!item || !pChar) return;
    if (pChar->level < pBase->level) {
        Tip("\xb5\xc8\xbc\xb6\xb2\xbb\xd7\xe3\xa3\xac\xce\xde\xb7\xa8\xc9\xe8\xd6\xc3\xbf\xec\xbd\xdd\xa3\xa1");  // 等级不足，无法设置快捷！
        return;
    }
    Tip("\xc9\xe8\xd6\xc3\xbf\xec\xbd\xdd\xb3\xc9\xb9\xa6");  // 设置快捷成功
    PacketWriter w(kQuickSlotGroup, kQuickSlotCmd, 4);
    // The payload is the entry's id and not the item's index, so the request does not name one
    // particular stack.
    w.PutU32(0, pBase->id);
    pChar->SendPacket(w.Packet());
    Close();
}

void ItemInfoMenu::Update() {
    // While the form is closed byDirty stays set, so nothing is lost; once painted, later changes
    // show only if the flag is set again.
    if (!pForm || !pForm->bOpened || !byDirty || !pBase) return;
    byDirty = 0;
    DForm* f = pForm;
    ItemObj* item = pItem;
    ItemExBase* base = pBase;
    TipIcon(f, item, base);
    DComponent* score = f->GetComponent("pingfen");
    Caption(score, "", 255, 255, 255);
    const uint8_t* q = QualityColor(base->quality);
    Caption(f->GetComponent("zb1C0name"), base->name.c_str(), q[0], q[1], q[2]);
    // Types from 9 up blank the caption, so the previous item's type name does not stay behind.
    if (DComponent* c = f->GetComponent("buwei")) c->SetCaption(base->type < 9 ? szItemType[base->type] : "", c->nCaptionAlign);
    char line[256];
    snprintf(line, sizeof line, "\xca\xb9\xd3\xc3\xb5\xc8\xbc\xb6:%d", int(base->level));  // 使用等级:%d
    if (DComponent* c = f->GetComponent("lv")) c->SetCaption(line, c->nCaptionAlign);
    SetItemLimitsToForm(f, base, item, !(nMode == 5 && !item), "money");
    if (DComponent* c1 = f->GetComponent("c1"))
        c1->SetVisible(nMode != 5 && nMode != 6 && nMode != 7 && nMode != 9 && nMode != 10 && item &&
                       base->GetItemFlag(ITEM_FLAG_DESTROY));
    // _applyMode hid this button on opening, so for type 6 it appears with the first repaint.
    if (DComponent* c2 = f->GetComponent("c2")) c2->SetVisible(item && base->type == 6);
    if (DComponent* c = f->GetComponent("shuxing"); c && c->pSText) {
        SpecialTextCenter* text = c->pSText;
        text->ClearSText();
        text->AddSText(0, 0, true, base->desc.c_str(), 255, 255, 255);
        for (int a = 0; a < ATTR_COUNT; a++) {
            if (base->attributes[a] == 0) continue;
            snprintf(line, sizeof line, "%s+%d", szAttribute[a], base->attributes[a]);
            text->AddSText(0, 0, true, line, 217, 104, 13);
        }
    }
    // The score line was blanked above and is filled again only for an owned item with a time
    // limit, since the expiry belongs to the item and not to its entry.
    if (item && base->timeLimit) {
        FormatTimeLeft(line, sizeof line, item->GetVal(ItemObj::VAL_EXPIRE));
        Caption(score, line, 255, 0, 0);
    }
}
