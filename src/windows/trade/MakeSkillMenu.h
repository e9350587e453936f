#pragma once
#include <cstdint>
#include <vector>

#include "data/tempstring.h"
#include "ui/TabMenuCtrl.h"

class DForm;
class DComponent;
class MakeLayer;
struct MakeSkillTag;
struct InterfaceEvent;

// Life-skill crafting: the crafting page "zhizuo1" (the tab's form), the skill chooser
// "zhizuo2", the board "zhizuo3", the drop-down list "zhizuo4" and the gathering-skill page
// "zhizuo5". Second tab of the skill tab group. A make is a game on the match-three board:
// clearing the recipe's tiles of both material kinds makes the item, running out of moves
// fails; either end is reported to the server once.
class MakeSkillMenu : public TabMenuObj {
public:
    static constexpr int kBoardTag = 9998;

    MakeSkillMenu();
    ~MakeSkillMenu();
    MakeSkillMenu(const MakeSkillMenu&) = delete;
    MakeSkillMenu& operator=(const MakeSkillMenu&) = delete;

    void Open(int nEffect) override;
    void Close() override;
    bool CheckCanOpen() override;

    // 0 the chooser, 1 to 3 the page of a gathering skill, 4 to 8 the crafting page of that
    // skill; the item center calls it with the skill of a learning reply.
    void OpenMenu(int nKind);
    // The server accepted a recipe: the board opens for it. Nothing for an empty recipe.
    void StartMake(MakeSkillTag* pMake);
    // The crafting energy cap by player level.
    int GetPowerMax();
    // Every frame: attaches the board to the board form's layer once the form shows.
    void Update();

    void SetMakeType(int nType);
    void SetMakeList();
    void SelectItem(int nRow);
    void SetMakeItem(MakeSkillTag* pMake);
    void Select(int nClass);
    void OpenCombo(int nWhich);
    void RefreshMakeCount();
    void GiveUpSkill();
    void MakeItem();
    MakeSkillTag* SelectedMake();

    static void MakeResultCallBack(int nEvent, int nValue);
    static int32_t m_nMoveCount;

    DForm* pFormChoose;   // "zhizuo2"
    DForm* pFormInfo;     // "zhizuo5"
    DForm* pFormBoard;    // "zhizuo3"
    uint8_t byMakeType;
    int32_t nClass;
    int32_t nSelRow;
    int32_t nShowSkill;   // skill id of the crafting page, 4 to 8; 0 none
    DComponent* pClassBtn[2];  // "zy1", "zy2"
    int32_t nLeft1;       // tiles of kind 0 still to clear
    int32_t nLeft2;       // tiles of kind 1
    MakeSkillTag* pCurMake;
    DForm* pFormList;     // "zhizuo4"
    int32_t nOpenList;    // 0 classes, 1 categories, -1 none
    tempstring szSort;    // the category shown
    int32_t nListShift;   // pending vertical shift of the recipe list, interface pixels
    MakeLayer* pMakeLayer;
    uint8_t byDirty;
    bool bMakeDone;       // the current make has reported its end
    std::vector<MakeSkillTag*> vMakes;          // the recipe list's rows
    std::vector<tempstring> vComboRows;        // the drop-down list's rows

private:
    void _afterMove();
};
