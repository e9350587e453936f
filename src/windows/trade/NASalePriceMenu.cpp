/*
 * Runs the dialog that offers one bag item for sale. OpenForm stores the item's index and fills
 * the form, the number pad callbacks feed SetCount and SetPrice, and Confirm looks the item up
 * again, checks both figures and passes them to the market window's RequestSellItem. The
 * components' handlers receive the dialog as their user pointer, so it must stay alive as long as
 * the form can raise events.
 */
#include "windows/trade/NASalePriceMenu.h"

#include "data/ItemConfig.h"
#include "state/ItemCenter.h"
#include "state/ItemObj.h"
#include "state/UserData.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"
#include "windows/hud/DComDisplay.h"
#include "windows/hud/EquipInfoMenu.h"
#include "windows/hud/GetNumMenu.h"
#include "windows/hud/MainMenu.h"
#include "windows/trade/NASaleMenu.h"
#include "windows/trade/NASalePacket.h"

namespace {

const char kTipCount[] = "\xc7\xeb\xca\xe4\xc8\xeb\xca\xfd\xc1\xbf";  // 请输入数量
const char kTipLowPrice[] = "\xb2\xbb\xd6\xa7\xb3\xd6\xb9\xfd\xb5\xcd\xbc\xdb\xb8\xf1";  // 不支持过低价格
const char kTipFailed[] = "\xbc\xc4\xca\xdb\xca\xa7\xb0\xdc";  // 寄售失败
const char kTipOwned[] = "\xb3\xac\xb9\xfd\xce\xef\xc6\xb7\xd3\xb5\xd3\xd0\xca\xfd\xc1\xbf";  // 超过物品拥有数量
const char kTipStack[] = "\xb3\xac\xb9\xfd\xce\xef\xc6\xb7\xb6\xd1\xb5\xfe\xca\xfd\xc1\xbf";  // 超过物品堆叠数量
const char kUseLevel[] = "\xca\xb9\xd3\xc3\xb5\xc8\xbc\xb6:%d";  // 使用等级:%d
const char kJobLimit[] = "\xd6\xb0\xd2\xb5\xcf\xde\xd6\xc6:%s";  // 职业限制:%s

void tip(const char* text) {
    if (pMainMenu) pMainMenu->PopTipMsg("%s", text);
}

void fun_cbInputSaleNums(int value, void* user) {
    if (auto* dlg = static_cast<NASalePriceMenu*>(user)) dlg->SetCount(value);
}

void fun_cbInputSalePrice(int value, void* user) {
    if (auto* dlg = static_cast<NASalePriceMenu*>(user)) dlg->SetPrice(value);
}

// Both fields share this pad and its kMaxInput bound; the tighter limits depend on the item and
// wait for Confirm.
void openPad(void (*callback)(int, void*), void* dlg) {
    if (pMainMenu && pMainMenu->pGetNumMenu)
        pMainMenu->pGetNumMenu->Open(callback, NASalePriceMenu::kMaxInput, 0, dlg);
}

void InputSaleNums(InterfaceEvent* ev, void* user) {
    if (ev && ev->byEvent == INTERFACE_EVENT_CLICK) openPad(fun_cbInputSaleNums, user);
}

void InputSalePrice(InterfaceEvent* ev, void* user) {
    if (ev && ev->byEvent == INTERFACE_EVENT_CLICK) openPad(fun_cbInputSalePrice, user);
}

void SetNaSaleItem(InterfaceEvent* ev, void* user) {
    if (ev && ev->byEvent == INTERFACE_EVENT_CLICK && user) static_cast<NASalePriceMenu*>(user)->Confirm();
}

} // namespace

NASalePriceMenu::NASalePriceMenu()
    : pForm(FormLookup::Form("xuanjs")), nCount(0), nPrice(0), nItemIndex(0) {
    if (DComponent* c = FormLookup::Comp(pForm, "sl")) c->SetEvent(InputSaleNums, this);
    if (DComponent* c = FormLookup::Comp(pForm, "jg")) c->SetEvent(InputSalePrice, this);
    if (DComponent* c = FormLookup::Comp(pForm, "js")) c->SetEvent(SetNaSaleItem, this);
}

