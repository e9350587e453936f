/*
 * Turns elapsed seconds into progress from 0 to 1 and applies it to a node or passes it on to
 * contained actions. ActionInterval::step() adds up the time and calls the virtual update(), where
 * simple actions interpolate from values captured in startWithTarget(), so the start must come
 * first. Sequence, Spawn and Repeat rescale that progress for the actions they retain, while
 * RepeatForever drives its inner action in seconds. A contained action may stop its own container,
 * so the containers compare m_target again after such calls.
 */
#include "engine/actions/ActionInterval.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Scheduler.h"
#include "engine/nodes/Node.h"

namespace engine {
namespace {

constexpr double kPi = 3.14159265358979323846;

float lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

uint8_t lerpByte(uint8_t a, uint8_t b, float t) {
    // Computed in float and clamped, because an eased t can lie below 0 and would otherwise wrap
    // the byte. From 0 to 255, t 0.5 gives 127.5, which rounds to 128.
    const float v = float(a) + (float(b) - float(a)) * t;
    return uint8_t(std::clamp(std::lround(v), 0L, 255L));
}

// Keeps the sub-actions of containers alive; a null sub-action fails the init.
bool retainAction(FiniteTimeAction*& slot, FiniteTimeAction* action) {
    if (!action) return false;
    // The container's destructor gives this reference back with safeRelease().
    action->retain();
    slot = action;
    return true;
}

// Folds a list into nested pairs: a, b, c becomes ((a, b), c). Null entries are skipped, and a
// list with nothing left gives nullptr.
template <class Container>
Container* chain(const std::vector<FiniteTimeAction*>& actions) {
    std::vector<FiniteTimeAction*> list;
    for (FiniteTimeAction* a : actions)
        if (a) list.push_back(a);
    if (list.empty()) return nullptr;
    // A single action is paired with an empty wait, so the caller still gets a container of the
    // requested type.
    if (list.size() == 1) return Container::createWithTwoActions(list[0], DelayTime::create(0.f));
    FiniteTimeAction* acc = list[0];
    for (size_t i = 1; i < list.size(); ++i) {
        // The new pair retains the previous one, so the outermost container keeps the whole chain
        // alive.
        acc = Container::createWithTwoActions(acc, list[i]);
        if (!acc) return nullptr;
    }
    // The cast holds because the list has at least two entries here, so acc was last assigned a
    // Container.
    return static_cast<Container*>(acc);
}

} // namespace

// --- ActionInterval ---------------------------------------------------------------

bool ActionInterval::initWithDuration(float duration) {
    // A negative duration becomes 0, which makes the action finish on its first step.
    m_duration = std::max(0.f, duration);
    m_elapsed = 0.0;
    return true;
}

bool ActionInterval::isDone() const {
    // The slack lets an action end on the frame that misses its duration only by rounding in the
    // summed time.
    return m_elapsed + kTimeEpsilon >= double(m_duration);
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    m_elapsed = 0.0;
}

void ActionInterval::step(float dt) {
    m_elapsed += double(dt);
    // A negative dt can't take the clock back before the start.
    if (m_elapsed < 0.0) m_elapsed = 0.0;
    // A zero duration counts as done, so it takes the 1.0 branch and is never a divisor.
    const double t = isDone() ? 1.0 : m_elapsed / double(m_duration);
    update(float(t));
}

DelayTime* DelayTime::create(float duration) {
    return createAutoreleased<DelayTime>(duration);
}

// --- moves ------------------------------------------------------------------------

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    return createAutoreleased<MoveBy>(duration, delta);
}

bool MoveBy::init(float duration, const Vec2& delta) {
    m_delta = delta;
    return initWithDuration(duration);
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getPosition();
}

