#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "core/DisplayGlobals.h"
#include "engine/base/Director.h"
#include "engine/input/Touch.h"
#include "support/ClientResTree.h"
#include "support/EngineTest.h"
#include "windows/trade/MakeLayer.h"
#include "windows/trade/MatchBoardObj.h"
#include "windows/trade/MatchTileSprite.h"
#include "world/CCEffectSprite.h"
#include "world/EffectCenter.h"

namespace {

// Rows from the top (row 5) to the bottom (row 0), one digit per column.
typedef std::vector<std::string> Rows;

MatchBoardObj Board(const Rows& rows) {
    MatchBoardObj b;
    for (int i = 0; i < 6; ++i)
        for (int c = 0; c < 6; ++c) b.SetKind(c, 5 - i, uint8_t(rows[i][c] - '0'));
    return b;
}

Rows Show(const MatchBoardObj& b) {
    Rows rows;
    for (int r = 5; r >= 0; --r) {
        std::string row;
        for (int c = 0; c < 6; ++c) row += b._getTileType(c, r) == MatchBoardObj::kNoKind ? '.' : char('0' + b._getTileType(c, r));
        rows.push_back(row);
    }
    return rows;
}

// The random source the board draws from: scripted values first, then a fixed cycle.
std::deque<int> g_draws;
int g_cycle = 0;
int Scripted() {
    if (g_draws.empty()) return g_cycle++;
    const int v = g_draws.front();
    g_draws.pop_front();
    return v;
}
void Script(const Rows& rows) {
    for (int c = 0; c < 6; ++c)
        for (int r = 0; r < 6; ++r) g_draws.push_back(rows[5 - r][c] - '0');
}

// Every cell differs from its eight neighbours' pairs: no run and no move.
const Rows kNoMove = {"345012", "012345", "345012", "012345", "345012", "012345"};
// Moving (1, 0) up makes a row run over columns 1 to 3 and a column run over rows 1 to 3 that
// share their corner (1, 1).
const Rows kCorner = {"345012", "012345", "305012", "002345", "340012", "002345"};
// One move ((4, 4) with (4, 5)); cleared tiles that come back as 1, 5, 4 leave no move at all.
const Rows kLastMove = {"403423", "324202", "410301", "503125", "152131", "213524"};

}  // namespace

TEST(MatchBoardObjTest, FillDrawsAgainInsteadOfMakingARun) {
    for (unsigned seed = 1; seed <= 40; ++seed) {
        srand(seed);
        MatchBoardObj b;
        b.Fill(&rand);
        EXPECT_FALSE(b.HasRun()) << seed;
    }
    g_draws = {0, 0, 0, 4};  // the third 0 of column 0 would be a run: it draws 4 instead
    g_cycle = 1;
    MatchBoardObj b;
    b.Fill(&Scripted);
    EXPECT_EQ(b._getTileType(0, 0), 0);
    EXPECT_EQ(b._getTileType(0, 1), 0);
    EXPECT_EQ(b._getTileType(0, 2), 4);
    EXPECT_FALSE(b.HasRun());
}

TEST(MatchBoardObjTest, ASwapIsKeptOnlyWhenItMakesARun) {
    MatchBoardObj b = Board(kCorner);
    const Rows before = Show(b);
    struct Case {
        int c1, r1, c2, r2;
        bool kept;
    } cases[] = {
        {1, 0, 1, 1, true},   // the corner
        {1, 1, 1, 0, true},   // the same cells named the other way round
        {0, 0, 1, 0, false},  // two tiles that make nothing
        {5, 5, 4, 5, false},
        {1, 3, 0, 3, true},   // the 0 of (1, 3) between the 0s of column 0
    };
    for (const Case& k : cases) {
        EXPECT_EQ(b._checkExchange(k.c1, k.r1, k.c2, k.r2), k.kept) << k.c1 << "," << k.r1 << " " << k.c2 << "," << k.r2;
        EXPECT_EQ(Show(b), before);
    }
    EXPECT_FALSE(b._checkExchange(-1, 0, 0, 0));
    EXPECT_FALSE(b._checkExchange(5, 0, 6, 0));
}

TEST(MatchBoardObjTest, RunsAreFoundColumnsFirstAndAShapeCornerTwice) {
    struct Case {
        Rows rows;
        std::vector<int> cells;
    } cases[] = {
        // An L: column 1 rows 1 to 3 and row 1 columns 1 to 3.
        {{"345012", "012345", "305012", "002345", "300012", "042345"}, {7, 8, 9, 7, 13, 19}},
        // A row of four and a pair: the pair is dropped.
        {{"345012", "012345", "345012", "012345", "345012", "111145"}, {0, 6, 12, 18}},
        // Five in a column.
        {{"245012", "212345", "245012", "212345", "245012", "012345"}, {1, 2, 3, 4, 5}},
        {kNoMove, {}},
    };
    for (const Case& k : cases) {
        std::vector<int> cells;
        Board(k.rows)._getClainTile(cells);
        EXPECT_EQ(cells, k.cells);
    }
}

