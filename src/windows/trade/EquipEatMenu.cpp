/*
 * Shows how far the selected piece is refined, what the next level would give, and a paged grid of
 * the bag pieces it could absorb. The piece is not kept here but read from
 * EquipStarMenu::sLvUpEquipObj, so byDirty has to be set before a changed selection or bag shows
 * up. Open sets that flag and presets the bar; the next Update redraws the captions and the grid
 * once and clears it. Slot taps carry the menu as user value, while page changes reach it through
 * a file-level pointer.
 */
#include "windows/trade/EquipEatMenu.h"

#include "core/xnList.h"
#include "data/EquipConfig.h"
#include "data/ItemConfig.h"
#include "state/ItemCenter.h"
#include "state/ItemObj.h"
#include "state/UserData.h"
#include "ui/CCtrlFrame.h"
#include "ui/CCtrlProgress.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"
#include "windows/hud/DComDisplay.h"
#include "windows/hud/EquipInfoMenu.h"
#include "windows/hud/LevelGate.h"
#include "windows/hud/MainMenu.h"
#include "windows/trade/EquipStarMenu.h"

namespace {

const char kLevel[] = "\xbe\xab\xc1\xb6\xb5\xc8\xbc\xb6:%d";                   // "精炼等级:%d"
const char kDefence[] = "\xb7\xc0\xd3\xf9";                                    // "防御"
const char kAttack[] = "\xb9\xa5\xbb\xf7";                                     // "攻击"
const char kTop[] = "\xd2\xd1\xbe\xab\xc1\xb6\xb5\xbd\xd7\xee\xb8\xdf\xb5\xc8\xbc\xb6";  // "已精炼到最高等级"
constexpr int kNoNextMax = 100;

EquipEatMenu* s_eat = nullptr;  // the grid's paging callback has no user value

bool isClick(InterfaceEvent* ev) { return ev && ev->byEvent == INTERFACE_EVENT_CLICK; }

// The refining state of a piece: level in the signed low byte, experience above it.
void refining(ItemObj* piece, int* level, int* exp) {
    // A state of 0x0503 gives level 3 and experience 5. The low byte is signed, so 0x05FF reads as
    // level -1, and looking up level + 1 then asks for level 0. A null piece counts as state 0.
    const int state = piece ? piece->GetExData(0, ItemObj::EX_ABSORB) : 0;
    *level = static_cast<int8_t>(state & 0xFF);
    *exp = state >> 8;
}

// The bar's maximum: the next level's experience, 100 without a next level.
int barMax(int level) {
    EquipEatConfig* eat = EquipEatConfig::GetInstance();
    EquipEatLv* next = eat ? eat->GetEquipEat(level + 1) : nullptr;
    return next ? next->exp : kNoNextMax;
}

void ClickEatBagItem(int page, char* slot, void* param) {
    auto* menu = static_cast<EquipEatMenu*>(param);
    // The grid hands over only a page and a slot name, so the item has to be looked up again from
    // the slot; a tap on an empty slot opens nothing.
    if (!menu || !pMainMenu || !pMainMenu->pEquipInfoMenu) return;
    if (ItemObj* item = gfun_EnhanceSlotItem(menu->pFrame, page, slot)) pMainMenu->pEquipInfoMenu->Open(item, 2);
}

void EatBagPageStep(int page) {
    if (s_eat) s_eat->PageStep(page);
}

void ChickFastBtnEvent(InterfaceEvent* ev, void* param) {
    auto* menu = static_cast<EquipEatMenu*>(param);
    if (isClick(ev) && menu && menu->pFastEat) menu->pFastEat->Open();
}

} // namespace

bool fun_cbEatItemCheck(ItemObj* item, void*) {
    // The pBase test must stay ahead of the quality, type and slot tests, which read through it.
    // Leaving out the selected piece keeps it from being offered as its own fodder.
    return item && item->pBase && item->GetVal(ItemObj::VAL_PLACE) == ItemObj::PLACE_BAG &&
           item != EquipStarMenu::sLvUpEquipObj && item->pBase->quality >= 1 && item->pBase->type == 2 &&
           item->pBase->slot != 9;
}

EquipEatMenu::EquipEatMenu()
    : byDirty(1), nPage(0), pProgress(nullptr), pFastEat(new FastEatMenu()), pFrame(nullptr) {
    s_eat = this;
    pForm = FormLookup::Form("jinglian");
    // Created before the form check, so the object exists for the destructor's delete even when
    // the form was not found.
    pProgress = new CCtrlProgress(FormLookup::Comp(pForm, "jl"));
    if (!pForm) return;
    if (DComponent* c = FormLookup::Comp(pForm, "icon")) c->SetEvent(ClickEnhanceEquipIcon, this);
    if (DComponent* c = FormLookup::Comp(pForm, "huan")) c->SetEvent(ClickChangeEquip, this);
    if (DComponent* c = FormLookup::Comp(pForm, "yjjl")) c->SetEvent(ChickFastBtnEvent, this);
    pFrame = gfun_AttachEnhanceGrid(pForm, ClickEatBagItem, this, EatBagPageStep);
}

