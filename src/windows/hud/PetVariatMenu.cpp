/*
 * Runs the variation tab: up to four material pets are shown, picked through pPetChooseMenu, and
 * the button sends the selected pet with their ids. ChoosePet2VariatFunc stores the picks, Update
 * turns them into icons and a summed success chance, and CFmEvent empties them on opening, before
 * new picks are stored and after a request. Only ids are kept, and Update looks the pets up again
 * on each redraw, so a material that GetSlave no longer finds adds nothing to the chance.
 */
#include "windows/hud/PetVariatMenu.h"

#include <cstdio>

#include "core/xnList.h"
#include "data/SlaveBaseCfg.h"
#include "state/SlaveCCenter.h"
#include "state/UserData.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"
#include "windows/hud/LevelGate.h"
#include "windows/hud/MainMenu.h"
#include "windows/hud/PetChooseMenu.h"

namespace {

constexpr int kSlots = 4;
constexpr int kBlinkEvery = 50;
constexpr uint8_t kBlinkAction = 21;

}  // namespace

PetVariatMenu::PetVariatMenu()
    : SlaveMenuObj("cwbianyi", 0), dwMaterial{}, nMaterialCnt(0), byDirty(1), nRefresh(0) {
    if (!pForm) return;
    if (DComponent* c = FormLookup::Comp(pForm, "jinhua")) c->SetEvent(ClickPetVariatOkButton, this);
    char name[8];
    for (int k = 1; k <= kSlots; ++k) {
        std::snprintf(name, sizeof name, "cs%d", k);
        if (DComponent* c = FormLookup::Comp(pForm, name)) c->SetEvent(Click2ChooseButton, this);
    }
    for (const char* c : {"bylv", "pre", "money", "cgl"}) FormLookup::Comp(pForm, c);
}

void PetVariatMenu::Open(int effect) {
    if (!pForm) return;
    CFmEvent();
    pForm->Open(uint8_t(effect));
}

void PetVariatMenu::CFmEvent() {
    for (uint32_t& id : dwMaterial) id = 0;
    nMaterialCnt = 0;
    byDirty = 1;
}

// A missing row or a quality outside the support array counts as 0. Update relies on this when it
// passes -1 for a material without a base record.
int PetVariatMenu::Support(const SlaveVariat* row, int quality) {
    if (!row || quality < 0 || quality >= int(sizeof row->support / sizeof row->support[0])) return 0;
    return row->support[quality];
}

