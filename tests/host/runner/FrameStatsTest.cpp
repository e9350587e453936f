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
    EXPECT_EQ(top[0], "frame 3: 40.0 ms CPU, 41.5 ms wall, at 12.250 s, near line 7 to 9, after shot create");
    EXPECT_EQ(top[1], "frame 5: 33.0 ms CPU, 33.1 ms wall, at 0.000 s, near line 9 to 10");
    const std::vector<std::string> all = stats.Longest(10);
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[2], "frame 4: 30.0 ms CPU, 33.0 ms wall, at 0.000 s");
    EXPECT_EQ(all[3], "frame 1: 2.0 ms CPU, 3.0 ms wall, at 0.000 s, near line 3 to 4");
    EXPECT_DOUBLE_EQ(stats.LongestWallMs(), 41.5);
    EXPECT_DOUBLE_EQ(stats.LongestCpuMs(), 40.0);
    EXPECT_NE(stats.Summary().find("4 frames outside loading (1 under a loading picture)"), std::string::npos);
    EXPECT_EQ(stats.Summary().find("put one up"), std::string::npos);
    // Frames that put a loading screen up count under loading and are reported apart.
    EXPECT_FALSE(stats.Add(50.0, 60.0, true, 6, "line 10 to 11", 1.5, true));
    EXPECT_FALSE(stats.Add(20.0, 21.0, true, 7, "line 10 to 11", 0, true));
    EXPECT_EQ(stats.Longest(1)[0].rfind("frame 3:", 0), 0u);
    EXPECT_NE(stats.Summary().find("(3 under a loading picture)"), std::string::npos);
    EXPECT_NE(stats.Summary().find("; 2 of them put one up, the longest 50.0 ms CPU, 60.0 ms wall (frame 6 at 1.500 s)"),
              std::string::npos);
}

struct FrameRecord {
    double cpu, wall;
    bool loading = false, switching = false;
};

struct RankCase {
    const char* what;
    std::vector<FrameRecord> frames;  // frame numbers from 1 in this order
    std::vector<int> expected;        // the report's frames, longest first
};

int frameOf(const std::string& line) { return std::stoi(line.substr(line.find(' ') + 1)); }

// The report ranks by the CPU time the frame budget is about: a frame the scheduler held
// back on a busy machine has a long wall time and little CPU, a frame that did much work the
// other way round.
TEST(FrameStatsTest, TheReportRanksTheFramesOutsideLoadingByTheirCpuTime) {
    const std::vector<RankCase> cases = {
        {"none", {}, {}},
        {"CPU, not wall", {{2, 3}, {10, 60}, {40, 41.5}, {17, 17.5}}, {3, 4, 2, 1}},
        {"equal CPU: the earlier first", {{5, 9}, {7, 7}, {5, 20}, {5, 6}}, {2, 1, 3, 4}},
        {"fewer than five", {{1, 1}, {3, 4}}, {2, 1}},
        {"four", {{1, 1}, {2, 2}, {3, 3}, {4, 4}}, {4, 3, 2, 1}},
        {"five", {{1, 1}, {5, 5}, {2, 2}, {4, 4}, {3, 3}}, {2, 4, 5, 3, 1}},
        {"six: the shortest left out", {{6, 6}, {1, 50}, {5, 5}, {2, 2}, {4, 4}, {3, 3}}, {1, 3, 5, 6, 4}},
        {"loading frames never listed",
         {{3, 3}, {90, 95, true}, {70, 80, true, true}, {2, 2}, {1, 1}},
         {1, 4, 5}},
    };
    for (const RankCase& c : cases) {
        SCOPED_TRACE(c.what);
        host::FrameStats stats;
        for (size_t i = 0; i < c.frames.size(); ++i) {
            const FrameRecord& f = c.frames[i];
            stats.Add(f.cpu, f.wall, f.loading, int(i + 1), "", 0, f.switching);
        }
        std::vector<int> got;
        for (const std::string& line : stats.Longest(5)) got.push_back(frameOf(line));
        EXPECT_EQ(got, c.expected);
        const std::string summary = stats.Summary();
        // The summary's longest is the report's first.
        if (!c.expected.empty())
            EXPECT_NE(summary.find("(frame " + std::to_string(c.expected[0]) + ")"), std::string::npos) << summary;
    }
}

// The longest of the frames that put a loading screen up is the one with the most CPU time
// too, and the first such frame is reported even when it took none.
TEST(FrameStatsTest, TheLongestFrameThatPutALoadingScreenUpIsTheOneWithTheMostCpu) {
    host::FrameStats stats;
    stats.Add(0.0, 5.0, true, 1, "line 1 to 2", 1.0, true);
    EXPECT_NE(stats.Summary().find("1 of them put one up, the longest 0.0 ms CPU, 5.0 ms wall (frame 1 at 1.000 s)"),
              std::string::npos)
        << stats.Summary();
    stats.Add(20.0, 90.0, true, 2, "", 2.0, true);
    stats.Add(45.0, 46.0, true, 3, "", 3.0, true);
    stats.Add(99.0, 99.0, true, 4, "", 4.0);  // under the picture already: not one that put it up
    stats.Add(45.0, 70.0, true, 5, "", 5.0, true);
    EXPECT_NE(stats.Summary().find("4 of them put one up, the longest 45.0 ms CPU, 46.0 ms wall (frame 3 at 3.000 s)"),
              std::string::npos)
        << stats.Summary();
}

} // namespace
