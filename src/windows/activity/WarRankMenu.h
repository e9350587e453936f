#pragma once
#include <cstdint>

class DForm;
class DComponent;
class WarRankPosMenu;
struct ArenaEntry;

// The components that draw one arena row: an opponent slot of "jjc" or a top-ten row of "jjc2".
struct WarRankSlot {
    // Finds "zhanli%d", "model1%d", "name%d", "zy%d", "pm%d", "lv%d", "huode%d", "model2%d"
    // and "x%d" with n.
    void Find(DForm* pForm, int n);
    // Draws the row, or hides everything but "x%d" without one. A "robot" row gets a random
    // name of its sex, drawn afresh each time.
    void Show(const ArenaEntry* pEntry);

    DComponent* pPower = nullptr;
    DComponent* pModel1 = nullptr;
    DComponent* pName = nullptr;
    DComponent* pJob = nullptr;
    DComponent* pRank = nullptr;
    DComponent* pLv = nullptr;
    DComponent* pAward = nullptr;
    DComponent* pModel2 = nullptr;
    DComponent* pSel = nullptr;
};

// The arena window "jjc": six opponents from the ranking, the player's standing, the day's
// challenges and purchases; the map control opens it after an arena fight.
class WarRankMenu {
public:
    static constexpr int kSlots = 6;
    static constexpr unsigned short kUsedFlag = 19;    // challenges used today
    static constexpr unsigned short kBoughtFlag = 31;  // challenges bought today
    static constexpr int kDailyTries = 10;
    static constexpr unsigned kBuyPrice = 20;          // diamonds per extra challenge

    WarRankMenu();
    ~WarRankMenu();
    WarRankMenu(const WarRankMenu&) = delete;
    WarRankMenu& operator=(const WarRankMenu&) = delete;

    // Selects the first opponent, asks the server for the arena state and opens the form.
    void Open();
    void Close();
    void Update();
    // Marks the chosen opponent slot 0 to 5.
    void Select(int nSlot);
    // "kaishi": challenges the opponent the selected slot shows, when the list still has him.
    void StartChallenge();
    // "goumai": buys one more challenge for the day.
    void BuyChallenge();
    // Points a 1-based rank earns; 0 for unranked.
    static int GetAwardScore(int nRank);

    DForm* pForm;  // "jjc", null when the interface lacks it
    int32_t nSelect;
    uint8_t byDirty;
    char szLastName[20];       // last challenged opponent, GBK
    DComponent* pSel[kSlots];  // "x1" .. "x6"
    WarRankSlot slots[kSlots];
    WarRankPosMenu* pWarRankPosMenu;  // owned

private:
    // The opponent each slot shows (player id, rank), kept as drawn: a new opponent list may
    // come before the next redraw, and the slot's place in it may hold someone else.
    uint32_t m_shownUin[kSlots] = {};
    int32_t m_shownRank[kSlots] = {-1, -1, -1, -1, -1, -1};
};