TEST(MatchBoardObjTest, TheMoveSearchFindsEveryShapeOfTheBlock) {
    struct Case {
        Rows rows;
        int c, r;
        int x, y;
        uint8_t dir;
    } cases[] = {
        // Two in a column at (2, 1) and (2, 2); a third at (2, 4) moves down into (2, 3).
        {{"345012", "010345", "345012", "010345", "340012", "012345"}, 2, 1, 2, 4, 1},
        // Two in a row at (1, 2) and (2, 2); a third at (4, 2) moves left into (3, 2).
        {{"345012", "012345", "345012", "022325", "345012", "012345"}, 1, 2, 4, 2, 2},
        // (2, 2) and (1, 3) with (0, 2): (1, 3) moves down.
        {{"345012", "012345", "305012", "010345", "345012", "012345"}, 1, 2, 1, 3, 1},
        // (1, 1) and (2, 2) with (3, 1): (2, 2) moves down.
        {{"345012", "012345", "345012", "010345", "305012", "012345"}, 1, 1, 2, 2, 1},
    };
    for (const Case& k : cases) {
        MatchBoardObj b = Board(k.rows);
        std::vector<_tileGroup> moves;
        ASSERT_GT(b._getTileGroup(k.c, k.r, &moves), 0) << k.c << "," << k.r;
        bool found = false;
        for (const _tileGroup& m : moves) found = found || (m.x == k.x && m.y == k.y && m.byDir == k.dir);
        EXPECT_TRUE(found) << k.x << "," << k.y << " dir " << int(k.dir);
        EXPECT_TRUE(b.HasMove());
        // Every move the search names is one the swap test keeps.
        for (const _tileGroup& m : moves) {
            const int dc = m.byDir == 2 ? -1 : m.byDir == 3 ? 1 : 0, dr = m.byDir == 0 ? 1 : m.byDir == 1 ? -1 : 0;
            EXPECT_TRUE(b._checkExchange(m.x, m.y, m.x + dc, m.y + dr)) << m.x << "," << m.y;
        }
    }
    // On drawn boards the search finds a move exactly when some swap would be kept.
    for (unsigned seed = 1; seed <= 200; ++seed) {
        srand(seed);
        MatchBoardObj b;
        b.Fill(&rand);
        bool kept = false;
        for (int c = 0; c < 6; ++c)
            for (int r = 0; r < 6; ++r) kept = kept || b._checkExchange(c, r, c + 1, r) || b._checkExchange(c, r, c, r + 1);
        EXPECT_EQ(b.HasMove(), kept) << seed;
    }
    MatchBoardObj none = Board(kNoMove);
    EXPECT_FALSE(none.HasMove());
    MatchBoardObj corner = Board(kCorner);
    EXPECT_EQ(corner._getTileGroup(5, 0, nullptr), 0);  // no block starts in the last column
    EXPECT_EQ(corner._getTileGroup(0, 5, nullptr), 0);
}

