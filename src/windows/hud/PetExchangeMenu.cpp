/*
 * Shows what the selected pet would evolve into and what that takes, and sends the evolution
 * request. Update redraws the model, the gold and four material slots from the pet's base record,
 * with the slave center telling which materials are there. The button handler starts from the same
 * Selected() as Update, so the request is for the pet on display.
 */
#include "windows/hud/PetExchangeMenu.h"

#include <cstdio>

#include "data/CfgObjSkin.h"
#include "data/SlaveBaseCfg.h"
#include "state/SlaveCCenter.h"
#include "state/UserData.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"
#include "windows/hud/LevelGate.h"

namespace {

constexpr int kMaterialSlots = 4;

}  // namespace

PetExchangeMenu::PetExchangeMenu()
    : SlaveMenuObj("cwjinhua", 0), byDirty(1) {
    if (!pForm) return;
    if (DComponent* c = FormLookup::Comp(pForm, "jinhua")) c->SetEvent(ClickPExchangeButton, this);
    // The results are not kept, because Update fetches the components by name on each pass.
    for (const char* name : {"model2", "money", "cs1", "cs2", "cs3", "cs4"}) FormLookup::Comp(pForm, name);
}

int PetExchangeMenu::ExchangeGold(int lv) {
    switch (lv) {
    case 0: return 1000000;
    case 1: return 2000000;
    case 2: return 4000000;
    default: return 0;
    }
}

void PetExchangeMenu::Update() {
    if (!pForm || !pForm->bOpened) return;
    SlaveCData* pet = SlaveMenuCtrl::PetAt(Selected());
    DComponent* model = pForm->GetComponent("model2");
    if (!pet || !pet->pBase) {
        SlaveMenuCtrl::ClearModel(model);
        return;
    }
    SlaveBaseCfg* cfg = SlaveBaseCfg::GetInstance();
    SlaveBasic* evolved = cfg ? cfg->GetBaseInfo(pet->pBase->exchangeid) : nullptr;
    // When exchangeid leads to no base record, or there is no config, the pet's own model is shown
    // instead.
    SlaveBasic* shown = evolved ? evolved : pet->pBase;
    CfgObjSkin* skins = CfgObjSkin::GetInstance();
    SlaveMenuCtrl::SetPetModel(model, shown->skin, skins ? skins->GetObjSkin(shown->skin) : nullptr, byDir);
    if (DComponent* money = pForm->GetComponent("money")) money->SetCaptionEx("%d", 0, ExchangeGold(pet->pBase->exchangelv));
    // Starts as zeros, so without a slave center the material icons are drawn dark.
    int found[SLAVE_EXCHANGE_SLOTS] = {0};
    if (pChar && pChar->slaveCenter) pChar->slaveCenter->CheckExcEnough(pet, found);
    const auto& cost = pet->pBase->exchangecost;
    for (int k = 0; k < kMaterialSlots; ++k) {
        char name[8];
        std::snprintf(name, sizeof name, "cs%d", k + 1);
        DComponent* slot = pForm->GetComponent(name);
        if (!slot) continue;
        // Entries are keyed by their place in the list; a dropped entry leaves its slot empty.
        const auto entry = cost.find(k);
        if (k >= int(cost.size()) || entry == cost.end()) {
            slot->SetViewSpr("");
            continue;
        }
        SlaveMenuCtrl::ShowIcon(slot, entry->second, 0);
        // A material marked in found[k] is drawn in full colour, and one that is not is darkened
        // to 100 of 255 in each channel.
        if (found[k])
            slot->SetSprColor(255, 255, 255);
        else
            slot->SetSprColor(100, 100, 100);
    }
}

bool PetExchangeMenu::CheckCanOpen() {
    // "等级达到30级开启进化功能"
    return gfun_LevelGate(30, "\xb5\xc8\xbc\xb6\xb4\xef\xb5\xbd" "30\xbc\xb6\xbf\xaa\xc6\xf4\xbd\xf8\xbb\xaf\xb9\xa6\xc4\xdc");  // 等级达到30级开启进化功能
}

void ClickPExchangeButton(InterfaceEvent* ev, void* param) {
    if (!ev || ev->byEvent != INTERFACE_EVENT_CLICK || !param || !pChar || !pChar->slaveCenter) return;
    pChar->slaveCenter->RequestExchange(static_cast<PetExchangeMenu*>(param)->Selected());
}
