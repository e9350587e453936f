/*
 * Pins the direction, distance and formation functions to exact integers. Directions run clockwise
 * from 0 at the top with y growing downward, so (1, 0) is 2 and (0, 1) is 4. The mode passed to
 * CalcDirection chooses between eight sectors, four sectors, four sectors plus one, and a bearing
 * in degrees. Two equal points count as facing down in each of them.
 */
#include <gtest/gtest.h>

#include <climits>

#include "core/Geometry.h"

namespace {

struct DirCase {
    int x, y;
    int expected;
};

void expectFromOrigin(unsigned char mode, std::initializer_list<DirCase> cases)
{
    for (const auto& c : cases)
        EXPECT_EQ(CalcDirection(0, 0, c.x, c.y, mode), c.expected)
            << "mode " << int(mode) << " to (" << c.x << "," << c.y << ")";
}

} // namespace

TEST(Geometry, EightWay)
{
    // The step from 2 to 3 lies at 22.5 degrees below the horizontal: (10, 4) is at 21.8 and stays
    // 2, (10, 5) is at 26.6 and becomes 3.
    expectFromOrigin(1, {{1, 0, 2}, {1, 1, 3}, {0, 1, 4}, {-1, 1, 5}, {-1, 0, 6}, {-1, -1, 7},
                         {0, -1, 0}, {1, -1, 1}, {10, 4, 2}, {10, 5, 3}, {0, 0, 4}});
    // Mode 8, 0 and any other unlisted mode are eight-way too.
    for (unsigned char mode : {0, 8, 255})
        expectFromOrigin(mode, {{-1, -1, 7}, {10, 5, 3}});
    // Sector edges: 22.5 degrees lies between (12, 5) at 22.6 and (12, 4) at 18.4.
    expectFromOrigin(1, {{12, 4, 2}, {12, 5, 3}, {-12, -4, 6}, {-12, -5, 7}, {4, -12, 0}, {5, -12, 1}});
}

TEST(Geometry, FourWayAndLean)
{
    // On an exact diagonal right wins over up and down, and these win over left: (1, 1) gives 2,
    // (-1, 1) gives 4.
    for (unsigned char mode : {2, 3})
        expectFromOrigin(mode, {{1, 1, 2}, {-1, 1, 4}, {-1, -1, 0}, {1, -1, 2}, {5, 10, 4},
                                {0, -1, 0}, {0, 1, 4}, {0, 0, 4}, {-1, 0, 6}, {10, -9, 2}, {9, -10, 0}});
    // Mode 200 is the four-way result plus one, so right is 3 instead of 2.
    expectFromOrigin(200, {{1, 0, 3}, {0, 1, 5}, {-1, 0, 7}, {1, -100, 1}, {-1, -100, 1},
                           {0, -1, 1}, {0, 0, 5}, {-1, -1, 1}, {1, 1, 3}});
}

TEST(Geometry, Bearing)
{
    expectFromOrigin(100, {{1, 0, 90}, {0, 1, 180}, {-1, 0, 270}, {0, -1, 0}, {100, -1, 89},
                           {-1, -100, 359}, {0, 0, 180}, {1, 1, 135}, {-1, -1, 315}});
    // Any origin, not only (0,0).
    EXPECT_EQ(CalcDirection(500, 300, 510, 300, 100), 90);
    EXPECT_EQ(CalcDirection(500, 300, 500, 200, 1), 0);
}

TEST(Geometry, Distances)
{
    EXPECT_EQ(CalcDistance(0, 0, 3, 4), 5);
    EXPECT_EQ(CalcDistance(1, 1, 2, 2), 1);   // 1.41 truncated
    EXPECT_EQ(CalcDistance(10, 10, 10, 10), 0);
    EXPECT_EQ(CalcDistance2(-3, 0, 0, 4), 25);
    // Far-apart points neither wrap nor go negative.
    EXPECT_EQ(CalcDistance2(0, 0, 100000, 0), INT_MAX);
    // The root is not taken from the capped square, which would give 46340.
    EXPECT_EQ(CalcDistance(0, 0, 100000, 0), 100000);
    EXPECT_GT(CalcDistance(INT_MIN, INT_MIN, INT_MAX, INT_MAX), 0);
}

TEST(Geometry, FormationPlaces)
{
    for (int dir = 0; dir < 8; dir++) {
        int x = 0, y = 0;
        GetBattleGPos(x, y, 100, 200, dir, 0);
        int dy = (dir == 1 || dir == 7) ? 1 : (dir == 3 || dir == 5) ? -1 : 0;
        EXPECT_EQ(x, 100) << dir;
        EXPECT_EQ(y, 200 + dy) << dir;
    }
    struct Case {
        int dir, slot, x, y;
    };
    // slot 3: across 60, along 60, skew 0, half 60; slot 4: across 0, along 120, skew 120, half 60
    const Case cases[] = {
        {0, 3, 160, 140}, {1, 3, 100, 261}, {2, 3, 40, 260}, {3, 3, 100, 139},
        {4, 3, 40, 260}, {5, 3, 100, 139}, {6, 3, 160, 140}, {7, 3, 100, 261},
        {1, 4, -20, 261}, {5, 4, 220, 139}, {6, 4, 220, 200},
    };
    // Places include the one-unit shift of the odd directions: direction 1, slot 3 has y = 200 +
    // 60 + 1 = 261.
    for (const auto& c : cases) {
        int x = 0, y = 0;
        GetBattleGPos(x, y, 100, 200, c.dir, c.slot);
        EXPECT_EQ(x, c.x) << c.dir << "/" << c.slot;
        EXPECT_EQ(y, c.y) << c.dir << "/" << c.slot;
    }
    // A direction outside 0 to 7 leaves x and y as the caller set them; 7 and 9 would reveal a
    // reset to 0.
    for (int bad : {-1, 8}) {
        int x = 7, y = 9;
        GetBattleGPos(x, y, 100, 200, bad, 1);
        EXPECT_EQ(x, 7);
        EXPECT_EQ(y, 9);
    }
}
