/*
 * Shows what one more star would do to the selected piece, with its cost and chance of success,
 * and sends the request to upgrade it. It also holds the selection itself and the helpers with
 * which the inlay, refining and transfer tabs build, fill and page their item grids. A tab
 * attaches its grid once in the constructor, draws pages from a freshly built list and turns a
 * tapped slot back into an item. Update does nothing until Open or SetEquipItem has set byDirty
 * and the form is open.
 */
#include "windows/trade/EquipStarMenu.h"

#include <cstdio>
#include <cstring>

#include "core/xnList.h"
#include "data/EquipConfig.h"
#include "data/ItemConfig.h"
#include "state/ItemCenter.h"
#include "state/ItemObj.h"
#include "state/UserData.h"
#include "ui/CCtrlFrame.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"
#include "ui/ListBuilder.h"
#include "windows/hud/BagMenu.h"
#include "windows/hud/DComDisplay.h"
#include "windows/hud/EquipInfoMenu.h"
#include "windows/hud/ItemInfoMenu.h"
#include "windows/hud/MainMenu.h"

// A borrowed pointer: the tabs read and compare it but do not delete the item through it.
ItemObj* EquipStarMenu::sLvUpEquipObj = nullptr;

namespace {

const char kStonesEach[] = "%d\xb8\xf6";                    // "%d个"
const char kStarFull[] = "\xc1\xb6\xd0\xc7\xd2\xd1\xc2\xfa";  // "炼星已满"
// The star tab's stone tooltip looks for this id, whatever the star table names.
constexpr int kStarStoneTip = 20000;
constexpr int kGridX = 477, kGridY = 198, kGridW = 460, kGridH = 340, kGridGap = 5;

bool isClick(InterfaceEvent* ev) { return ev && ev->byEvent == INTERFACE_EVENT_CLICK; }

DComponent* comp(DForm* form, const char* name) { return FormLookup::Comp(form, name); }

void ClickStarStoneIcon(InterfaceEvent* ev, void*) {
    // The tooltip needs a real item from the character's holdings, so the click does nothing when
    // the lookup finds none.
    if (!isClick(ev) || !pChar || !pChar->itemCenter || !pMainMenu || !pMainMenu->pItemInfoMenu) return;
    if (ItemObj* stone = pChar->itemCenter->GetItemByTypeID(kStarStoneTip, 1)) pMainMenu->pItemInfoMenu->Open(stone, 6);
}

// The piece is read when the click arrives, so the request concerns the current selection even if
// it changed after the form was last drawn.
void ClickEquipStarUp(InterfaceEvent* ev, void*) {
    if (isClick(ev) && pChar && pChar->itemCenter) pChar->itemCenter->EquipStarUp(EquipStarMenu::sLvUpEquipObj);
}

void OpenStarHelpEvent(InterfaceEvent* ev, void* param) {
    auto* menu = static_cast<EquipStarMenu*>(param);
    if (isClick(ev) && menu && menu->pFormHelp) menu->pFormHelp->Open(1);
}

// value x (10000 + per) / 10000, truncated toward zero.
int starred(int value, int per) { return int(int64_t(value) * (10000 + per) / 10000); }

} // namespace

// The item comes from the clicked component and the user value is ignored, which lets tabs with
// different menu classes share this handler.
void ClickEnhanceEquipIcon(InterfaceEvent* ev, void*) {
    if (!isClick(ev) || !ev->pComponent || !pMainMenu || !pMainMenu->pEquipInfoMenu) return;
    if (auto* item = ItemOfDCom(ev->pComponent)) pMainMenu->pEquipInfoMenu->Open(item, 6);
}

void ClickChangeEquip(InterfaceEvent* ev, void*) {
    if (isClick(ev) && pMainMenu && pMainMenu->pBagMenu) pMainMenu->pBagMenu->Open(2);
}

