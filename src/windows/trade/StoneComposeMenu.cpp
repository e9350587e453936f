/*
 * Drives the gem composing dialog. Open and SetCount only store values and set byDirty; the next
 * Update on an open form looks up the gem and its result, works out nMost from the owned gems and
 * cuts nCount to it. The number pad and the compose button use nMost and nCount as they stand at
 * the click, so both depend on that redraw having run.
 */
#include "windows/trade/StoneComposeMenu.h"

#include "data/ItemConfig.h"
#include "state/ItemCenter.h"
#include "state/UserData.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"
#include "windows/hud/DComDisplay.h"
#include "windows/hud/GetNumMenu.h"
#include "windows/hud/MainMenu.h"

const char* const* const szAttriName = szAttribute;

namespace {

bool isClick(InterfaceEvent* ev) { return ev && ev->byEvent == INTERFACE_EVENT_CLICK; }

void fun_cbComposeNum(int value, void* param) {
    if (auto* dlg = static_cast<StoneComposeMenu*>(param)) dlg->SetCount(value);
}

void InputComposeNum(InterfaceEvent* ev, void* param) {
    auto* dlg = static_cast<StoneComposeMenu*>(param);
    if (!isClick(ev) || !dlg || !pMainMenu || !pMainMenu->pGetNumMenu) return;
    pMainMenu->pGetNumMenu->Open(fun_cbComposeNum, dlg->nMost, dlg->nCount, dlg);
}

// The click passes on the stone and count and leaves the dialog open; its figures are redrawn only
// once byDirty is set again.
void ClickComposeStone(InterfaceEvent* ev, void* param) {
    auto* dlg = static_cast<StoneComposeMenu*>(param);
    if (isClick(ev) && dlg && pChar && pChar->itemCenter) pChar->itemCenter->ComposeStone(dlg->nStone, dlg->nCount);
}

// "%s+%d" of the last positive attribute of an item, tinted green; empty when none.
void showAttribute(DComponent* comp, ItemExBase* base) {
    if (!comp) return;
    int found = -1;
    // The loop runs on after a match, so with values 0, 12, 0, 30 it ends on index 3. The item
    // must not be null; Update checks both before calling.
    for (int i = 0; i < ATTR_COUNT; ++i)
        if (base->attributes[i] > 0) found = i;
    if (found < 0) {
        comp->SetCaption("", 1);
        return;
    }
    comp->SetCaptionEx("%s+%d", 1, szAttriName[found], base->attributes[found]);
    comp->SetSprColor(0, 255, 0);
}

} // namespace

StoneComposeMenu::StoneComposeMenu()
    : byDirty(1), pForm(FormLookup::Form("baoshihecheng")), nStone(0), nMost(0), nCount(0) {
    if (DComponent* c = FormLookup::Comp(pForm, "num")) c->SetEvent(InputComposeNum, this);
    if (DComponent* c = FormLookup::Comp(pForm, "hc")) c->SetEvent(ClickComposeStone, this);
}

void StoneComposeMenu::Open(int stone) {
    if (!pForm) return;
    nStone = stone;
    nCount = 1;
    byDirty = 1;
    pForm->Open(1);
}

void StoneComposeMenu::Close() {
    if (pForm) pForm->Close();
}

// There is no upper cut here, since nMost may be out of date; Update applies it.
void StoneComposeMenu::SetCount(int value) {
    nCount = value < 0 ? 0 : value;
    byDirty = 1;
}

void StoneComposeMenu::Update() {
    if (!pForm || !pForm->bOpened || !byDirty) return;
    // Cleared before the lookups, so a gem without a valid result is not looked up again on each
    // call; the form then keeps its former content until the next change.
    byDirty = 0;
    ItemConfig* table = ItemConfig::GetInstance();
    ItemExBase* gem = table ? table->GetItemBase(uint16_t(nStone)) : nullptr;
    // For a gem, durability holds the item id of the next grade; 0 or less means there is none.
    ItemExBase* result = gem && table ? table->GetItemBase(uint16_t(gem->durability)) : nullptr;
    if (!gem || !result || gem->durability <= 0) return;
    const int owned = pChar && pChar->itemCenter ? pChar->itemCenter->GetItemCountByID(nStone, 1) : 0;
    SetBagItemToDComByID(FormLookup::Comp(pForm, "icon1"), nStone, 2);
    SetItemToDCom(FormLookup::Comp(pForm, "icon2"), int(result->id));
    // Two gems make one result and the division drops an odd one: 7 owned give 3.
    nMost = owned / 2;
    if (DComponent* c = FormLookup::Comp(pForm, "name1")) c->SetCaption(gem->name.c_str(), 0);
    if (DComponent* c = FormLookup::Comp(pForm, "num1")) c->SetCaptionEx("%d/%d", 1, owned, 2);
    showAttribute(FormLookup::Comp(pForm, "sx1"), gem);
    if (DComponent* c = FormLookup::Comp(pForm, "name2")) c->SetCaption(result->name.c_str(), 0);
    if (DComponent* c = FormLookup::Comp(pForm, "num2")) c->SetCaptionEx("%d", 1, nMost);
    showAttribute(FormLookup::Comp(pForm, "sx2"), result);
    // With 7 owned and 5 entered the count becomes 3 and the cost 30000. With a single gem, the 1
    // set by Open drops to 0.
    if (nCount > nMost) nCount = nMost;
    if (DComponent* c = FormLookup::Comp(pForm, "num")) c->SetCaptionEx("%d", 1, nCount);
    // Widened before multiplying, because 214749 results already cost more than a 32-bit int
    // holds; the format has to stay %lld to match.
    if (DComponent* c = FormLookup::Comp(pForm, "money")) c->SetCaptionEx("%lld", 1, static_cast<long long>(nCount) * kGoldEach);
}