void MoveBy::update(float t) {
    if (!m_target) return;
    // At t 1 or beyond, as an overshooting ease can give, the node lands on the end point; a t
    // below 0 moves it behind the start.
    if (t >= 1.f)
        m_target->setPosition(m_start + m_delta);
    else
        m_target->setPosition(Vec2(m_start.x + m_delta.x * t, m_start.y + m_delta.y * t));
}

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    return createAutoreleased<MoveTo>(duration, position);
}

bool MoveTo::init(float duration, const Vec2& position) {
    m_end = position;
    // The offset is unknown until the node's position is, so an empty one stands in until
    // startWithTarget().
    return MoveBy::init(duration, Vec2());
}

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    // Worked out anew at each start, so a repeated MoveTo whose node is already at the end stays
    // there on later runs.
    m_delta = m_end - m_start;
}

// --- scale ------------------------------------------------------------------------

ScaleTo* ScaleTo::create(float duration, float sx, float sy) {
    return createAutoreleased<ScaleTo>(duration, sx, sy);
}

bool ScaleTo::init(float duration, float sx, float sy) {
    m_endX = sx;
    m_endY = sy;
    return initWithDuration(duration);
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_startX = target->getScaleX();
    m_startY = target->getScaleY();
    // Kept as a delta so that ScaleBy can reuse update() by replacing only these two values.
    m_deltaX = m_endX - m_startX;
    m_deltaY = m_endY - m_startY;
}

void ScaleTo::update(float t) {
    if (!m_target) return;
    if (t >= 1.f) {
        m_target->setScaleX(m_startX + m_deltaX);
        m_target->setScaleY(m_startY + m_deltaY);
        return;
    }
    m_target->setScaleX(m_startX + m_deltaX * t);
    m_target->setScaleY(m_startY + m_deltaY * t);
}

ScaleBy* ScaleBy::create(float duration, float sx, float sy) {
    return createAutoreleased<ScaleBy>(duration, sx, sy);
}

void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    // Here m_endX and m_endY are factors, not final scales: a start of 2 with a factor of 1.5
    // gives a delta of 1 and ends at 3.
    m_deltaX = m_startX * m_endX - m_startX;
    m_deltaY = m_startY * m_endY - m_startY;
}

// --- rotation ---------------------------------------------------------------------

RotateTo* RotateTo::create(float duration, float degrees) {
    return createAutoreleased<RotateTo>(duration, degrees);
}

bool RotateTo::init(float duration, float degrees) {
    m_end = degrees;
    return initWithDuration(duration);
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getRotation();
}

void RotateTo::update(float t) {
    // Interpolates the plain numbers without looking for the shorter way round: from 350 to 10 the
    // halfway angle is 180.
    if (m_target) m_target->setRotation(t >= 1.f ? m_end : lerp(m_start, m_end, t));
}

RotateBy* RotateBy::create(float duration, float degrees) {
    return createAutoreleased<RotateBy>(duration, degrees);
}

bool RotateBy::init(float duration, float degrees) {
    m_delta = degrees;
    return initWithDuration(duration);
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getRotation();
}

void RotateBy::update(float t) {
    // Capped at the full turn, though a negative t still turns the other way.
    if (m_target) m_target->setRotation(m_start + m_delta * std::min(t, 1.f));
}

// --- opacity and colour -----------------------------------------------------------

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    return createAutoreleased<FadeTo>(duration, opacity);
}

bool FadeTo::init(float duration, uint8_t opacity) {
    m_to = opacity;
    return initWithDuration(duration);
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_from = target->getOpacity();
}

void FadeTo::update(float t) {
    if (m_target) m_target->setOpacity(lerpByte(m_from, m_to, std::min(t, 1.f)));
}

FadeIn* FadeIn::create(float duration) {
    return createAutoreleased<FadeIn>(duration);
}

void FadeIn::update(float t) {
    // Starts from 0 whatever opacity the node has, unlike FadeTo, which starts from the current
    // one.
    if (m_target) m_target->setOpacity(lerpByte(0, 255, std::min(t, 1.f)));
}