// Returns null when the list cannot be attached. The tabs store that result unchecked, which works
// because drawing a page and looking up a slot both accept a null frame.
CCtrlFrame* gfun_AttachEnhanceGrid(DForm* form, void (*click)(int, char*, void*), void* user, void (*step)(int)) {
    static const char* const kSlots[kEnhanceSlots] = {"bag1",  "bag2",  "bag3",  "bag4",  "bag5",  "bag6",  "bag7",
                                                      "bag8",  "bag9",  "bag10", "bag11", "bag12", "bag13", "bag14",
                                                      "bag15", "bag16", "bag17", "bag18", "bag19", "bag20"};
    CCtrlFrame* frame = gfun_AttachList(form, kGridX, kGridY, kGridW, kGridH, "di2", kSlots, kEnhanceSlots);
    if (!frame) return nullptr;
    frame->nSpace = kGridGap;
    // A page is as wide as the grid itself, so one settled page fills the frame.
    frame->nPageSize = kGridW;
    frame->SetFPCnt(kEnhancePages, true, false);
    frame->SetEventEx(click, user);
    frame->SetStepEvent(step);
    return frame;
}

// All slots are emptied before any is filled, or a shorter list would leave old items behind. With
// 23 items, page 1 takes indexes 20 to 22 into "bag1" to "bag3" and the rest stays empty. Items
// from index 100 on have no page.
void gfun_DrawEnhancePage(CCtrlFrame* frame, int page, xnList* items) {
    if (!frame || page < 0 || page >= kEnhancePages) return;
    char name[8];
    for (int k = 1; k <= kEnhanceSlots; ++k) {
        std::snprintf(name, sizeof name, "bag%d", k);
        SetItemToDCom(frame->GetFPComp(page, name), static_cast<ItemObj*>(nullptr));
    }
    // A null list is allowed and leaves the page cleared.
    if (!items) return;
    const int first = page * kEnhanceSlots;
    for (int k = first; k < items->nCount && k < first + kEnhanceSlots; ++k) {
        std::snprintf(name, sizeof name, "bag%d", k % kEnhanceSlots + 1);
        SetItemToDCom(frame->GetFPComp(page, name), static_cast<ItemObj*>(items->pItems[k]));
    }
}

// On false neither the page nor the two outputs are written, so callers must return before using
// them. The range is cut at both ends: page 0 gives 0 to 1, page 2 gives 1 to 3, page 4 gives 3 to
// 4.
bool gfun_EnhancePageStep(int32_t& page, int next, int* first, int* last) {
    if (next < 0 || next == page) return false;
    page = next;
    *first = next > 0 ? next - 1 : next;
    *last = next <= kEnhancePages - 2 ? next + 1 : next;
    return true;
}

// Taps can also name other components of the grid, such as its background; only names starting
// with "bag" are looked up.
ItemObj* gfun_EnhanceSlotItem(CCtrlFrame* frame, int page, const char* slot) {
    if (!frame || !slot || std::strncmp(slot, "bag", 3) != 0) return nullptr;
    DComponent* c = frame->GetFPComp(page, slot);
    return ItemOfDCom(c);
}

EquipStarMenu::EquipStarMenu()
    : byDirty(1), pFormHelp(FormLookup::Form("lianxing2")) {
    pForm = FormLookup::Form("lianxing");
    if (!pForm) return;
    if (DComponent* c = comp(pForm, "icon1")) c->SetEvent(ClickEnhanceEquipIcon, this);
    if (DComponent* c = comp(pForm, "icon2")) c->SetEvent(ClickStarStoneIcon, this);
    if (DComponent* c = comp(pForm, "zhengli")) c->SetEvent(ClickEquipStarUp, this);
    if (DComponent* c = comp(pForm, "huan")) c->SetEvent(ClickChangeEquip, this);
    if (DComponent* c = comp(pForm, "sm")) c->SetEvent(OpenStarHelpEvent, this);
    // The colour of the values after the upgrade is set once here, since Update changes only their
    // captions.
    for (const char* name : {"sx3", "sx4"})
        if (DComponent* c = comp(pForm, name)) c->SetSprColor(0, 255, 0);
}

void EquipStarMenu::Open(int effect) {
    if (!pForm) return;
    byDirty = 1;
    pForm->Open(uint8_t(effect));
}

void EquipStarMenu::SetEquipItem(ItemObj* piece) {
    sLvUpEquipObj = piece;
    byDirty = 1;
}

