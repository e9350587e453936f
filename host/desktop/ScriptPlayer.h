#pragma once
#include <string>
#include <vector>

#include "InputScript.h"

namespace host {

// What a script asks of the world it plays in: whether a wait's condition holds, and the
// design-screen point of a touch's target.
class ScriptProbe {
public:
    virtual ~ScriptProbe() = default;
    virtual bool Holds(const ScriptStep& wait) = 0;
    // False while there is nothing to touch.
    virtual bool Aim(const std::string& target, float& x, float& y) = 0;
    // A touch held down at (fromX, fromY) pushed towards the target, as a joystick is aimed
    // at it; false while there is nothing to aim at.
    virtual bool Push(const std::string& target, float fromX, float fromY, float& x, float& y) = 0;
};

// Plays an input script frame by frame on the script's own clock: a wait whose condition
// does not hold, or a touch whose target is not there yet, stops the clock (the steps after
// it keep their distance in frames), for at most kWaitLimitFrames frames each. A shot ends
// its frame's steps: the steps of the same frame after it play at the next frame, the clock
// held for it.
class ScriptPlayer {
public:
    static constexpr int kWaitLimitFrames = 3000;  // 100 s at 30 frames per second

    explicit ScriptPlayer(const InputScript& script, int waitLimit = kWaitLimitFrames);
    // The steps due at the next frame, in script order (touch targets resolved); the
    // waits themselves are not returned.
    std::vector<ScriptStep> Advance(ScriptProbe& probe);
    bool Done() const { return m_next >= m_script.steps().size(); }
    // A wait ran out: the message names its line; nothing more is played.
    bool Failed() const { return !m_error.empty(); }
    const std::string& Error() const { return m_error; }
    int Clock() const { return m_clock; }
    // Script line of the next step to play (a wait that holds the clock included); 0 at the end.
    int NextLine() const { return Done() ? 0 : m_script.steps()[m_next].line; }

    // A step that held the clock until it could be played, and for how many frames.
    struct Hold {
        int line = 0;
        std::string what;  // "wait form shop2", "a touch on the monster"
        int frames = 0;
    };
    // The n longest holds so far, longest first (earlier first among equals): how near the
    // run came to the wait limit.
    std::vector<Hold> LongestHolds(size_t n) const;

private:
    const InputScript& m_script;
    int m_waitLimit;
    size_t m_next = 0;
    int m_clock = 0;
    bool m_held = false;
    int m_waited = 0;
    float m_downX = 0, m_downY = 0;  // where the touch went down last
    std::string m_downTarget;        // and on what ("" = a point)
    std::string m_error;
    std::vector<Hold> m_holds;
};

} // namespace host