namespace {

class MakeLayerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        pix = g_nDFScreenPix;
        g_nDFScreenPix = 1;
        if (!theEffectCenter.GetEffObj(263)) theEffectCenter.InitFile("cfg/effectcfg.ini");
        g_draws.clear();
        g_cycle = 0;
        rnd = MakeLayer::pfnRand;
        MakeLayer::pfnRand = &Scripted;
        reports.clear();
        scene = runScene();
    }
    void TearDown() override {
        if (board) board->release();
        EngineTest::TearDown();
        MakeLayer::pfnRand = rnd;
        g_nDFScreenPix = pix;
        MakeLayer probe;  // the cell size of the restored scale
        snprintf(g_szMatchTileSpr[0], 32, "ui/MB_SANXIAO1.png");
        snprintf(g_szMatchTileSpr[1], 32, "ui/MB_SANXIAO2.png");
    }
    static void Report(int event, int value) { reports.push_back({event, value}); }

    // The board on the scene over a scripted grid.
    void Enter(const Rows& rows) {
        Script(rows);
        board = MakeLayer::create();
        board->retain();
        board->SetType(0, &Report);
        scene->addChild(board);
    }
    engine::Vec2 Centre(int c, int r) { return engine::Vec2((c + 0.5f) * 90, (r + 0.5f) * 90); }
    void Drag(engine::Vec2 from, engine::Vec2 to) {
        engine::TouchDispatcher* touch = director()->getTouchDispatcher();
        touch->touchBegan(1, from);
        touch->touchMoved(1, to);
        touch->touchEnded(1, to);
    }
    bool Resting() {
        return !board->bSwapping && MatchTileSprite::nFallCount == 0 && MatchTileSprite::nCleanCount == 0 &&
               MakeLayer::nExchangeCount == 0 && board->pListReset->nCount == 0;
    }
    // Frames until the board is at rest again, at most a few seconds of them.
    int Settle() {
        int frames = 0;
        do {
            stepFrames(1);
        } while (!Resting() && ++frames < 300);
        return frames;
    }
    void ExpectTilesInPlace() {
        for (int c = 0; c < 6; ++c)
            for (int r = 0; r < 6; ++r) {
                MatchTileSprite* t = board->GetTile(c, r);
                ASSERT_NE(t, nullptr) << c << "," << r;
                EXPECT_FLOAT_EQ(t->getPositionX(), float(c * 90));
                EXPECT_FLOAT_EQ(t->getPositionY(), float(r * 90));
                EXPECT_EQ(t->getOpacity(), 255);
            }
    }
    int Reported(int event, int value) {
        int n = 0;
        for (auto& r : reports) n += r.first == event && r.second == value;
        return n;
    }

    ClientResTree res;
    int pix = 1;
    int (*rnd)() = nullptr;
    engine::Scene* scene = nullptr;
    MakeLayer* board = nullptr;
    static std::vector<std::pair<int, int>> reports;
};
std::vector<std::pair<int, int>> MakeLayerTest::reports;

}  // namespace

TEST_F(MakeLayerTest, ABoardWithoutAMoveIsDrawnAgain) {
    Script(kNoMove);
    Enter(kCorner);
    EXPECT_EQ(Show(board->GetKinds()), kCorner);
    EXPECT_TRUE(g_draws.empty());
    ExpectTilesInPlace();
    EXPECT_EQ(board->getChildrenCount(), 36u);
    EXPECT_EQ(MakeLayer::nTileSize, 90);
}

TEST_F(MakeLayerTest, TouchesOutsideTheBoardAreNotClaimed) {
    Enter(kCorner);
    struct Case {
        float x, y;
        bool claimed;
    } cases[] = {{-0.5f, 10, false}, {0, 0, true}, {539.5f, 539.5f, true}, {540, 10, false}, {10, 540, false}};
    for (const Case& k : cases) {
        engine::Touch t(1, engine::Vec2(k.x, k.y));
        EXPECT_EQ(board->onTouchBegan(&t), k.claimed) << k.x << "," << k.y;
        board->onTouchEnded(&t);
    }
}

TEST_F(MakeLayerTest, ARefusedSwapComesBackAndTheNextDragIsTaken) {
    Enter(kCorner);
    Drag(Centre(0, 0), Centre(1, 0));
    EXPECT_TRUE(board->bSwapping);
    stepFrames(3);
    EXPECT_NE(board->GetTile(0, 0)->getPositionX(), 0.f);  // on its way to the midpoint
    // A touch during the animation is claimed and starts nothing.
    engine::Touch t(2, Centre(1, 0));
    EXPECT_TRUE(board->onTouchBegan(&t));
    EXPECT_FALSE(board->bArmed);
    stepFrames(3);
    EXPECT_FALSE(board->bSwapping);
    EXPECT_EQ(Show(board->GetKinds()), kCorner);
    ExpectTilesInPlace();
    EXPECT_TRUE(reports.empty());
    Drag(Centre(1, 0), Centre(1, 1));
    EXPECT_TRUE(board->bSwapping);
    EXPECT_EQ(MakeLayer::nExchangeCount, 2);
}

TEST_F(MakeLayerTest, ACornerClearsTwiceAndTheRefillChains) {
    Enter(kCorner);
    // The five tiles of the corner come back as 2: column 1 rows 3 to 5 and row 5 columns 1 to 3
    // then run again; the six after that differ from each other and end the chain.
    for (int v : {2, 2, 2, 2, 2, 0, 1, 3, 4, 5}) g_draws.push_back(v);
    Drag(Centre(1, 0), Centre(1, 1));
    stepFrames(6);  // the swap
    EXPECT_EQ(MatchTileSprite::nCleanCount, 6);
    EXPECT_EQ(board->pListEffect->nCount, 6);
    Settle();
    EXPECT_EQ(Reported(0, 0), 6);  // five tiles, the corner twice
    EXPECT_EQ(Reported(0, 2), 6);  // the chain
    EXPECT_EQ(int(reports.size()), 12);
    EXPECT_TRUE(g_draws.empty());
    EXPECT_FALSE(board->GetKinds().HasRun());
    ExpectTilesInPlace();
    EXPECT_EQ(board->getChildrenCount(), 36u + size_t(board->pListEffect->nCount));
    stepFrames(60);  // the effects end and go, one a frame
    EXPECT_EQ(board->pListEffect->nCount, 0);
    EXPECT_EQ(board->getChildrenCount(), 36u);
}