// The flag is cleared before drawing, so the work is done once per change and not on each call.
void EquipStarMenu::Update() {
    if (!pForm || !pForm->bOpened || !byDirty) return;
    byDirty = 0;
    ItemObj* piece = sLvUpEquipObj;
    SetItemToDCom(comp(pForm, "icon1"), piece);
    EquipStarConfig* stars = EquipStarConfig::GetInstance();
    const int stone = stars ? stars->materialItem : 0;
    SetBagItemToDComByID(comp(pForm, "icon2"), stone, 0);
    ItemConfig* table = ItemConfig::GetInstance();
    if (ItemExBase* base = table ? table->GetItemBase(uint16_t(stone)) : nullptr) {
        if (DComponent* c = comp(pForm, "clname")) c->SetCaption(base->name.c_str(), 0);
        if (DComponent* c = comp(pForm, "num")) c->SetCaptionEx(kStonesEach, 0, stars->materialCount);
    }
    static const char* const kRows[] = {"sxname1", "sxname2", "sxname3", "sxname4", "sx1", "sx2", "sx3", "sx4"};
    // Rows are emptied first, so a piece with fewer attributes keeps nothing of the last one.
    for (const char* name : kRows)
        if (DComponent* c = comp(pForm, name)) c->SetCaption("", 0);
    // Without a piece there are no attributes or costs to compute, so the remaining captions are
    // emptied and the function ends before piece is dereferenced.
    if (!piece) {
        SetItemNameToDCom(comp(pForm, "name"), static_cast<ItemObj*>(nullptr));
        for (const char* name : {"money", "cgl"})
            if (DComponent* c = comp(pForm, name)) c->SetCaption("", 0);
        return;
    }
    SetItemNameToDCom(comp(pForm, "name"), piece);
    int base[9];
    piece->GetBaseData(base);
    const int level = piece->GetStarLv();
    const int cur = piece->GetStarPer(level);
    const int next = piece->GetStarPer(level + 1);
    // The record of the next level holds the price and chance of reaching it. None means the piece
    // cannot go higher: the button is disabled, and the price and chance are left blank.
    EquipStarLv* rec = stars ? stars->GetEquipStar(level + 1) : nullptr;
    if (DComponent* c = comp(pForm, "zhengli")) c->SetEnable(rec != nullptr);
    if (rec) {
        if (DComponent* c = comp(pForm, "money")) c->SetCaptionEx("%d", 0, rec->gold);
        if (DComponent* c = comp(pForm, "cgl")) c->SetCaptionEx("%d%%", 0, rec->successRate);
    } else {
        for (const char* name : {"money", "cgl"})
            if (DComponent* c = comp(pForm, name)) c->SetCaption("", 0);
    }
    bool first = true;
    // Zero attributes are skipped. With 120 at index 1 and 45 at index 3, the 120 fills the first
    // set of rows and the 45 the second; any further one writes to the second set too.
    for (int i = 0; i < 9; ++i) {
        if (base[i] == 0) continue;
        const char* nameA = first ? "sxname1" : "sxname2";
        const char* nameB = first ? "sxname3" : "sxname4";
        const char* now = first ? "sx1" : "sx2";
        const char* after = first ? "sx3" : "sx4";
        first = false;
        if (DComponent* c = comp(pForm, nameA)) c->SetCaption(szAttribute[i], 0);
        if (DComponent* c = comp(pForm, nameB)) c->SetCaption(szAttribute[i], 0);
        // The bonus counts in ten-thousandths: 205 with 1500 is 205 x 11500 / 10000 = 235.75,
        // shown as 235. The product is formed in 64 bits, as a base of 300000 would already exceed
        // a 32-bit int.
        if (DComponent* c = comp(pForm, now)) c->SetCaptionEx("%d", 0, starred(base[i], cur));
        if (DComponent* c = comp(pForm, after)) c->SetCaptionEx("%d", 0, starred(base[i], next));
    }
    // This has to follow the loop, which has just written numbers into the same two rows.
    if (!rec) {
        for (const char* name : {"sx3", "sx4"})
            if (DComponent* c = comp(pForm, name)) c->SetCaption(kStarFull, 0);
    }
}
