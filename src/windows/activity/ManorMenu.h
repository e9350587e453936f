#pragma once
#include <cstdint>

class DForm;
class DComponent;
class ItemObj;
struct xnList;
struct ManorDataEx;

// The level and VIP level the lock captions are drawn for: the player's, or the listed
// friend's whose manor is shown.
extern int nLv;
extern int nVipLv;

// A one-touch batch of waterings or thefts: queued at a press, sent one per frame once the
// first send time is more than a second past.
struct ManorBatch {
    uint32_t dwStart = 0;
    uint8_t byPending = 0;
    xnList* pListTime = nullptr;  // send ticks (integers)
    xnList* pListPos = nullptr;   // plot indices (integers)
};

// The manor "zhuangyuan": ten plots of the player's own manor or a friend's, the friends of
// level 20 and above beside them.
class ManorMenu {
public:
    static constexpr int kPlots = 10;
    static constexpr uint8_t kSeedMode = 8;  // item picker purpose of planting
    static constexpr int kMaxLevel = 10;
    static constexpr int kPaidPlots = 3;     // plots 8 to 10, opened for diamonds
    static constexpr int kBatchDelayMs = 500, kBatchWaitMs = 999;
    static constexpr int kFriendLevel = 20;
    static constexpr int kSeedFirst = 25000, kSeedLast = 25499;

    ManorMenu();
    ~ManorMenu();
    ManorMenu(const ManorMenu&) = delete;
    ManorMenu& operator=(const ManorMenu&) = delete;

    // Asks for the manor state (50/119) and opens on the player's own manor.
    void Open();
    void Close();
    // Shows that player's manor.
    void SetUin(unsigned long dwUin);
    void Update();
    // May the player act on the plot of the shown manor: 0 plant, 1 water, 2 steal.
    bool CheckPos(int nPos, int nKind);
    bool CheckFastPos(int nPos);
    bool CheckStealPos(int nPos);
    // Paid plots open on the shown manor.
    int GetRmbUnLockCount();
    // A click on plot button "k": plant, harvest, open, water or steal by its picture.
    void ClickPlot(int nPos);
    // "auto": plants the bag's seeds, the quickest kinds first, into the open empty plots.
    void AutoSeed();
    // "water" (true) and "tou": queues every plot that qualifies.
    void OneTouch(bool bWater);
    void ClickVip(int nPos);
    bool IsOwn() const;

    // Fixed tables, by a manor level clamped to 0 to 10 and a seed kind.
    static int HarvestBonus(int nLevel);
    static int NextLevelExp(int nLevel);
    // Seconds a seed grows; 0 for a kind the table lacks (it never shows a countdown).
    static int GrowSeconds(uint32_t dwSeed);
    static int UnlockPrice(int nOpened);
    // The bag's seeds the player may plant.
    static bool SeedFilter(ItemObj* pItem, void* pContext);

    DForm* pForm;               // "zhuangyuan"
    DComponent* pPlot[kPlots];  // "k1".."k10"
    DComponent* pCaption[kPlots];  // "yq1".."yq10"
    DComponent* pLock[kPlots];     // "h1".."h10"
    DComponent* pMark[kPlots];     // "j1".."j10"
    uint8_t byDirty;
    uint32_t dwShowUin;  // whose manor is shown
    int32_t nSeedPos;    // plot chosen before the seed picker opened, -1 none
    ManorBatch water;
    ManorBatch steal;

private:
    bool _checkHelper(int nPos, bool bSteal);
    void _rebuildFriends();
    void _runBatch(ManorBatch& batch, bool bWater);
    void _drawPlot(int p, ManorDataEx* shown, bool own, uint32_t now);
    void _drawHeader(ManorDataEx* shown, ManorDataEx* own);
};