// Index 0 stands for no item, so after Close this gives null without a search. Look the item up
// for each use instead of keeping the pointer.
ItemObj* NASalePriceMenu::GetItem() const {
    if (nItemIndex == 0 || !pChar || !pChar->itemCenter) return nullptr;
    return pChar->itemCenter->GetItemByIndex(nItemIndex);
}

void NASalePriceMenu::OpenForm(ItemObj* item) {
    if (!pForm || !item || !item->pBase) return;
    nItemIndex = item->GetVal(ItemObj::VAL_INDEX);
    ItemExBase* base = item->pBase;
    SetItemToDCom(FormLookup::Comp(pForm, "icon"), int(base->id));
    SetItemNameToDCom(FormLookup::Comp(pForm, "name"), base, 0);
    const char* where = "";
    // Type 2 is named by its slot, the other types by the type itself. The bounds 10 and 9 guard
    // the two tables: type 2 with slot 3 shows szEquipSlot[3], type 9 shows an empty text.
    if (base->type == 2)
        where = base->slot < 10 ? szEquipSlot[base->slot] : "";
    else
        where = base->type < 9 ? szItemType[base->type] : "";
    if (DComponent* c = FormLookup::Comp(pForm, "buwei")) c->SetCaption(where, 0);
    if (DComponent* c = FormLookup::Comp(pForm, "lv")) c->SetCaptionEx(kUseLevel, 0, int(base->level));
    if (DComponent* c = FormLookup::Comp(pForm, "zhiye")) {
        char jobs[64];
        ChangeJobToTxt(jobs, int(base->jobMask));
        c->SetCaptionEx(kJobLimit, 0, jobs);
        const int job = pChar ? pChar->job : 0;
        // The mask holds one bit per job: mask 5 admits jobs 0 and 2. Testing job < 32 first keeps
        // the shift within 32 bits. A job outside the mask turns the line red.
        if (job < 32 && ((base->jobMask >> job) & 1u))
            c->SetSprColor(255, 255, 255);
        else
            c->SetSprColor(230, 20, 16);
    }
    // A stackable item starts with the whole held count, others with 1. The price starts at 0,
    // below kMinPrice, so Confirm refuses until the player has entered one.
    SetCount(base->stack < 2 ? 1 : item->GetVal(ItemObj::VAL_COUNT));
    SetPrice(0);
    pForm->Open(1);
}

void NASalePriceMenu::Close() {
    nCount = nPrice = 0;
    nItemIndex = 0;
    if (pForm) pForm->Close();
}

// Only negative values are corrected here. Zero stays and is refused by Confirm, which also checks
// the upper limits.
void NASalePriceMenu::SetCount(int value) {
    nCount = value < 0 ? 0 : value;
    if (DComponent* c = FormLookup::Comp(pForm, "sl")) c->SetCaptionEx("%d", 1, int(nCount));
}

void NASalePriceMenu::SetPrice(int value) {
    nPrice = value < 0 ? 0 : value;
    if (DComponent* c = FormLookup::Comp(pForm, "jg")) c->SetCaptionEx("%d", 1, int(nPrice));
}

// A refused figure leaves the dialog open to be corrected; a vanished item closes it, since no
// other number could help.
void NASalePriceMenu::Confirm() {
    if (nCount <= 0) {
        tip(kTipCount);
        return;
    }
    if (nPrice < NASalePacket::kMinPrice) {
        tip(kTipLowPrice);
        return;
    }
    ItemObj* item = GetItem();
    if (!item || !item->pBase) {
        tip(kTipFailed);
        if (pMainMenu) pMainMenu->ShowNetWaiting(0);
        Close();
        return;
    }
    // The held count is read now, because the bag may have changed since OpenForm.
    if (item->GetVal(ItemObj::VAL_COUNT) < nCount) {
        tip(kTipOwned);
        return;
    }
    // A stack limit below 1 counts as 1, so a count of 2 is refused for such an item.
    const int stack = item->pBase->stack < 1 ? 1 : item->pBase->stack;
    if (stack < nCount) {
        tip(kTipStack);
        return;
    }
    // The request must precede Close, which resets nPrice and nCount to 0.
    if (pMainMenu && pMainMenu->pNASaleMenu) pMainMenu->pNASaleMenu->RequestSellItem(item, nPrice, nCount);
    if (pMainMenu) pMainMenu->ShowNetWaiting(0);
    Close();
}
