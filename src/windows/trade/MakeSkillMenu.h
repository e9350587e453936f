#pragma once
#include <cstdint>

#include "ui/TabMenuCtrl.h"

class DForm;
class DComponent;
struct MakeSkillTag;

// Life-skill crafting: the crafting page "zhizuo1" (the tab's form), the skill chooser
// "zhizuo2", the board "zhizuo3", the drop-down list "zhizuo4" and the gathering-skill page
// "zhizuo5". Second tab of the skill tab group.
class MakeSkillMenu : public TabMenuObj {
public:
    MakeSkillMenu();

    void Open(int nEffect) override;
    // Kinds 1 to 3 open the page of a gathering skill, 4 to 8 the crafting page of skill kind - 4.
    void OpenMenu(int nKind);
    // The server accepted a recipe: the board opens for it.
    void StartMake(MakeSkillTag* pMake);
    // The crafting energy cap.
    int GetPowerMax();
    void Update();

    DForm* pFormChoose;   // "zhizuo2"
    DForm* pFormInfo;     // "zhizuo5"
    DForm* pFormBoard;    // "zhizuo3"
    uint8_t byMakeType;
    int32_t nClass;
    int32_t nSelRow;
    int32_t nShowSkill;   // skill id of the crafting page, 4 to 8; 0 none
    MakeSkillTag* pCurMake;
    DForm* pFormList;     // "zhizuo4"
    uint8_t byDirty;
};
