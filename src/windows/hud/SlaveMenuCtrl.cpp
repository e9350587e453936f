#include "windows/hud/SlaveMenuCtrl.h"

#include <cstdio>

#include "core/xnList.h"
#include "data/CfgObjSkin.h"
#include "data/HorseBaseCfg.h"
#include "data/SlaveBaseCfg.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"

SlaveMenuCtrl* g_pSlaveMenuCtrl = nullptr;

namespace {

constexpr int kMaxHorseTabs = 4;

bool HasCarousel(SlaveMenuObj* tab) { return tab && tab->pForm && tab->pForm->GetComponent("gezi"); }

}  // namespace

SlaveMenuObj::SlaveMenuObj(const char* form, unsigned char kind) : nSelect(0), byDir(5) {
    pForm = FormLookup::Form(form);
    FormLookup::Comp(pForm, "gezi");
    if (!g_pSlaveMenuCtrl) return;
    if (kind == 0)
        g_pSlaveMenuCtrl->AddObjS(this);
    else
        g_pSlaveMenuCtrl->AddObjH(this);
}

SlaveMenuObj::~SlaveMenuObj() {
    if (!g_pSlaveMenuCtrl) return;
    g_pSlaveMenuCtrl->pListSlave->Remove(this);
    g_pSlaveMenuCtrl->pListHorse->Remove(this);
}

void SlaveMenuObj::CFmEvent() {}

SlaveMenuCtrl::SlaveMenuCtrl()
    : pListSlave(xnList::Create()), pListHorse(xnList::Create()), nSlaveSel(0), nHorseSel(0), bySlaveDir(5),
      byHorseDir(5), nHorseOffY{} {}

SlaveMenuCtrl::~SlaveMenuCtrl() {
    pListSlave->Free();
    pListHorse->Free();
    if (g_pSlaveMenuCtrl == this) g_pSlaveMenuCtrl = nullptr;
}

void SlaveMenuCtrl::AddObjS(SlaveMenuObj* tab) {
    if (HasCarousel(tab)) pListSlave->Add(tab);
}

void SlaveMenuCtrl::AddObjH(SlaveMenuObj* tab) {
    if (HasCarousel(tab) && pListHorse->nCount < kMaxHorseTabs) pListHorse->Add(tab);
}

void SlaveMenuCtrl::Update() {
    // Only the tab on show follows the shared selection.
    for (int i = 0; i < pListSlave->nCount; i++) {
        SlaveMenuObj* tab = static_cast<SlaveMenuObj*>(pListSlave->pItems[i]);
        if (tab->pForm->bOpened) {
            tab->nSelect = nSlaveSel;
            tab->byDir = bySlaveDir;
        }
    }
    for (int i = 0; i < pListHorse->nCount; i++) {
        SlaveMenuObj* tab = static_cast<SlaveMenuObj*>(pListHorse->pItems[i]);
        if (tab->pForm->bOpened) {
            tab->nSelect = nHorseSel;
            tab->byDir = byHorseDir;
        }
    }
}

void SlaveMenuCtrl::ShowIcon(DComponent* comp, int id, unsigned char kind) {
    if (!comp) return;
    int skin = -1;
    if (kind == 0) {
        SlaveBaseCfg* pets = SlaveBaseCfg::GetInstance();
        if (SlaveBasic* base = pets ? pets->GetBaseInfo(id) : nullptr) skin = base->skin;
    } else if (kind == 1) {
        HorseBaseCfg* mounts = HorseBaseCfg::GetInstance();
        if (HorseBasic* base = mounts ? mounts->GetBasic(id) : nullptr) skin = base->skin[0];
    }
    CfgObjSkin* skins = CfgObjSkin::GetInstance();
    ObjSkinInfo* info = (skin >= 0 && skins) ? skins->GetObjSkin(skin) : nullptr;
    if (!info) {
        comp->SetViewSpr("");
        return;
    }
    char pic[32];
    std::snprintf(pic, sizeof pic, "head/%d.png", info->nHead);
    comp->SetViewSpr(pic);
}
