/*
 * Shows the six strengthening bonuses of the selected pet and the costs of the next level for the
 * attribute picked in the radio, and sends the request for that attribute. One attribute number
 * from 0 to 5 indexes kRadio, kBonus, pet->strengthen and the config, so their orders have to
 * agree. Update redraws the tab while its form is open, and the button handler reads the radio
 * again at the click.
 */
#include "windows/hud/PetStrengthenMenu.h"

#include "data/SlaveBaseCfg.h"
#include "state/ItemCenter.h"
#include "state/ItemDisplay.h"
#include "state/SlaveCCenter.h"
#include "state/UserData.h"
#include "ui/CCtrlRadio.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"
#include "windows/hud/LevelGate.h"

namespace {

constexpr int kBagPlace = 1;   // place mask of the bag
// Entry 3 (physical defence) is "g5" and entry 4 (magic attack) "g4".
const char* const kRadio[6] = {"g1", "g2", "g3", "g5", "g4", "g6"};
const char* const kBonus[6] = {"hp2", "mp2", "wg2", "wf2", "mg2", "mf2"};

// Serves both the case of no pet and that of no next level, so that the costs of an earlier choice
// do not stay on screen.
void zeroCosts(DForm* f) {
    for (const char* name : {"num", "lv", "money"})
        if (DComponent* c = f->GetComponent(name)) c->SetCaptionEx("%d", 0, 0);
    if (DComponent* c = f->GetComponent("cgl")) c->SetCaptionEx("%d%%", 0, 0);
}

}  // namespace

PetStrengthenMenu::PetStrengthenMenu()
    : SlaveMenuObj("cwqianghua", 0), pRadio(nullptr), pBonus{}, byDirty(1) {
    if (!pForm) return;
    DComponent* items[6];
    for (int i = 0; i < 6; ++i) {
        items[i] = FormLookup::Comp(pForm, kRadio[i]);
        pBonus[i] = FormLookup::Comp(pForm, kBonus[i]);
    }
    bool all = true;
    for (DComponent* c : items) all = all && c;
    // Built only from a full set of six buttons and deleted in the destructor. With one missing,
    // pRadio stays null and its readers take attribute 0.
    if (all) pRadio = new CCtrlRadio(items, 6);
    if (DComponent* qh = FormLookup::Comp(pForm, "qh")) qh->SetEvent(ClickPetStreButton, this);
    for (const char* name : {"icon", "num", "lv", "cgl", "money"}) FormLookup::Comp(pForm, name);
}

PetStrengthenMenu::~PetStrengthenMenu() { delete pRadio; }

void PetStrengthenMenu::Update() {
    if (!pForm || !pForm->bOpened) return;
    ItemCenter* items = pChar ? pChar->itemCenter : nullptr;
    ShowItemInfoOnComp(pForm->GetComponent("icon"), SLAVE_STRENGTHEN_ITEM,
                       items ? items->GetItemCountByID(SLAVE_STRENGTHEN_ITEM, kBagPlace) : 0);
    SlaveCData* pet = SlaveMenuCtrl::PetAt(Selected());
    DComponent* lv = pForm->GetComponent("lv");
    if (lv) {
        lv->nFontSize = 20;
        lv->SetSprColor(255, 255, 255);
    }
    if (!pet) {
        zeroCosts(pForm);
        for (DComponent* c : pBonus)
            if (c) c->SetCaption("", 0);
        return;
    }
    SlaveStrengthenCfg* cfg = SlaveStrengthenCfg::GetInstance();
    for (int i = 0; i < 6; ++i) {
        if (!pBonus[i]) continue;
        const int level = pet->strengthen[i];
        // Level 0 is not looked up and shows "+0%", as does a level for which the config has no
        // row.
        SlaveStrengthen* row = cfg && level > 0 ? cfg->GetBase(uint8_t(i), level) : nullptr;
        if (row)
            pBonus[i]->SetCaptionEx("+%d%%", 0, row->param);
        else
            pBonus[i]->SetCaption("+0%", 0);
        // The bands are tested from the top down: 181 and above, 111 to 180, 51 to 110, and white
        // for the rest. Level 110 fails the test for more than 110 and so still gets the green of
        // the band below.
        if (level > 180)
            pBonus[i]->SetSprColor(188, 52, 186);
        else if (level > 110)
            pBonus[i]->SetSprColor(0, 204, 255);
        else if (level > 50)
            pBonus[i]->SetSprColor(0, 255, 0);
        else
            pBonus[i]->SetSprColor(255, 255, 255);
    }
    const int a = pRadio ? pRadio->GetSel() : 0;
    // The costs are those of the level to be reached, so an attribute at level 50 shows row 51.
    // The range check keeps a radio without a valid selection from indexing outside strengthen.
    SlaveStrengthen* next = cfg && a >= 0 && a < 6 ? cfg->GetBase(uint8_t(a), pet->strengthen[a] + 1) : nullptr;
    if (!next) {
        zeroCosts(pForm);
        return;
    }
    if (DComponent* c = pForm->GetComponent("num")) c->SetCaptionEx("%d", 0, next->paramcostneed);
    if (lv) lv->SetCaptionEx("%d", 0, next->paramlvneed);
    if (DComponent* c = pForm->GetComponent("cgl")) c->SetCaptionEx("%d%%", 0, next->paramper);
    if (DComponent* c = pForm->GetComponent("money")) c->SetCaptionEx("%d", 0, next->paramgoldneed);
}

bool PetStrengthenMenu::CheckCanOpen() {
    // "等级达到20级开启强化功能"
    return gfun_LevelGate(20, "\xb5\xc8\xbc\xb6\xb4\xef\xb5\xbd" "20\xbc\xb6\xbf\xaa\xc6\xf4\xc7\xbf\xbb\xaf\xb9\xa6\xc4\xdc");  // 等级达到20级开启强化功能
}

void ClickPetStreButton(InterfaceEvent* ev, void* param) {
    if (!ev || ev->byEvent != INTERFACE_EVENT_CLICK || !param || !pChar || !pChar->slaveCenter) return;
    auto* tab = static_cast<PetStrengthenMenu*>(param);
    const int a = tab->pRadio ? tab->pRadio->GetSel() : 0;
    // A negative selection is sent as attribute 0, since the cast to an unsigned byte would turn
    // -1 into 255.
    pChar->slaveCenter->RequestStrengthen(tab->Selected(), uint8_t(a < 0 ? 0 : a));
}
