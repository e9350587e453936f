#include "windows/hud/ControlMenu.h"

#include <cstdio>

#include "core/xnTime.h"
#include "ui/CCtrlProgress.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"
#include "world/GuideCenter.h"

ControlMenu::ControlMenu()
    : pFormTeam(FormLookup::Form("team")), pFormBar(FormLookup::Form("main4")), pFormTarget(FormLookup::Form("mubiaotx")),
      pFormStrike(FormLookup::Form("qieshuiguo")), pFormDead(FormLookup::Form("siwang")),
      pHp(FormLookup::Comp(pFormTeam, "hp1")), pMp(FormLookup::Comp(pFormTeam, "mp1")), pName(FormLookup::Comp(pFormTeam, "name1")),
      pHead(FormLookup::Comp(pFormTeam, "tx1")), pAttack(FormLookup::Comp(pFormBar, "min")), pLeave(FormLookup::Comp("map", "likai")),
      pMail(FormLookup::Comp("map", "mail")), pSkillUp(FormLookup::Comp("map", "up")), pManor(FormLookup::Comp("map", "cs")),
      pPetIcon(FormLookup::Comp(pFormTeam, "ico")), pPetLv(FormLookup::Comp(pFormTeam, "f2")), pPetFrame(FormLookup::Comp(pFormTeam, "cw")),
      pPetLvFrame(FormLookup::Comp(pFormTeam, "lv")), pPetHp(FormLookup::Comp(pFormTeam, "cwhp")),
      pPetHpFrame(FormLookup::Comp(pFormTeam, "cwdi")), pPetName(FormLookup::Comp(pFormTeam, "cwname")),
      pTargetHead(FormLookup::Comp(pFormTarget, "tx")), pTargetName(FormLookup::Comp(pFormTarget, "name1")),
      pTargetHp(FormLookup::Comp(pFormTarget, "hp1")), pTargetLv(FormLookup::Comp(pFormTarget, "f1")),
      pLevel(FormLookup::Comp(pFormTeam, "f1")), pSkill{}, pSkillCD{}, pFury(FormLookup::Comp(pFormBar, "dt")), pState{},
      pStrikePic(FormLookup::Comp(pFormStrike, "tubiao")), pStrikeArea(FormLookup::Comp(pFormStrike, "qy")), dwStrikeTick(0),
      wStrikeSkill(0), byStrikeState(0), pExp(nullptr), dwDeadTick(0), dwArenaDeadTick(0), nShowFury(0), dwLastTick(0),
      bySkillDirty(1) {
    if (pFormDead) pFormDead->byZOrder = 12;
    if (pName) pName->SetSprColor(255, 255, 255);
    if (pLevel) pLevel->SetSprColor(255, 255, 255);
    if (pAttack) pAttack->bClickSound = false;
    for (int i = 0; i < kSlots; i++) {
        char name[8];
        std::snprintf(name, sizeof name, "%d", i + 1);
        pSkill[i] = FormLookup::Comp(pFormBar, name);
        if (pSkill[i]) pSkill[i]->bClickSound = false;
        std::snprintf(name, sizeof name, "cd%d", i + 1);
        pSkillCD[i] = FormLookup::Comp(pFormBar, name);
        std::snprintf(name, sizeof name, "z%d", i + 1);
        pState[i] = FormLookup::Comp(pFormTeam, name);
    }
    for (DComponent* hidden : {pMail, pSkillUp, pManor})
        if (hidden) hidden->SetVisible(false);
    if (DComponent* exp = FormLookup::Comp(pFormBar, "exp")) pExp = new CCtrlProgress(exp);
}

ControlMenu::~ControlMenu() { delete pExp; }

void ControlMenu::ResetSkill() { bySkillDirty = 1; }

void ControlMenu::StrikeSkill(int skill) {
    wStrikeSkill = uint16_t(skill);
    byStrikeState = 1;
    dwStrikeTick = xnGetTickCount();
    if (pFormStrike) pFormStrike->Open(1);
    if (pGuideCenter) pGuideCenter->SetStrikeGuide();
}

void ControlMenu::Update() {
    dwLastTick = xnGetTickCount();
    if (pExp) pExp->Update();
}