EquipEatMenu::~EquipEatMenu() {
    // Cleared only if it still points here: a menu constructed later has taken the pointer over
    // and must keep receiving page changes.
    if (s_eat == this) s_eat = nullptr;
    delete pProgress;
    delete pFastEat;
}

void EquipEatMenu::Open(int effect) {
    if (!pForm) return;
    byDirty = 1;
    // With nothing selected the bar opens empty: no experience of a first level.
    int level = 0, exp = 0;
    // The bar is preset before the form opens, so its first picture already belongs to the current
    // selection and not to the one shown last time.
    refining(EquipStarMenu::sLvUpEquipObj, &level, &exp);
    const int most = EquipStarMenu::sLvUpEquipObj ? barMax(level) : kNoNextMax;
    if (!EquipStarMenu::sLvUpEquipObj) exp = 0;
    if (DComponent* bar = FormLookup::Comp(pForm, "jl")) bar->SetProgress(exp, most, "");
    pProgress->SetProgress(exp, most, 0);
    pForm->Open(uint8_t(effect));
}

// The text literal is split around "29" because a hex escape takes in all hex digits that follow
// it; joined to the digits, the last escape would no longer be a single byte.
bool EquipEatMenu::CheckCanOpen() {
    // "等级达到29级开启精炼功能"
    return gfun_LevelGate(29, "\xb5\xc8\xbc\xb6\xb4\xef\xb5\xbd" "29\xbc\xb6\xbf\xaa\xc6\xf4\xbe\xab\xc1\xb6\xb9\xa6\xc4\xdc");  // 等级达到29级开启精炼功能
}

void EquipEatMenu::Update() {
    if (!pForm || !pForm->bOpened) return;
    if (byDirty) {
        byDirty = 0;
        ItemObj* piece = EquipStarMenu::sLvUpEquipObj;
        SetItemToDCom(FormLookup::Comp(pForm, "icon"), piece);
        SetItemNameToDCom(FormLookup::Comp(pForm, "name"), piece);
        if (piece && piece->pBase) {
            int level = 0, exp = 0;
            refining(piece, &level, &exp);
            EquipEatConfig* eat = EquipEatConfig::GetInstance();
            // The slot of the piece decides which one of the two bonuses is shown; the same choice
            // is used for the captions and for both the current and the next value.
            const bool defence = eat && eat->GetAddParam(piece->pBase->slot);
            EquipEatLv* cur = eat ? eat->GetEquipEat(level) : nullptr;
            EquipEatLv* next = eat ? eat->GetEquipEat(level + 1) : nullptr;
            const int now = cur ? (defence ? cur->defense : cur->damage) : 0;
            const int then = next ? (defence ? next->defense : next->damage) : 0;
            if (DComponent* c = FormLookup::Comp(pForm, "jinglian")) c->SetCaptionEx(kLevel, 0, level);
            for (const char* name : {"sxname1", "sxname2"})
                if (DComponent* c = FormLookup::Comp(pForm, name)) c->SetCaption(defence ? kDefence : kAttack, 0);
            if (DComponent* c = FormLookup::Comp(pForm, "sx1")) c->SetCaptionEx("+%d", 0, now);
            pProgress->SetProgress(exp, next ? next->exp : kNoNextMax, 300);
            // A next bonus of 0, which is also what a missing next record yields, selects the
            // top-level text. With a current bonus of 40 and a next one of 55 the two fields read
            // "+40" and "+55".
            if (DComponent* c = FormLookup::Comp(pForm, "sx2")) {
                if (then != 0)
                    c->SetCaptionEx("+%d", 0, then);
                else
                    c->SetCaption(kTop, 0);
            }
        } else {
            for (const char* name : {"jinglian", "sxname1", "sxname2", "sx1", "sx2"})
                if (DComponent* c = FormLookup::Comp(pForm, name)) c->SetCaption("", 0);
        }
        // While page 0 is shown its right neighbour is filled too, so paging on does not reveal
        // undrawn slots. For later pages PageStep draws the neighbours.
        if (nPage == 0) UpdatePage(1);
        UpdatePage(nPage);
    }
    // Outside the dirty block on purpose of order: the bar must get its Update on every pass while
    // the form is open, not just on the pass that redraws.
    pProgress->Update();
}

// The list lives only for this call and is freed after the slots are drawn. Without a character it
// stays empty but is still passed on, which clears the page.
void EquipEatMenu::UpdatePage(int page) {
    xnList* fodder = xnList::Create();
    if (pChar && pChar->itemCenter) pChar->itemCenter->GetItemInBagByFilter(fodder, fun_cbEatItemCheck, nullptr);
    gfun_DrawEnhancePage(pFrame, page, fodder);
    fodder->Free();
}

// nPage is passed by reference and changed by the helper. Going from page 0 to page 2 redraws
// pages 1 to 3.
void EquipEatMenu::PageStep(int page) {
    int first = 0, last = 0;
    if (!gfun_EnhancePageStep(nPage, page, &first, &last)) return;
    for (int p = first; p <= last; ++p) UpdatePage(p);
}
