/*
 * Declares easing curves and a family of actions that play an inner ActionInterval on a bent
 * clock. ActionEase holds the inner action and the common start, stop and update handling; a
 * concrete class adds its creation and an ease() that maps progress to eased progress. The
 * concrete classes come in three shapes, with no setting, with a rate or with a period, and each
 * shape is stamped out by a macro that is undefined again at the end.
 */
#pragma once
#include "engine/actions/ActionInterval.h"

namespace engine {

// Easing curves over normalized time: f(0) = 0 and f(1) = 1.
namespace easing {
// A rate of 1 leaves t unchanged; above 1, easeIn starts slowly and easeOut starts fast. At rate
// 2, t 0.25 gives 0.0625 with easeIn and 0.5 with easeOut.
float easeIn(float t, float rate);
float easeOut(float t, float rate);
float easeInOut(float t, float rate);
float sineIn(float t);
float sineOut(float t);
float sineInOut(float t);
float exponentialIn(float t);
float exponentialOut(float t);
float exponentialInOut(float t);
// The back curves leave the 0..1 range on the way: backIn dips below 0 and backOut rises above 1,
// so whatever takes the result must accept such values.
float backIn(float t);
float backOut(float t);
float backInOut(float t);
// For elasticIn and elasticOut the period is the length of one swing in units of t, so 0.3 fits a
// little over three swings into the run; it must not be 0.
float elasticIn(float t, float period = 0.3f);
float elasticOut(float t, float period = 0.3f);
// Time is doubled inside, so one swing of 0.45 takes 0.225 of t.
float elasticInOut(float t, float period = 0.45f);
} // namespace easing

// Runs an interval action on an eased clock; same duration as the inner action.
class ActionEase : public ActionInterval {
public:
    ~ActionEase() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    ActionInterval* getInnerAction() const { return m_inner; }

protected:
    ActionEase() = default;
    // Must succeed before the action is used: start, stop and update reach through m_inner without
    // a null check. A null action makes it return false.
    bool initWithAction(ActionInterval* action);
    // update() calls this only for t below 1 and passes the end through itself; the result may lie
    // outside 0..1.
    virtual float ease(float t) const = 0;

    // Held by one retained reference, which the destructor gives back.
    ActionInterval* m_inner = nullptr;
};

// An ease with a rate (the exponent of the power curves).
class EaseRateAction : public ActionEase {
public:
    float getRate() const { return m_rate; }

protected:
    bool initWithAction(ActionInterval* action, float rate);
    float m_rate = 2.f;
};

#define DUSKMERE_EASE_CLASS(Name)                                                                  \
    class Name : public ActionEase {                                                               \
    public:                                                                                        \
        static Name* create(ActionInterval* action);                                               \
        bool init(ActionInterval* action) { return initWithAction(action); }                       \
                                                                                                   \
    protected:                                                                                     \
        float ease(float t) const override;                                                        \
    };

#define DUSKMERE_EASE_RATE_CLASS(Name)                                                             \
    class Name : public EaseRateAction {                                                           \
    public:                                                                                        \
        static Name* create(ActionInterval* action, float rate);                                   \
        bool init(ActionInterval* action, float rate) { return initWithAction(action, rate); }     \
                                                                                                   \
    protected:                                                                                     \
        float ease(float t) const override;                                                        \
    };

// The default period serves both as the argument of create() and as the field's initial value;
// init() stores the period before it takes the action.
#define DUSKMERE_EASE_PERIOD_CLASS(Name, defaultPeriod)                                            \
    class Name : public ActionEase {                                                               \
    public:                                                                                        \
        static Name* create(ActionInterval* action, float period = defaultPeriod);                 \
        bool init(ActionInterval* action, float period) {                                          \
            m_period = period;                                                                     \
            return initWithAction(action);                                                         \
        }                                                                                          \
        float getPeriod() const { return m_period; }                                               \
                                                                                                   \
    protected:                                                                                     \
        float ease(float t) const override;                                                        \
        float m_period = defaultPeriod;                                                            \
    };

DUSKMERE_EASE_RATE_CLASS(EaseIn)
DUSKMERE_EASE_RATE_CLASS(EaseOut)
DUSKMERE_EASE_RATE_CLASS(EaseInOut)
DUSKMERE_EASE_CLASS(EaseSineIn)
DUSKMERE_EASE_CLASS(EaseSineOut)
DUSKMERE_EASE_CLASS(EaseSineInOut)
DUSKMERE_EASE_CLASS(EaseExponentialIn)
DUSKMERE_EASE_CLASS(EaseExponentialOut)
DUSKMERE_EASE_CLASS(EaseExponentialInOut)
DUSKMERE_EASE_CLASS(EaseBackIn)
DUSKMERE_EASE_CLASS(EaseBackOut)
DUSKMERE_EASE_CLASS(EaseBackInOut)
DUSKMERE_EASE_PERIOD_CLASS(EaseElasticIn, 0.3f)
DUSKMERE_EASE_PERIOD_CLASS(EaseElasticOut, 0.3f)
DUSKMERE_EASE_PERIOD_CLASS(EaseElasticInOut, 0.45f)

#undef DUSKMERE_EASE_CLASS
#undef DUSKMERE_EASE_RATE_CLASS
#undef DUSKMERE_EASE_PERIOD_CLASS

} // namespace engine
