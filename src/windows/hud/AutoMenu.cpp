#include "windows/hud/AutoMenu.h"

#include "core/xnTime.h"
#include "engine/storage/UserDefaults.h"
#include "state/UserData.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"
#include "world/MapAIObj.h"
#include "world/MapControl.h"
#include <cstdio>
#include <string>

AutoMenu::AutoMenu()
    : pForm(FormLookup::Form("gauji")), pFormSet(FormLookup::Form("guaji2")), pFormPet(FormLookup::Form("guaji3")), pHudBtn(FormLookup::Comp("main5", "gj")), bActive(false), nHpPer(60), nMpPer(60), bAutoTeam(true), bAutoBuy(false), bAutoFix(false), bAutoSkill(false), bAutoRecover(false), bLockPlayer(false), bOption{}, nPetHpPer(60), bPetMode{}, nHpDrug(30001), nMpDrug(30004), nPetHpDrug(30012), dwLastBuy(0), dwLastFix(0), bVipGrant(false), bPetStateRq(true), nAnchorMap(0), wAnchorX(0), wAnchorY(0), wSkillRot(0), dwInviteTick(0), byDirty(1) {
    if (pFormPet) pFormPet->byZOrder = 22;
    _loadCfg();
}

void AutoMenu::SwitchActive(bool on, unsigned short x, unsigned short y) {
    bActive = on;
    if (pForm) pForm->Close();
    if (!on) {
        if (pHudBtn) pHudBtn->SetViewSpr("BT_GJ.png");
        return;
    }
    MapAIObj* me = UserData::GetMyMapObj();
    if (!me) return;
    nAnchorMap = g_pMapCenter ? g_pMapCenter->mapId : 0;
    if (x != 0 || y != 0) {
        wAnchorX = x;
        wAnchorY = y;
    } else {
        wAnchorX = uint16_t(me->x);
        wAnchorY = uint16_t(me->y);
    }
    dwInviteTick = xnGetTickCount();
    if (pHudBtn) pHudBtn->SetViewSpr("BT_GJ_STOP.png");
}

void AutoMenu::_loadCfg() {
    engine::UserDefaults* store = engine::UserDefaults::getInstance();
    nHpDrug = store->getIntegerForKey("set_hpid", 30001);
    nMpDrug = store->getIntegerForKey("set_mpid", 30004);
    nPetHpDrug = store->getIntegerForKey("set_pethpid", 30012);
    nHpPer = store->getIntegerForKey("set_hp", 60);
    nMpPer = store->getIntegerForKey("set_mp", 60);
    nPetHpPer = store->getIntegerForKey("set_pethp", 60);
    bAutoTeam = store->getBoolForKey("set_autoteam", true);
    bAutoRecover = store->getBoolForKey("set_autorecover", false);
    static const char* const kOptions[4] = {"set_nowhite", "set_noblue", "set_nodrug", "set_nomaterial"};
    for (int i = 0; i < 4; i++) bOption[i] = store->getBoolForKey(kOptions[i], false);
    bPetMode[0] = store->getBoolForKey("set_autoatk", false);
    bPetMode[1] = store->getBoolForKey("set_autoatkb", true);
    bPetMode[2] = store->getBoolForKey("set_autoflw", false);
    bAutoBuy = bAutoFix = bAutoSkill = false;
}

void AutoMenu::LoadPersonalCfg() {
    engine::UserDefaults* store = engine::UserDefaults::getInstance();
    const unsigned uin = pChar ? pChar->GetUin() : 0u;
    auto key = [uin](const char* format) {
        char text[48];
        std::snprintf(text, sizeof text, format, uin);
        return std::string(text);
    };
    bAutoBuy = store->getBoolForKey(key("set_autobuy_%u"), false);
    bAutoFix = store->getBoolForKey(key("set_autofix_%u"), false);
    bAutoSkill = store->getBoolForKey(key("set_autoskill_%u"), false);
    bLockPlayer = store->getBoolForKey(key("set_lockplayer_%u"), false);
    byDirty = 1;
}

void AutoMenu::Update() {
    if (!pForm || !pForm->bOpened || !byDirty) return;
    byDirty = 0;
}
