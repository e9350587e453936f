#include "windows/hud/SkillSPMenu.h"

#include "ui/DForm.h"
#include "ui/FormLookup.h"
#include "windows/hud/LevelGate.h"

SkillSPMenu::SkillSPMenu()
    : pShowSkill(nullptr), pFormInfo(FormLookup::Form("nuqi2")), byDirty(1) {
    pForm = FormLookup::Form("nuqi1");
}

void SkillSPMenu::Open(int effect) {
    if (!pForm) return;
    byDirty = 1;
    pForm->Open(uint8_t(effect));
}

bool SkillSPMenu::CheckCanOpen() {
    // "等级达到18级完成追查任务开启怒气技能"
    return gfun_LevelGate(18, "\xb5\xc8\xbc\xb6\xb4\xef\xb5\xbd" "18\xbc\xb6\xcd\xea\xb3\xc9\xd7\xb7\xb2\xe9\xc8\xce\xce\xf1\xbf\xaa\xc6\xf4\xc5\xad\xc6\xf8\xbc\xbc\xc4\xdc");
}

void SkillSPMenu::Update() {
    if (!pForm || !pForm->bOpened || !byDirty) return;
    byDirty = 0;
}
