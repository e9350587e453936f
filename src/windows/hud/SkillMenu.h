#pragma once
#include <cstdint>

#include "ui/TabMenuCtrl.h"

class DForm;
class DComponent;
struct SkillBase;

// The skill window: one form per job ("zhiye1" to "zhiye4"), the skill popup "skill2" and
// the shortcut editor "skill3". First tab of the skill tab group; the base's form is the
// shown job's form.
class SkillMenu : public TabMenuObj {
public:
    SkillMenu();

    void Open(int nEffect) override;
    // Shows the job form of a tab 0 to 3.
    void OpenForm(unsigned char byJobTab, int nEffect);
    // The job-1 form carries the tab group's page and close buttons; the other job forms get the same callbacks.
    void InitTabEvent(int nTabs);
    // The popup of a skill at a level (0 = not learned).
    void ViewSkillInfo(SkillBase* pSkill, unsigned char byLevel);
    // The same popup for a pet's skill; the window's own shown skill stays as it was.
    void ViewPetSkillInfo(SkillBase* pSkill, unsigned char byLevel);
    void Update();

    SkillBase* pShowSkill;   // skill of the popup last opened
    DForm* pFormInfo;        // "skill2"
    DForm* pFormJob[4];      // "zhiye%d", index job - 1
    DForm* pFormShortCut;    // "skill3"
    uint8_t byTab;           // job form shown, 0 to 3
    uint32_t dwLvUpTick;     // last level-up request, 0 = none
    uint8_t byDirty;
};
