#pragma once

class RankMenuObj;

// The leaderboard updater: redraws each board whose rows changed.
class RankMenuCenter {
public:
    static constexpr int kBoards = 7;

    RankMenuCenter();
    RankMenuCenter(const RankMenuCenter&) = delete;
    RankMenuCenter& operator=(const RankMenuCenter&) = delete;

    // Stores a tab at its board type; types above 6 are ignored.
    void AddObj(RankMenuObj* pObj);
    void Update();

    RankMenuObj* pObjs[kBoards];  // not owned
};

extern RankMenuCenter* g_pRankMenuCenter;