FadeOut* FadeOut::create(float duration) {
    return createAutoreleased<FadeOut>(duration);
}

void FadeOut::update(float t) {
    // Likewise starts from full opacity, so a half-transparent node jumps to 255 first.
    if (m_target) m_target->setOpacity(lerpByte(255, 0, std::min(t, 1.f)));
}

TintTo* TintTo::create(float duration, uint8_t r, uint8_t g, uint8_t b) {
    return createAutoreleased<TintTo>(duration, Color3B(r, g, b));
}

bool TintTo::init(float duration, const Color3B& to) {
    m_to = to;
    return initWithDuration(duration);
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_from = target->getColor();
}

void TintTo::update(float t) {
    if (!m_target) return;
    // Only the upper end is capped here; lerpByte() clamps each channel if t is below 0.
    t = std::min(t, 1.f);
    m_target->setColor({lerpByte(m_from.r, m_to.r, t), lerpByte(m_from.g, m_to.g, t), lerpByte(m_from.b, m_to.b, t)});
}

Blink* Blink::create(float duration, unsigned times) {
    return createAutoreleased<Blink>(duration, times);
}

bool Blink::init(float duration, unsigned times) {
    // At least one blink, since update() divides by this count.
    m_times = std::max(1u, times);
    return initWithDuration(duration);
}

void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Remembered so that both the normal end and an early stop can put it back.
    m_originalVisible = target->isVisible();
}

void Blink::update(float t) {
    if (!m_target) return;
    if (t >= 1.f) {
        m_target->setVisible(m_originalVisible);
        return;
    }
    // Each blink is one period: hidden in its first half, shown in its second.
    const float slice = 1.f / float(m_times);
    // With two blinks a slice is 0.5: t 0.1 is in the hidden half, and t 0.3 is past 0.25 and
    // shown.
    const float m = std::fmod(t, slice);
    m_target->setVisible(m > slice / 2.f);
}

void Blink::stop() {
    // Must come before the base stop(), which clears m_target; without it a blink cut short could
    // leave the node hidden.
    if (m_target) m_target->setVisible(m_originalVisible);
    ActionInterval::stop();
}

// --- jumps and curves -------------------------------------------------------------

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, unsigned jumps) {
    return createAutoreleased<JumpBy>(duration, delta, height, jumps);
}

bool JumpBy::init(float duration, const Vec2& delta, float height, unsigned jumps) {
    m_delta = delta;
    m_height = height;
    // Zero jumps would leave a flat move, so at least one hop is made.
    m_jumps = std::max(1u, jumps);
    return initWithDuration(duration);
}

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getPosition();
}

void JumpBy::update(float t) {
    if (!m_target) return;
    if (t >= 1.f) {
        m_target->setPosition(m_start + m_delta);
        return;
    }
    // frac is the progress within the current hop. With two jumps, t 0.25 gives 0.5, the top of
    // the first hop.
    const double frac = std::fmod(double(t) * m_jumps, 1.0);
    // A parabola that is 0 at both ends of a hop and reaches m_height in the middle; at frac 0.25
    // it gives three quarters of the height.
    const double hop = double(m_height) * 4.0 * frac * (1.0 - frac);
    m_target->setPosition(
        Vec2(m_start.x + m_delta.x * t, float(double(m_start.y) + double(m_delta.y) * t + hop)));
}

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, unsigned jumps) {
    return createAutoreleased<JumpTo>(duration, position, height, jumps);
}

bool JumpTo::init(float duration, const Vec2& position, float height, unsigned jumps) {
    m_end = position;
    return JumpBy::init(duration, Vec2(), height, jumps);
}

void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    // JumpBy::startWithTarget() has to run first, as it fills m_start.
    m_delta = m_end - m_start;
}

BezierBy* BezierBy::create(float duration, const BezierConfig& config) {
    return createAutoreleased<BezierBy>(duration, config);
}

