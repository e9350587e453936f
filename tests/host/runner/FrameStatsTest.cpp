#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameStats.h"

namespace {

// The longest frames outside loading, longest first, each with where the script was; the
// frames under a loading screen count apart and never among them.
TEST(FrameStatsTest, LongestFramesOutsideLoadingComeLongestFirstWithWhereTheScriptWas) {
    host::FrameStats stats;
    EXPECT_TRUE(stats.Longest(5).empty());
    EXPECT_FALSE(stats.Add(2.0, 3.0, false, 1, "line 3 to 4"));
    EXPECT_FALSE(stats.Add(90.0, 400.0, true, 2, "line 5 to 6"));  // under the loading picture
    EXPECT_TRUE(stats.Add(40.0, 41.5, false, 3, "line 7 to 9, after shot create", 12.25));
    EXPECT_FALSE(stats.Add(30.0, 33.0, false, 4));  // at the bound: not slow
    EXPECT_TRUE(stats.Add(33.0, 33.1, false, 5, "line 9 to 10"));
    const std::vector<std::string> top = stats.Longest(2);
    ASSERT_EQ(top.size(), 2u);
    EXPECT_EQ(top[0], "frame 3: 41.5 ms wall, 40.0 ms CPU, at 12.250 s, near line 7 to 9, after shot create");
    EXPECT_EQ(top[1], "frame 5: 33.1 ms wall, 33.0 ms CPU, at 0.000 s, near line 9 to 10");
    const std::vector<std::string> all = stats.Longest(10);
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[3], "frame 1: 3.0 ms wall, 2.0 ms CPU, at 0.000 s, near line 3 to 4");
    EXPECT_DOUBLE_EQ(stats.LongestWallMs(), 41.5);
    EXPECT_NE(stats.Summary().find("4 frames outside loading (1 under a loading picture)"), std::string::npos);
    EXPECT_EQ(stats.Summary().find("put one up"), std::string::npos);
    // Frames that put a loading screen up count under loading and are reported apart.
    EXPECT_FALSE(stats.Add(50.0, 60.0, true, 6, "line 10 to 11", 1.5, true));
    EXPECT_FALSE(stats.Add(20.0, 21.0, true, 7, "line 10 to 11", 0, true));
    EXPECT_EQ(stats.Longest(1)[0].rfind("frame 3:", 0), 0u);
    EXPECT_NE(stats.Summary().find("(3 under a loading picture)"), std::string::npos);
    EXPECT_NE(stats.Summary().find("; 2 of them put one up, the longest 60.0 ms wall, 50.0 ms CPU (frame 6 at 1.500 s)"),
              std::string::npos);
}

} // namespace
