/*
 * Supplies the easing curves and the actions that run another interval action through one of them.
 * Progress reaches ActionEase::update(), which bends it with the subclass's ease() and hands the
 * result to the inner action's update(), so the inner action's own step() is not used. The inner
 * action is retained by initWithAction(), released by the destructor, and started and stopped
 * together with its wrapper.
 */
#include "engine/actions/ActionEase.h"

#include <cmath>

namespace engine {
namespace easing {
namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr double kBack = 1.70158;
} // namespace

// Raises t to the rate: at rate 2, t 0.5 gives 0.25.
float easeIn(float t, float rate) {
    return float(std::pow(double(t), double(rate)));
}

// Takes the root instead of the power, the inverse of easeIn: at rate 2, t 0.25 gives 0.5.
float easeOut(float t, float rate) {
    return float(std::pow(double(t), 1.0 / double(rate)));
}

float easeInOut(float t, float rate) {
    // Each half of the time runs its own power curve and both meet at 0.5; at rate 2, t 0.25 gives
    // 0.125 and t 0.75 gives 0.875.
    const double u = double(t) * 2.0;
    if (u < 1.0) return float(0.5 * std::pow(u, double(rate)));
    return float(1.0 - 0.5 * std::pow(2.0 - u, double(rate)));
}

float sineIn(float t) {
    return float(1.0 - std::cos(double(t) * kPi / 2.0));
}

float sineOut(float t) {
    return float(std::sin(double(t) * kPi / 2.0));
}

float sineInOut(float t) {
    return float(-0.5 * (std::cos(kPi * double(t)) - 1.0));
}

float exponentialIn(float t) {
    // The formula gives 2^-10 at t 0, about 0.001, so the start needs its own case to be exactly
    // 0.
    if (t <= 0.f) return 0.f;
    if (t >= 1.f) return 1.f;
    return float(std::pow(2.0, 10.0 * (double(t) - 1.0)));
}

float exponentialOut(float t) {
    if (t <= 0.f) return 0.f;
    // Here the formula stops at 1 - 2^-10, about 0.999, so this case closes the gap at the end.
    if (t >= 1.f) return 1.f;
    return float(1.0 - std::pow(2.0, -10.0 * double(t)));
}

float exponentialInOut(float t) {
    if (t <= 0.f) return 0.f;
    if (t >= 1.f) return 1.f;
    // t 0.25 gives u 0.5 and 0.5 * 2^-5, about 0.016; the second half mirrors it, so t 0.75 gives
    // about 0.984.
    const double u = double(t) * 2.0;
    if (u < 1.0) return float(0.5 * std::pow(2.0, 10.0 * (u - 1.0)));
    return float(0.5 * (2.0 - std::pow(2.0, -10.0 * (u - 1.0))));
}

float backIn(float t) {
    const double u = t;
    // Negative until u passes about 0.63, so the motion pulls back first: t 0.5 gives about
    // -0.088.
    return float(u * u * ((kBack + 1.0) * u - kBack));
}

float backOut(float t) {
    // Shifting u to -1..0 mirrors backIn, so the value passes 1 and then returns to it: t 0.5
    // gives about 1.088.
    const double u = double(t) - 1.0;
    return float(u * u * ((kBack + 1.0) * u + kBack) + 1.0);
}

float backInOut(float t) {
    const double s = kBack * 1.525;
    double u = double(t) * 2.0;
    if (u < 1.0) return float(0.5 * (u * u * ((s + 1.0) * u - s)));
    u -= 2.0;
    return float(0.5 * (u * u * ((s + 1.0) * u + s) + 2.0));
}

float elasticIn(float t, float period) {
    if (t <= 0.f || t >= 1.f) return t <= 0.f ? 0.f : 1.f;
    // The quarter-period shift s puts the sine at -1 when u is 0, so the curve arrives at 1. The
    // period is a divisor and must not be 0.
    const double p = period, s = p / 4.0, u = double(t) - 1.0;
    return float(-std::pow(2.0, 10.0 * u) * std::sin((u - s) * 2.0 * kPi / p));
}

float elasticOut(float t, float period) {
    if (t <= 0.f || t >= 1.f) return t <= 0.f ? 0.f : 1.f;
    const double p = period, s = p / 4.0, u = t;
    return float(std::pow(2.0, -10.0 * u) * std::sin((u - s) * 2.0 * kPi / p) + 1.0);
}

float elasticInOut(float t, float period) {
    if (t <= 0.f || t >= 1.f) return t <= 0.f ? 0.f : 1.f;
    const double p = period, s = p / 4.0;
    // u runs from -1 to 1; both branches give 0.5 at u 0, where the growing swing turns into a
    // fading one.
    const double u = double(t) * 2.0 - 1.0;
    if (u < 0.0) return float(-0.5 * std::pow(2.0, 10.0 * u) * std::sin((u - s) * 2.0 * kPi / p));
    return float(std::pow(2.0, -10.0 * u) * std::sin((u - s) * 2.0 * kPi / p) * 0.5 + 1.0);
}

} // namespace easing

