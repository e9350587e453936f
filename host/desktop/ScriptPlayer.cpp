/*
 * Replays a script against a probe, one Advance call per frame. Each call moves the clock unless
 * the previous one held it, then hands out the due steps until one is not ready, a shot cuts the
 * frame short or none is left. A step that is not ready stays next and is asked again on the
 * following call.
 */
#include "ScriptPlayer.h"

#include <algorithm>

namespace host {

namespace {

std::string describe(const ScriptStep& step) {
    return step.wait ? "wait " + step.waitWhat + (step.waitArg.empty() ? "" : " " + step.waitArg)
                     : "a touch on the " + step.target;
}

} // namespace

// The script is kept by reference, so it must outlive the player.
ScriptPlayer::ScriptPlayer(const InputScript& script, int waitLimit) : m_script(script), m_waitLimit(waitLimit) {}

std::vector<ScriptStep> ScriptPlayer::Advance(ScriptProbe& probe) {
    std::vector<ScriptStep> due;
    if (Failed()) return due;
    // The first call brings the clock to 1, so steps of frames 0 and 1 both play then.
    if (!m_held) ++m_clock;
    m_held = false;
    const std::vector<ScriptStep>& steps = m_script.steps();
    while (m_next < steps.size() && steps[m_next].frame <= m_clock) {
        // A copy, since the probe writes the touch point into it and the script must stay
        // unchanged for a retry.
        ScriptStep step = steps[m_next];
        bool ready = true;
        if (step.wait) ready = probe.Holds(step);
        else if (!step.target.empty() && step.event.kind == DesktopEvent::Kind::TouchMoved)
            ready = probe.Push(step.target, m_downX, m_downY, step.event.x, step.event.y);
        else if (step.event.kind == DesktopEvent::Kind::TouchEnded && InputScript::IsComponentTarget(step.target) &&
                 step.target == m_downTarget) {
            // A tap on a component lifts where it went down, whatever moved under it since.
            step.event.x = m_downX;
            step.event.y = m_downY;
        } else if (!step.target.empty())
            ready = probe.Aim(step.target, step.event.x, step.event.y);
        if (!ready) {
            m_held = true;
            // With a limit of 3000 the 3001st failed try sets the error. Steps already collected
            // in this call are still returned.
            if (++m_waited > m_waitLimit)
                m_error = "line " + std::to_string(step.line) + ": " + describe(step) + " did not come in " +
                          std::to_string(m_waitLimit) + " frames";
            return due;
        }
        if (m_waited > 0) m_holds.push_back({step.line, describe(step), m_waited});
        m_waited = 0;
        ++m_next;
        if (!step.wait && step.event.kind == DesktopEvent::Kind::TouchBegan) {
            // Later pushes start from this resolved point, and a lift on the same component reuses
            // it.
            m_downX = step.event.x;
            m_downY = step.event.y;
            m_downTarget = step.target;
        }
        const bool shot = step.shot;
        if (!step.wait) due.push_back(std::move(step));
        if (shot && m_next < steps.size() && steps[m_next].frame <= m_clock) {
            // The shot is of this frame as its earlier steps left it: what follows it on the
            // same frame (a tap on the close button) goes in with the next one.
            m_held = true;
            break;
        }
    }
    return due;
}

std::vector<ScriptPlayer::Hold> ScriptPlayer::LongestHolds(size_t n) const {
    std::vector<Hold> longest = m_holds;
    // The stable sort keeps equal holds in the order they were played.
    std::stable_sort(longest.begin(), longest.end(), [](const Hold& a, const Hold& b) { return a.frames > b.frames; });
    if (longest.size() > n) longest.resize(n);
    return longest;
}

} // namespace host