bool BezierBy::init(float duration, const BezierConfig& config) {
    m_config = config;
    return initWithDuration(duration);
}

void BezierBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getPosition();
}

void BezierBy::update(float tf) {
    if (!m_target) return;
    if (tf >= 1.f) {
        m_target->setPosition(m_start + m_config.endPosition);
        return;
    }
    const double t = tf, u = 1.0 - t;
    // Cubic Bezier weights. The points are offsets from m_start, so the curve's own first point is
    // zero and its weight drops out. At t 0.5 the weights are 0.375, 0.375 and 0.125.
    const double b1 = 3 * u * u * t, b2 = 3 * u * t * t, b3 = t * t * t;
    const Vec2& c1 = m_config.controlPoint1;
    const Vec2& c2 = m_config.controlPoint2;
    const Vec2& e = m_config.endPosition;
    m_target->setPosition(Vec2(float(m_start.x + b1 * c1.x + b2 * c2.x + b3 * e.x),
                               float(m_start.y + b1 * c1.y + b2 * c2.y + b3 * e.y)));
}

BezierTo* BezierTo::create(float duration, const BezierConfig& config) {
    return createAutoreleased<BezierTo>(duration, config);
}

bool BezierTo::init(float duration, const BezierConfig& config) {
    // The absolute points are kept apart because each start overwrites m_config with offsets;
    // subtracting from m_config itself would shift the curve again on a second run.
    m_absolute = config;
    return BezierBy::init(duration, config);
}

void BezierTo::startWithTarget(Node* target) {
    BezierBy::startWithTarget(target);
    m_config.controlPoint1 = m_absolute.controlPoint1 - m_start;
    m_config.controlPoint2 = m_absolute.controlPoint2 - m_start;
    m_config.endPosition = m_absolute.endPosition - m_start;
}

// --- Sequence ---------------------------------------------------------------------

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    return chain<Sequence>(actions);
}

Sequence* Sequence::createWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two) {
    return createAutoreleased<Sequence>(one, two);
}

bool Sequence::init(FiniteTimeAction* one, FiniteTimeAction* two) {
    if (!retainAction(m_actions[0], one)) return false;
    if (!retainAction(m_actions[1], two)) return false;
    const float total = one->getDuration() + two->getDuration();
    // The share of the total time that belongs to the first action: durations of 1 and 3 give
    // 0.25. When both are zero, 1.0 avoids dividing by zero.
    m_split = total > 0.f ? double(one->getDuration()) / double(total) : 1.0;
    return initWithDuration(total);
}

Sequence::~Sequence() {
    safeRelease(m_actions[0]);
    safeRelease(m_actions[1]);
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // -1 means neither action has been started; otherwise this is the index of the one started
    // last.
    m_last = -1;
}

void Sequence::stop() {
    // The target check skips an action that has already been stopped, so a second stop() does not
    // reach it again.
    if (m_last >= 0 && m_actions[m_last]->getTarget()) m_actions[m_last]->stop();
    ActionInterval::stop();
}

// Picks the action that t falls into and rescales t to its own progress. With a split of 0.25, t
// 0.5 is in the second action at 0.25 / 0.75, a third of the way.
void Sequence::update(float t) {
    Node* target = m_target;
    if (!target) return;
    // Within the time slack of the split counts as past it, as for a whole action's end.
    const double slack = m_duration > 0.f ? kTimeEpsilon / double(m_duration) : 0.0;
    const int found = (double(t) + slack < m_split) ? 0 : 1;
    double local;
    if (found == 0)
        local = m_split > 0.0 ? double(t) / m_split : 1.0;
    else
        local = m_split < 1.0 ? std::max(0.0, double(t) - m_split) / (1.0 - m_split) : 1.0;
    // At the end, or beyond it through an overshooting ease, the second action gets exactly 1.
    if (t >= 1.f) local = 1.0;

    if (found == 1 && m_last != 1) {
        // The first action is finished off, even when a long frame skipped over it.
        if (m_last == -1) m_actions[0]->startWithTarget(target);
        // The full end state is applied before the second action starts, because that one captures
        // its start values from the node as the first left it.
        m_actions[0]->update(1.f);
        m_actions[0]->stop();
        if (m_target != target) return;  // the first action's end stopped this one
    }
    if (found != m_last) {
        // Recorded before the start, so stop() reaches the action that is now running.
        m_last = found;
        m_actions[found]->startWithTarget(target);
    }
    m_actions[found]->update(float(local));
}