ActionEase::~ActionEase() {
    safeRelease(m_inner);
}

bool ActionEase::initWithAction(ActionInterval* action) {
    if (!action) return false;
    action->retain();
    m_inner = action;
    // The duration is copied now, so a later setDuration() on the inner action does not reach this
    // one.
    return initWithDuration(action->getDuration());
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_inner->startWithTarget(target);
}

void ActionEase::stop() {
    m_inner->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) {
    // The end is exact whatever the curve rounds to.
    m_inner->update(t >= 1.f ? 1.f : ease(t));
}

bool EaseRateAction::initWithAction(ActionInterval* action, float rate) {
    m_rate = rate;
    return ActionEase::initWithAction(action);
}

#define DUSKMERE_EASE_CREATE(Name)                                                                 \
    Name* Name::create(ActionInterval* action) { return createAutoreleased<Name>(action); }
#define DUSKMERE_EASE_RATE_CREATE(Name)                                                            \
    Name* Name::create(ActionInterval* action, float rate) { return createAutoreleased<Name>(action, rate); }
#define DUSKMERE_EASE_PERIOD_CREATE(Name)                                                          \
    Name* Name::create(ActionInterval* action, float period) { return createAutoreleased<Name>(action, period); }

DUSKMERE_EASE_RATE_CREATE(EaseIn)
DUSKMERE_EASE_RATE_CREATE(EaseOut)
DUSKMERE_EASE_RATE_CREATE(EaseInOut)
DUSKMERE_EASE_CREATE(EaseSineIn)
DUSKMERE_EASE_CREATE(EaseSineOut)
DUSKMERE_EASE_CREATE(EaseSineInOut)
DUSKMERE_EASE_CREATE(EaseExponentialIn)
DUSKMERE_EASE_CREATE(EaseExponentialOut)
DUSKMERE_EASE_CREATE(EaseExponentialInOut)
DUSKMERE_EASE_CREATE(EaseBackIn)
DUSKMERE_EASE_CREATE(EaseBackOut)
DUSKMERE_EASE_CREATE(EaseBackInOut)
DUSKMERE_EASE_PERIOD_CREATE(EaseElasticIn)
DUSKMERE_EASE_PERIOD_CREATE(EaseElasticOut)
DUSKMERE_EASE_PERIOD_CREATE(EaseElasticInOut)

float EaseIn::ease(float t) const { return easing::easeIn(t, m_rate); }
// m_rate here and m_period below hold what init() stored.
float EaseOut::ease(float t) const { return easing::easeOut(t, m_rate); }
float EaseInOut::ease(float t) const { return easing::easeInOut(t, m_rate); }
float EaseSineIn::ease(float t) const { return easing::sineIn(t); }
float EaseSineOut::ease(float t) const { return easing::sineOut(t); }
float EaseSineInOut::ease(float t) const { return easing::sineInOut(t); }
float EaseExponentialIn::ease(float t) const { return easing::exponentialIn(t); }
float EaseExponentialOut::ease(float t) const { return easing::exponentialOut(t); }
float EaseExponentialInOut::ease(float t) const { return easing::exponentialInOut(t); }
float EaseBackIn::ease(float t) const { return easing::backIn(t); }
float EaseBackOut::ease(float t) const { return easing::backOut(t); }
float EaseBackInOut::ease(float t) const { return easing::backInOut(t); }
float EaseElasticIn::ease(float t) const { return easing::elasticIn(t, m_period); }
float EaseElasticOut::ease(float t) const { return easing::elasticOut(t, m_period); }
float EaseElasticInOut::ease(float t) const { return easing::elasticInOut(t, m_period); }

} // namespace engine
