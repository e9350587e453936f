#pragma once
#include <cstdint>

#include "ui/TabMenuCtrl.h"

class DForm;
class DComponent;
struct SkillBase;
struct InterfaceEvent;

// The skill window: one form per job ("zhiye1" to "zhiye4"), the skill popup "skill2" and
// the shortcut editor "skill3". First tab of the skill tab group; the base's form is the
// shown job's form.
class SkillMenu : public TabMenuObj {
public:
    static constexpr int kJobForms = 4;
    static constexpr int kSkillRows = 12;
    static constexpr int kPulses = 8;
    static constexpr int kBarSlots = 7;
    static constexpr uint32_t kLvUpGapMs = 800;
    static constexpr int kFreeResetBelow = 35;
    static constexpr unsigned kResetDiamonds = 30;

    SkillMenu();

    void Open(int nEffect) override;
    // Shows the job form of a tab 0 to 3.
    void OpenForm(unsigned char byJobTab, int nEffect);
    // The job-1 form carries the tab group's page and close buttons; the other job forms get the same callbacks.
    void InitTabEvent(int nTabs);
    // The popup of a skill at a level (0 = not learned).
    void ViewSkillInfo(SkillBase* pSkill, unsigned char byLevel);
    // The same popup for a pet skill, without the buttons.
    void ViewPetSkillInfo(SkillBase* pSkill, unsigned char byLevel);
    void OpenShortCut();
    void CloseShortCut();
    // Puts the shown skill on bar slot 0 to 6; -1 takes it off.
    void SetShortCut(int nSlot);
    void RequestLvUp();
    void RequestCZSkillPnt();
    void Update();
    // The server changed a skill's level: the open popup of that skill is shown anew.
    void OnSkillLevel(unsigned short wSkill, unsigned char byLevel);

    // The popup head and description shared with the rage-skill popup: level labels,
    // range, cooldown and the current and next level texts. szNoCurrent replaces the
    // current text at level 0 (null: the learning requirement); bCost adds the point cost.
    static void FillPopup(DForm* pPopup, SkillBase* pSkill, unsigned char byLevel, const char* szNoCurrent, bool bCost);
    // Opens job form tab with the skills of a job (0: none, the rows emptied).
    void _openTree(unsigned char byTab, int nEffect, int nJob);

    SkillBase* pShowSkill;   // skill of the popup last opened
    DForm* pFormInfo;        // "skill2"
    DForm* pFormJob[kJobForms];  // "zhiye%d", index job - 1
    DForm* pFormShortCut;    // "skill3"
    DComponent* pSkillIcon[kSkillRows];   // "j%d" of the shown job form
    DComponent* pSkillLv[kSkillRows];     // "n%d"
    DComponent* pPulse[kPulses];          // "jd%d"
    uint8_t byTab;           // job form shown, 0 to 3
    uint32_t dwLvUpTick;     // last level-up request, 0 = none
};

void SkillInfoEvent(InterfaceEvent* pEvent, void* pParam);
void SOpenSCutEvent(InterfaceEvent* pEvent, void* pParam);
void SetSCutEvent(InterfaceEvent* pEvent, void* pParam);
void SLvUpEvent(InterfaceEvent* pEvent, void* pParam);
void CZSkillPnt(InterfaceEvent* pEvent, void* pParam);
void ClickCancelShortCut(InterfaceEvent* pEvent, void* pParam);
void CancelSettingSkill(InterfaceEvent* pEvent, void* pParam);
void fun_cbResetSkill(void* pParam, int nAnswer);
void RechargeReturn4Event(void* pParam, int nAnswer);