// --- Spawn ------------------------------------------------------------------------

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    return chain<Spawn>(actions);
}

Spawn* Spawn::createWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two) {
    return createAutoreleased<Spawn>(one, two);
}

bool Spawn::init(FiniteTimeAction* one, FiniteTimeAction* two) {
    // Both are checked up front because their durations are read next, before anything is
    // retained.
    if (!one || !two) return false;
    const float d1 = one->getDuration(), d2 = two->getDuration();
    // The shorter one is padded with a wait so both end together.
    if (d1 > d2)
        two = Sequence::createWithTwoActions(two, DelayTime::create(d1 - d2));
    else if (d2 > d1)
        one = Sequence::createWithTwoActions(one, DelayTime::create(d2 - d1));
    // Retains the padded version where there is one; that Sequence in turn retains the original
    // action.
    retainAction(m_one, one);
    retainAction(m_two, two);
    return initWithDuration(std::max(d1, d2));
}

Spawn::~Spawn() {
    safeRelease(m_one);
    safeRelease(m_two);
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_one->startWithTarget(target);
    m_two->startWithTarget(target);
}

void Spawn::stop() {
    m_one->stop();
    m_two->stop();
    ActionInterval::stop();
}

void Spawn::update(float t) {
    Node* target = m_target;
    if (!target) return;
    // Both halves last as long as the whole after padding, so the same t suits each. With
    // durations of 1 and 3, the first is a Sequence of 1 second plus a wait of 2.
    m_one->update(t);
    // If the first action stopped this one, the second was stopped with it and must not be
    // updated.
    if (m_target != target) return;
    m_two->update(t);
}

// --- Repeat -----------------------------------------------------------------------

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    return createAutoreleased<Repeat>(action, times);
}

bool Repeat::init(FiniteTimeAction* action, unsigned times) {
    if (!retainAction(m_inner, action)) return false;
    m_times = times;
    // Zero times gives a zero duration, and the inner action is then neither started nor updated.
    return initWithDuration(action->getDuration() * float(times));
}

Repeat::~Repeat() {
    safeRelease(m_inner);
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_completed = 0;
    // Tells whether the inner action was already stopped in this run, so that it isn't stopped
    // twice or updated after its end.
    m_innerStopped = false;
    if (m_times > 0) m_inner->startWithTarget(target);
}

void Repeat::stop() {
    if (!m_innerStopped && m_times > 0) m_inner->stop();
    m_innerStopped = true;
    ActionInterval::stop();
}

void Repeat::update(float t) {
    Node* target = m_target;
    if (!target || m_times == 0 || m_innerStopped) return;
    // A run that ends within the time slack counts as ended.
    const double slack = m_duration > 0.f ? kTimeEpsilon * m_times / double(m_duration) : 0.0;
    // Progress counted in runs: with three times, t 0.5 gives 1.5, so the first run is finished
    // off and the second is halfway.
    const double pos = t >= 1.f ? double(m_times) : double(t) * m_times;
    // The cap matters at the end: a position of 3 out of 3 belongs to run 2 at progress 1, not to
    // a fourth run.
    const unsigned index = std::min(m_times - 1, unsigned(pos + slack));
    // Finish every run that this step passed over, then restart for the next one.
    while (m_completed < index) {
        m_inner->update(1.f);
        m_inner->stop();
        if (m_target != target) return;
        ++m_completed;
        // Restarting lets the inner action capture the node's present state, so relative moves add
        // up from run to run.
        m_inner->startWithTarget(target);
    }
    // The slack can put index slightly ahead of pos; the clamp turns that small negative
    // difference into 0.
    const double local = std::clamp(pos - double(index), 0.0, 1.0);
    m_inner->update(float(local));
    // Stops the inner action at once, without waiting for this action's own stop(), and closes
    // update() until the next start.
    if (t >= 1.f && m_target == target) {
        m_inner->stop();
        m_innerStopped = true;
        m_completed = m_times;
    }
}

