#pragma once
#include <cstdint>

#include "ui/TabMenuCtrl.h"

class DForm;
class DComponent;
struct SkillBase;

// The rage-skill window "nuqi1" with its popup "nuqi2"; third tab of the skill tab group.
class SkillSPMenu : public TabMenuObj {
public:
    SkillSPMenu();

    void Open(int nEffect) override;
    bool CheckCanOpen() override;
    void ViewSkillInfo(SkillBase* pSkill, unsigned char byLevel);
    void Update();

    SkillBase* pShowSkill;
    DForm* pFormInfo;        // "nuqi2"
    uint8_t byDirty;
};
