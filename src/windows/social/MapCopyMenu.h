#pragma once
#include <cstdint>

class DForm;
class DComponent;
class MCopyBase;

// The dungeon list "fuben": three pages of dungeons by type, entering, team search and the
// stamina potion.
class MapCopyMenu {
public:
    static constexpr int kPages = 3;
    static constexpr uint32_t kSearchMs = 15000;
    static constexpr int kStaminaMax = 50;
    static constexpr int kRowStep = 108;
    static constexpr int kPotion = 30008;
    static constexpr int kBuyMax = 1000;
    static constexpr uint8_t kPotionMallPage = 5;

    MapCopyMenu();
    MapCopyMenu(const MapCopyMenu&) = delete;
    MapCopyMenu& operator=(const MapCopyMenu&) = delete;

    // Opens on a dungeon's page with it selected, or without one on the page shown last;
    // refused in a fight and on the activity map.
    void OpenForm(MCopyBase* pCopy);
    // Fills page 0 to 2 and selects the dungeon of that id when it is on it.
    void InitMenu(int nPage, int nCopyID);
    void SetCurSel(int nRow);
    // The selected dungeon's id when it may be entered now, else 0 after a tip.
    int CheckCurMCopy();
    // "ks": a team member who is not the leader may not choose; else 50/33.
    void RequestEnter();
    // "zd": 50/53 for the selected dungeon.
    void RequestTeam();
    // "sy": drinks one stamina potion from the bag.
    void RequestAddPow();
    // "gm": the number pad for buying potions in the mall.
    void RequestBuyPow();
    // The dungeon of a row of the shown page, or null.
    MCopyBase* RowCopy(int nRow) const;
    void Update();
    void CloseForm();

    DForm* pForm;                   // "fuben", z-order 1
    DComponent* pPageBtn[kPages];   // "page1".."page3"
    DComponent* pPageBack[kPages];  // "di1".."di3"
    uint8_t byPage;                 // 255 until a page is filled
    int32_t nSelect;                // -1 none
    uint32_t dwSearchStart;         // tick of a running team search, 0 none
};

// Answer of the team-search box: any answer cancels the search (50/53 with 0).
void fun_cbMCopyTeam(void* pParam, int nAnswer);
