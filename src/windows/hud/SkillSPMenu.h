#pragma once
#include <cstdint>

#include "ui/TabMenuCtrl.h"

class DForm;
class DComponent;
struct SkillBase;
struct InterfaceEvent;

// The rage-skill window "nuqi1" with its popup "nuqi2"; third tab of the skill tab group,
// open from character level 18. The active rage skill sits in bar slot 5.
class SkillSPMenu : public TabMenuObj {
public:
    static constexpr int kRows = 12;
    static constexpr int kOpenLevel = 18;
    static constexpr int kActiveBarIndex = 4;

    SkillSPMenu();

    void Open(int nEffect) override;
    bool CheckCanOpen() override;
    void ViewSkillInfo(SkillBase* pSkill, unsigned char byLevel);
    void Update();

    SkillBase* pShowSkill;
    DForm* pFormInfo;        // "nuqi2"
    DComponent* pRowIcon[kRows];   // "j%d"
    DComponent* pRowName[kRows];   // "n%d"
    DComponent* pRowFrame[kRows];  // "jn%d"
};

void SpSkillInfoEvent(InterfaceEvent* pEvent, void* pParam);
void SPSActiveEvent(InterfaceEvent* pEvent, void* pParam);
void SPSRemoveEvent(InterfaceEvent* pEvent, void* pParam);
void fun_cbSPRemove(void* pParam, int nAnswer);
