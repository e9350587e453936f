#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScriptPlayer.h"

namespace {

// A world whose conditions the test switches and whose monster stands where it is put.
struct FakeProbe : host::ScriptProbe {
    bool open = false;
    bool monster = false;
    float mx = 0, my = 0;
    int asked = 0;
    bool Holds(const host::ScriptStep& wait) override {
        ++asked;
        return wait.waitWhat == "form" && open;
    }
    bool Aim(const std::string&, float& x, float& y) override {
        if (!monster) return false;
        x = mx;
        y = my;
        return true;
    }
    // Pushes 10 points to the right of where the touch went down.
    bool Push(const std::string&, float fromX, float fromY, float& x, float& y) override {
        if (!monster) return false;
        x = fromX + 10;
        y = fromY;
        return true;
    }
};

host::InputScript parsed(const std::string& text) {
    host::InputScript s;
    std::string error;
    EXPECT_TRUE(s.parse(text, error)) << error;
    return s;
}

TEST(ScriptPlayerTest, AWaitStopsTheClockAndTheStepsAfterItKeepTheirDistance) {
    const host::InputScript script = parsed("1 shot a\n3 wait form x\n5 shot b\n");
    host::ScriptPlayer player(script);
    FakeProbe probe;
    std::vector<int> shotAt;  // frames of the runner at which the shots came
    for (int frame = 1; frame <= 12 && !player.Done(); ++frame) {
        if (frame == 8) probe.open = true;
        const size_t steps = player.Advance(probe).size();
        shotAt.insert(shotAt.end(), steps, frame);
    }
    // The form opened at runner frame 8 (script frame 3): b comes two frames later.
    EXPECT_EQ(shotAt, (std::vector<int>{1, 10}));
    EXPECT_TRUE(player.Done());
    EXPECT_FALSE(player.Failed());
}

// A shot is of the frame its earlier steps made: a close tapped on the same script frame goes
// in with the next runner frame, and the steps after it keep their distance.
TEST(ScriptPlayerTest, AShotEndsItsFramesSteps) {
    const host::InputScript script = parsed("2 down 1 1\n2 up 1 1\n2 shot a\n2 down 5 5\n2 up 5 5\n3 shot b\n4 shot c\n");
    host::ScriptPlayer player(script);
    FakeProbe probe;
    std::vector<std::vector<std::string>> frames;  // per runner frame: "shot NAME" or "touch"
    for (int frame = 1; frame <= 8 && !player.Done(); ++frame) {
        std::vector<std::string> got;
        for (const host::ScriptStep& s : player.Advance(probe)) got.push_back(s.shot ? "shot " + s.shotName : "touch");
        frames.push_back(got);
    }
    const std::vector<std::vector<std::string>> want = {
        {}, {"touch", "touch", "shot a"}, {"touch", "touch"}, {"shot b"}, {"shot c"}};
    EXPECT_EQ(frames, want);
    EXPECT_TRUE(player.Done());
}

TEST(ScriptPlayerTest, AnAimedTouchWaitsForItsTargetAndTakesItsPoint) {
    const host::InputScript script = parsed("2 down monster\n2 up monster\n");
    host::ScriptPlayer player(script);
    FakeProbe probe;
    EXPECT_TRUE(player.Advance(probe).empty());
    EXPECT_TRUE(player.Advance(probe).empty());  // frame 2: no monster yet
    probe.monster = true;
    probe.mx = 600;
    probe.my = 300;
    const std::vector<host::ScriptStep> due = player.Advance(probe);
    ASSERT_EQ(due.size(), 2u);
    EXPECT_EQ(due[0].event.x, 600);
    EXPECT_EQ(due[1].event.y, 300);
    EXPECT_TRUE(player.Done());
}

// The form under a tapped component may move between the press and the release (the scene
// rising over the keyboard): the release comes where the press went, on that component only.
TEST(ScriptPlayerTest, ATapOnAComponentLiftsWhereItWentDown) {
    const host::InputScript script = parsed("1 down zhuce.mima\n2 up zhuce.mima\n3 down zhuce.ma\n4 up zhuce.mima\n");
    host::ScriptPlayer player(script);
    FakeProbe probe;
    probe.monster = true;
    probe.mx = 535;
    probe.my = 300;
    ASSERT_EQ(player.Advance(probe).size(), 1u);
    probe.my = 266;
    std::vector<host::ScriptStep> due = player.Advance(probe);
    ASSERT_EQ(due.size(), 1u);
    EXPECT_EQ(due[0].event.kind, host::DesktopEvent::Kind::TouchEnded);
    EXPECT_EQ(due[0].event.y, 300);
    ASSERT_EQ(player.Advance(probe).size(), 1u);  // down on zhuce.ma at 266
    probe.my = 200;
    due = player.Advance(probe);  // released on another component: aimed anew
    ASSERT_EQ(due.size(), 1u);
    EXPECT_EQ(due[0].event.y, 200);
}

TEST(ScriptPlayerTest, APushedTouchMovesFromWhereItWentDown) {
    const host::InputScript script = parsed("1 down 150 510\n2 move gate\n3 up 150 510\n");
    host::ScriptPlayer player(script);
    FakeProbe probe;
    EXPECT_EQ(player.Advance(probe).size(), 1u);
    EXPECT_TRUE(player.Advance(probe).empty());  // nothing to push towards yet
    probe.monster = true;
    const std::vector<host::ScriptStep> due = player.Advance(probe);
    ASSERT_EQ(due.size(), 1u);
    EXPECT_EQ(due[0].event.kind, host::DesktopEvent::Kind::TouchMoved);
    EXPECT_EQ(due[0].event.x, 160);
    EXPECT_EQ(due[0].event.y, 510);
    EXPECT_EQ(player.Advance(probe).size(), 1u);
    EXPECT_TRUE(player.Done());
}

// The runner reports how near its waits came to the limit: each step that held the clock,
// for how many frames, longest first.
TEST(ScriptPlayerTest, TheLongestHoldsComeLongestFirstWithTheirLinesAndSteps) {
    const host::InputScript script = parsed("1 wait form x\n2 down monster\n3 wait form x\n4 shot a\n");
    host::ScriptPlayer player(script);
    FakeProbe probe;
    for (int frame = 1; !player.Done() && frame < 100; ++frame) {
        probe.open = frame >= 3;     // the form comes after two frames
        probe.monster = frame >= 7;  // the monster three frames after the touch is due
        player.Advance(probe);
    }
    ASSERT_TRUE(player.Done());
    const std::vector<host::ScriptPlayer::Hold> holds = player.LongestHolds(5);
    ASSERT_EQ(holds.size(), 2u);  // the second wait held nothing: the form was open by then
    EXPECT_EQ(holds[0].line, 2);
    EXPECT_EQ(holds[0].what, "a touch on the monster");
    EXPECT_EQ(holds[0].frames, 3);
    EXPECT_EQ(holds[1].line, 1);
    EXPECT_EQ(holds[1].what, "wait form x");
    EXPECT_EQ(holds[1].frames, 2);
    EXPECT_EQ(player.LongestHolds(1).size(), 1u);
}

TEST(ScriptPlayerTest, AWaitThatNeverHoldsFailsAtItsLimitNamingTheLine) {
    const host::InputScript script = parsed("# c\n1 wait closed y\n2 shot never\n");
    host::ScriptPlayer player(script, 5);
    FakeProbe probe;
    int frames = 0;
    while (!player.Failed() && frames < 100) {
        EXPECT_TRUE(player.Advance(probe).empty());
        ++frames;
    }
    // Five frames of waiting are allowed; the sixth fails.
    EXPECT_EQ(frames, 6);
    EXPECT_EQ(player.Error(), "line 2: wait closed y did not come in 5 frames");
    EXPECT_FALSE(player.Done());
    EXPECT_TRUE(player.Advance(probe).empty());
}

} // namespace
