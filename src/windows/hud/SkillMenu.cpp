#include "windows/hud/SkillMenu.h"

#include "state/UserData.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"
#include <cstdio>

SkillMenu::SkillMenu()
    : pShowSkill(nullptr), pFormInfo(FormLookup::Form("skill2")), pFormShortCut(FormLookup::Form("skill3")), byTab(0), dwLvUpTick(0), byDirty(1) {
    for (int i = 0; i < 4; i++) {
        char name[16];
        std::snprintf(name, sizeof name, "zhiye%d", i + 1);
        pFormJob[i] = FormLookup::Form(name);
    }
    pForm = pFormJob[0];
}

void SkillMenu::Open(int effect) {
    const int job = pChar ? pChar->GetJob() : 1;
    OpenForm(uint8_t(job >= 1 && job <= 4 ? job - 1 : 0), effect);
}

void SkillMenu::OpenForm(unsigned char tab, int effect) {
    if (tab > 3 || !pFormJob[tab]) return;
    byTab = tab;
    pForm = pFormJob[tab];
    byDirty = 1;
    pForm->Open(uint8_t(effect));
}

void SkillMenu::InitTabEvent(int tabs) {
    if (!pFormJob[0]) return;
    char name[16];
    for (int k = 0; k <= tabs; k++) {
        if (k < tabs)
            std::snprintf(name, sizeof name, "page%d", k + 1);
        else
            std::snprintf(name, sizeof name, "close");
        DComponent* from = pFormJob[0]->GetComponent(name);
        for (int i = 1; from && i < 4; i++)
            if (DComponent* to = pFormJob[i] ? pFormJob[i]->GetComponent(name) : nullptr) to->SetEvent(from->pfnEvent, from->pEventParam);
    }
}

void SkillMenu::ViewSkillInfo(SkillBase* skill, unsigned char) {
    if (!pFormInfo || !skill) return;
    pShowSkill = skill;
    pFormInfo->Open(2);
}

void SkillMenu::ViewPetSkillInfo(SkillBase* skill, unsigned char) {
    if (pFormInfo && skill) pFormInfo->Open(2);
}

void SkillMenu::Update() {
    if (!pForm || !pForm->bOpened || !byDirty) return;
    byDirty = 0;
}