// --- RepeatForever ----------------------------------------------------------------

RepeatForever* RepeatForever::create(ActionInterval* action) {
    return createAutoreleased<RepeatForever>(action);
}

bool RepeatForever::init(ActionInterval* action) {
    if (!action) return false;
    action->retain();
    m_inner = action;
    return initWithDuration(action->getDuration());
}

RepeatForever::~RepeatForever() {
    safeRelease(m_inner);
}

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_inner->startWithTarget(target);
}

void RepeatForever::stop() {
    m_inner->stop();
    ActionInterval::stop();
}

// Overrides step() rather than update(), since an endless loop has no overall progress; the inner
// action keeps its own clock.
void RepeatForever::step(float dt) {
    Node* target = m_target;
    if (!target) return;
    m_inner->step(dt);
    // Leaves if the inner step stopped this action; restarting would otherwise attach the inner
    // action to the node again.
    if (m_target != target || !m_inner->isDone()) return;
    // Read before the restart, which resets the elapsed time. A 1 second action at 1.2 seconds
    // carries 0.2 into its next run. An excess longer than a whole run is carried on again by the
    // following step.
    const double over = std::max(0.0, m_inner->getElapsed() - double(m_inner->getDuration()));
    m_inner->stop();
    m_inner->startWithTarget(target);
    // Time past the end starts the next run, so a loop keeps its pace.
    if (over > 0.0) m_inner->step(float(over));
}

// --- OrbitCamera ------------------------------------------------------------------

OrbitCamera* OrbitCamera::create(float duration, float radius, float deltaRadius, float angleZ, float deltaAngleZ,
                                 float angleX, float deltaAngleX) {
    return createAutoreleased<OrbitCamera>(duration, radius, deltaRadius, angleZ, deltaAngleZ, angleX, deltaAngleX);
}

bool OrbitCamera::init(float duration, float radius, float deltaRadius, float angleZ, float deltaAngleZ,
                       float angleX, float deltaAngleX) {
    m_radius = radius;
    m_deltaRadius = deltaRadius;
    m_angleZ = angleZ;
    m_deltaAngleZ = deltaAngleZ;
    m_angleX = angleX;
    m_deltaAngleX = deltaAngleX;
    return initWithDuration(duration);
}

void OrbitCamera::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The sign is dropped, so whether the node appears mirrored depends on the cosine alone.
    m_startScaleX = std::fabs(target->getScaleX());
    // A node that starts flat would stay flat under multiplication, so it is treated as having
    // scale 1.
    if (m_startScaleX == 0.f) m_startScaleX = 1.f;
}

void OrbitCamera::update(float t) {
    if (!m_target) return;
    t = std::min(t, 1.f);
    // The turn is shown by narrowing the node: at 60 degrees the cosine is 0.5 and it has half its
    // width, and beyond 90 degrees the scale turns negative and mirrors it.
    const double angle = (double(m_angleZ) + double(m_deltaAngleZ) * t) * kPi / 180.0;
    double c = std::cos(angle);
    // At 90 degrees the computed cosine is a tiny non-zero number; this makes the edge-on view
    // exactly 0.
    if (std::fabs(c) < 1e-6) c = 0.0;
    m_target->setScaleX(float(m_startScaleX * c));
}

} // namespace engine