void PetVariatMenu::Update() {
    if (!pForm || !pForm->bOpened) return;
    SlaveCData* pet = SlaveMenuCtrl::PetAt(Selected());
    char name[8];
    if (!pet) {
        for (const char* c : {"bylv", "pre", "money", "cgl"})
            if (DComponent* comp = pForm->GetComponent(c)) comp->SetCaption("", 1);
        // With no pet selected the button is disabled, and the normal path below has to enable it
        // again.
        if (DComponent* ok = pForm->GetComponent("jinhua")) ok->SetEnable(false);
        for (int k = 1; k <= kSlots; ++k) {
            std::snprintf(name, sizeof name, "cs%d", k);
            if (DComponent* slot = pForm->GetComponent(name)) slot->SetViewSpr("");
        }
        ++nRefresh;
        return;
    }
    SlaveVariatCfg* cfg = SlaveVariatCfg::GetInstance();
    if (DComponent* c = pForm->GetComponent("bylv")) c->SetCaptionEx("%d", 1, pet->variatLv);
    SlaveVariat* cur = cfg && pet->variatLv > 0 ? cfg->GetBase(pet->variatLv) : nullptr;
    if (DComponent* c = pForm->GetComponent("pre")) {
        // rlt1 is in hundredths of a percent, so 1250 shows as "12.50%". At variation level 0
        // there is no current row and the caption is "0%".
        if (cur)
            c->SetCaptionEx("%.2f%%", 1, cur->rlt1 / 100.0);
        else
            c->SetCaption("0%", 1);
    }
    // Chance and gold come from the row of the level to be reached: a pet at level 2 uses row 3.
    // Without such a row both show zero.
    SlaveVariat* next = cfg ? cfg->GetBase(uint8_t(pet->variatLv + 1)) : nullptr;
    SlaveCCenter* pets = pChar ? pChar->slaveCenter : nullptr;
    long long success = 0;
    for (int k = 0; k < kSlots; ++k) {
        std::snprintf(name, sizeof name, "cs%d", k + 1);
        DComponent* slot = pForm->GetComponent(name);
        SlaveCData* material = k < nMaterialCnt && pets ? pets->GetSlave(dwMaterial[k]) : nullptr;
        if (material) {
            if (slot) SlaveMenuCtrl::ShowIcon(slot, material->baseId, 0);
            if (next) success += Support(next, material->pBase ? material->pBase->quality : -1);
        } else if (slot && nRefresh % kBlinkEvery == 0) {
            // An empty slot gets its picture and action only when nRefresh is a multiple of 50,
            // such as 0, 50 or 100, and not on each redraw.
            slot->SetViewSpr("BT_CW_JIA.png");
            slot->byAction = kBlinkAction;
        }
    }
    if (DComponent* c = pForm->GetComponent("money")) {
        if (next)
            c->SetCaptionEx("%d", 1, next->goldcost);
        else
            c->SetCaption("0", 1);
    }
    // The supports add up in hundredths of a percent: two materials of 1500 and 800 give 2300,
    // shown as "23.00%".
    if (DComponent* c = pForm->GetComponent("cgl")) c->SetCaptionEx("%.2f%%", 1, double(success) / 100.0);
    if (DComponent* ok = pForm->GetComponent("jinhua")) ok->SetEnable(true);
    ++nRefresh;
}

bool PetVariatMenu::CheckCanOpen() {
    // "等级达到40级开启变异功能"
    return gfun_LevelGate(40, "\xb5\xc8\xbc\xb6\xb4\xef\xb5\xbd" "40\xbc\xb6\xbf\xaa\xc6\xf4\xb1\xe4\xd2\xec\xb9\xa6\xc4\xdc");  // 等级达到40级开启变异功能
}

void ClickPetVariatOkButton(InterfaceEvent* ev, void* param) {
    if (!ev || ev->byEvent != INTERFACE_EVENT_CLICK || !param) return;
    auto* tab = static_cast<PetVariatMenu*>(param);
    int ids[4];
    for (int k = 0; k < 4; ++k) ids[k] = int(tab->dwMaterial[k]);
    if (pChar && pChar->slaveCenter) pChar->slaveCenter->RequestVariat(tab->Selected(), ids, tab->nMaterialCnt);
    // The picks are dropped as soon as the request is made, without waiting for its result, so the
    // next request needs a new choice.
    tab->CFmEvent();
}

void Click2ChooseButton(InterfaceEvent* ev, void* param) {
    if (!ev || ev->byEvent != INTERFACE_EVENT_CLICK || !param || !pMainMenu || !pMainMenu->pPetChooseMenu) return;
    auto* tab = static_cast<PetVariatMenu*>(param);
    SlaveCData* pet = SlaveMenuCtrl::PetAt(tab->Selected());
    // The four slots share this handler and open the same picker. Its answer replaces the whole
    // set of materials, whichever slot was clicked.
    pMainMenu->pPetChooseMenu->Open(pet ? int(pet->id) : 0, ChoosePet2VariatFunc, tab, kSlots);
}

void ChoosePet2VariatFunc(xnList* chosen, void* param) {
    auto* tab = static_cast<PetVariatMenu*>(param);
    if (!tab || !chosen) return;
    // Clearing first leaves 0 in the places behind the new picks: two chosen pets give two ids
    // followed by two zeros.
    tab->CFmEvent();
    tab->nMaterialCnt = chosen->nCount;
    for (int k = 0; k < kSlots && k < chosen->nCount; ++k) tab->dwMaterial[k] = gfun_ChosenId(chosen, k);
}