TEST_F(MakeLayerTest, AFastDragSwapsOnlyWithTheNeighbour) {
    Enter(kCorner);
    MatchTileSprite* moving = board->GetTile(1, 0);
    MatchTileSprite* neighbour = board->GetTile(1, 1);
    // The finger reaches row 3 in one move event.
    Drag(Centre(1, 0), Centre(1, 3));
    EXPECT_EQ(board->GetTile(1, 1), moving);
    EXPECT_EQ(board->GetTile(1, 0), neighbour);
    // Out of the board: a drag from column 0 to the left swaps nothing and needs a new touch.
    Settle();
    Drag(Centre(0, 2), engine::Vec2(-100, 225));
    EXPECT_FALSE(board->bSwapping);
    EXPECT_FALSE(board->bArmed);
}

TEST_F(MakeLayerTest, TheLastMoveEndsTheGameOnce) {
    Enter(kLastMove);
    for (int v : {1, 5, 4}) g_draws.push_back(v);
    Drag(Centre(4, 4), Centre(4, 5));
    Settle();
    EXPECT_EQ(int(reports.size()), 4);
    EXPECT_EQ(reports.back(), std::make_pair(1, 0));
    EXPECT_FALSE(board->GetKinds().HasMove());
    stepFrames(30);
    EXPECT_EQ(int(reports.size()), 4);
    // Nothing is left to swap: every drag is refused and reports nothing more.
    Drag(Centre(0, 0), Centre(1, 0));
    Settle();
    EXPECT_EQ(int(reports.size()), 4);
}

TEST_F(MakeLayerTest, ARebuildMidChainStartsClean) {
    Enter(kCorner);
    Drag(Centre(1, 0), Centre(1, 1));
    stepFrames(8);  // fading
    ASSERT_GT(MatchTileSprite::nCleanCount, 0);
    board->removeFromParentAndCleanup(true);
    Script(kCorner);
    scene->addChild(board);
    EXPECT_EQ(MatchTileSprite::nCleanCount, 0);
    EXPECT_EQ(MatchTileSprite::nFallCount, 0);
    EXPECT_EQ(MakeLayer::nExchangeCount, 0);
    EXPECT_EQ(board->pListReset->nCount, 0);
    EXPECT_EQ(board->pListEffect->nCount, 0);
    EXPECT_EQ(Show(board->GetKinds()), kCorner);
    ExpectTilesInPlace();
    EXPECT_EQ(board->getChildrenCount(), 36u);
    reports.clear();
    stepFrames(30);
    EXPECT_TRUE(reports.empty());  // the cut-off fades do not report
    // The board plays on: its update was scheduled again.
    g_draws = {2, 2, 2, 2, 2, 0, 1, 3, 4, 5};
    Drag(Centre(1, 0), Centre(1, 1));
    Settle();
    EXPECT_EQ(int(reports.size()), 12);
}

TEST_F(MakeLayerTest, TheTileSizeFollowsTheScaleAndIsNeverZero) {
    struct Case {
        int pix, size;
    } cases[] = {{1, 90}, {2, 45}, {89, 1}, {90, 1}, {91, 1}, {0, 90}};
    for (const Case& k : cases) {
        g_nDFScreenPix = k.pix;
        MakeLayer b;
        EXPECT_EQ(MakeLayer::nTileSize, k.size) << k.pix;
    }
}

TEST_F(MakeLayerTest, TheTypeSetsTheMaterialPictures) {
    Enter(kCorner);
    board->SetType(3, &Report);
    EXPECT_STREQ(g_szMatchTileSpr[0], "ui/MB_SANXIAO4.png");
    EXPECT_STREQ(g_szMatchTileSpr[1], "ui/MB_SANXIAO9.png");
    EXPECT_STREQ(g_szMatchTileSpr[2], "ui/MB_SX1.png");
    EXPECT_STREQ(g_szMatchTileSpr[5], "ui/MB_SX4.png");
}
