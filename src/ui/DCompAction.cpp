/*
 * Turns a component's action code into an engine animation on its view. gfun_RunCompAction picks
 * the animation, starts it and resets byAction to 0, so a code runs once each time it is set;
 * codes 11 and 50 return early and keep the code while the view is busy. The helpers build the
 * shared shapes: shakes, fades and hops. Some sequences report back through the component's action
 * callback, while codes 13 and 20 read a target index from pActionParam. Code 13 also depends on
 * the target of the spin before it.
 */
#include "ui/DCompAction.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "core/DisplayGlobals.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/nodes/Node.h"
#include "ui/DComponent.h"
#include "ui/FrameLayer.h"

namespace {

int g_nLastWheelIndex = 0;   // previous target of the ten-sector wheel, shared

// The lambda keeps the bare component pointer, so the component must outlive the running action.
// The number n travels as the pointer value itself and must not be dereferenced.
engine::FiniteTimeAction* CallBack(DComponent* c, intptr_t n) {
    return engine::CallFunc::create([c, n]() { c->ActionCallBack(reinterpret_cast<void*>(n)); });
}

// A point near the alignment point; rand % range + lo on each axis, x drawn first.
engine::Vec2 Jitter(DComponent* c, int range, int lo) {
    // With range 7 and lo -3 the offset is -3 to 3; with lo 0 it is 0 to 6.
    int dx = int(lrand48() % range) + lo;
    int dy = int(lrand48() % range) + lo;
    return FrameLayer::PtIF2Stage(c->GetAlignmentX() + dx, c->GetAlignmentY() + dy);
}

// Four moves to random points, then a fifth back to the exact alignment point so the view does not
// end displaced. The points are drawn once, while the sequence is built, so repeating it visits
// the same ones.
engine::ActionInterval* Shake(DComponent* c, const float (&times)[5], int range, int lo) {
    std::vector<engine::FiniteTimeAction*> steps;
    for (int i = 0; i < 4; i++) steps.push_back(engine::MoveTo::create(times[i], Jitter(c, range, lo)));
    steps.push_back(engine::MoveTo::create(times[4], FrameLayer::PtIF2Stage(c->GetAlignmentX(), c->GetAlignmentY())));
    return engine::Sequence::create(steps);
}

void FadeTree(engine::Node* view, bool in, bool grandchildren = true) {
    // An action drives a single target, so every node needs a fresh one.
    auto fade = [in]() -> engine::FiniteTimeAction* {
        return in ? static_cast<engine::FiniteTimeAction*>(engine::FadeIn::create(0.5f))
                  : static_cast<engine::FiniteTimeAction*>(engine::FadeOut::create(0.5f));
    };
    view->runAction(fade());
    for (engine::Node* child : view->getChildren()) {
        child->runAction(fade());
        if (!grandchildren) continue;
        for (engine::Node* g : child->getChildren()) g->runAction(fade());
    }
}

// Both jumps land on the position read now, so the view ends where it started; a negative height
// swings the other way.
engine::ActionInterval* Hop(engine::Node* view, float first, float second, float t) {
    const engine::Vec2 p = view->getPosition();
    return engine::Sequence::create(engine::JumpTo::create(t, p, first, 1), engine::JumpTo::create(t, p, second, 1));
}

}  // namespace

bool gfun_RunCompAction(DComponent* c, engine::Node* view) {
    if (!c || !view || c->byAction == 0) return false;
    // Keeps the divisions below from dividing by zero. Most of them are integer divisions: 10 /
    // pix is 2 when pix is 4.
    const int pix = g_nDFScreenPix > 0 ? g_nDFScreenPix : 1;
    const int code = c->byAction;
    engine::Action* a = nullptr;
    switch (code) {
        case 1: {
            const float t[5] = {0.08f, 0.07f, 0.06f, 0.06f, 0.05f};
            a = Shake(c, t, 7, -3);
            break;
        }
        case 2:
            a = engine::Sequence::create(engine::EaseSineOut::create(engine::ScaleTo::create(0.15f, 1.15f)),
                                         engine::DelayTime::create(0.1f),
                                         engine::EaseSineOut::create(engine::ScaleTo::create(0.1f, 1.0f)));
            break;
        case 3:
            // This never finishes by itself, and a view running it keeps codes 11 and 50 waiting.
            a = engine::RepeatForever::create(engine::JumpBy::create(0.5f, engine::Vec2(0, 0), float(10 / pix), 1));
            break;
        case 4:
            a = engine::Sequence::create(engine::ScaleTo::create(0.15f, 0.85f), engine::DelayTime::create(0.15f),
                                         engine::ScaleTo::create(0.1f, 1.0f));
            break;
        case 5:
            a = engine::Sequence::create(
                engine::Spawn::create(engine::RotateTo::create(0.5f, 1080), engine::ScaleTo::create(0.5f, 0.1f)),
                engine::MoveTo::create(0.5f, engine::Vec2(float(g_nDFScreenWidth + 50 / pix), float(50 / pix))));
            break;
        case 7:
        case 8:
            // Both codes share the turn in opposite directions, and the callback receives 7 or 8
            // to tell them apart.
            a = engine::Sequence::create(engine::RotateTo::create(1, code == 7 ? 120.f : -120.f), CallBack(c, code));
            break;
        case 11:
            if (view->getNumberOfRunningActions() > 0) return false;   // tried again next frame
            // The callback fires between the two moves, while the view is shifted aside by 600 /
            // pix.
            a = engine::Sequence::create(engine::MoveBy::create(0.2f, engine::Vec2(float(-600 / pix), 0)),
                                         CallBack(c, 11),
                                         engine::MoveBy::create(0.2f, engine::Vec2(float(600 / pix), 0)));
            break;
        case 13: {
            int target = int(reinterpret_cast<intptr_t>(c->pActionParam));
            // One sector is 36 degrees and 2520 adds seven full turns. Going from index 0 to 3
            // gives 108 + 2520 = 2628.
            int total = 36 * (target - g_nLastWheelIndex) + 2520;
            g_nLastWheelIndex = target;
            std::vector<engine::FiniteTimeAction*> steps;
            // The weights 10 down to 1 add up to 55, so each 0.3 second step turns less than the
            // one before and the wheel slows down. A total of 2628 starts with a step of 477
            // degrees.
            for (int i = 0; i < 10; i++) steps.push_back(engine::RotateBy::create(0.3f, float((10 - i) * total / 55)));
            a = engine::Sequence::create(steps);
            break;
        }
        case 15:
            // On a view already at full size the two ScaleTo actions are plain one-second waits,
            // so the callback gets 15 after one second and 16 after two.
            a = engine::Sequence::create(engine::ScaleTo::create(1, 1), CallBack(c, 15), engine::ScaleTo::create(1, 1),
                                         CallBack(c, 16));
            break;
        case 16:
        case 60:
            a = engine::RepeatForever::create(
                engine::Sequence::create(engine::ScaleTo::create(1, 0.8f), engine::ScaleTo::create(1, 1)));
            break;
        case 20: {
            int r = int(view->getRotation()) % 360;
            // Subtracting the present angle makes the result independent of earlier spins; 5760 is
            // sixteen full turns. At 90 degrees with index 3 the turn is 135 - 90 + 5760 = 5805,
            // which ends at 135.
            int by = int(reinterpret_cast<intptr_t>(c->pActionParam)) * 45 - r + 5760;
            a = engine::EaseSineOut::create(engine::RotateBy::create(6, float(by)));
            gfun_PlayUISound("Sound/zhuanzhuan");
            break;
        }
        case 21:
            a = engine::Sequence::create(engine::FadeOut::create(0.95f), engine::FadeIn::create(0.95f));
            break;
        case 22:
            // The actions are started directly and a stays null. Only the view gets the rise,
            // since its children move along with it; the fade is given to each level separately.
            view->runAction(engine::Sequence::create(
                engine::FadeIn::create(0.5f),
                engine::Spawn::create(engine::FadeOut::create(1.5f),
                                      engine::MoveBy::create(1.5f, engine::Vec2(0, float(75 / pix))))));
            for (engine::Node* child : view->getChildren()) {
                child->runAction(engine::Sequence::create(engine::FadeIn::create(0.5f), engine::FadeOut::create(1.5f)));
                for (engine::Node* g : child->getChildren())
                    g->runAction(engine::Sequence::create(engine::FadeIn::create(0.5f), engine::FadeOut::create(1.5f)));
            }
            break;
        case 23:
        case 24:
            FadeTree(view, code == 23);
            break;
        case 50:
            if (view->getNumberOfRunningActions() > 0) return false;
            a = engine::Sequence::create(engine::ScaleTo::create(1, 0.85f), engine::ScaleTo::create(1, 1.1f));
            break;
        case 61:
        case 62:
        case 63: {
            // Running actions would fight the shake over the position, so they are stopped first.
            // The code minus 60 is the number of rounds, one to three.
            view->stopAllActions();
            view->setScale(0.5f);
            const float t[5] = {0.12f, 0.11f, 0.1f, 0.1f, 0.05f};
            a = engine::Repeat::create(Shake(c, t, 7, 0), unsigned(code - 60));
            gfun_PlayUISound("Sound/shark");
            break;
        }
        case 80:
        case 81:
        case 82:
        case 83:
        case 84: {
            // Undoes the pause of code 87. If a paused hop is still attached it simply goes on,
            // and no second one is stacked on it.
            view->resumeSchedulerAndActions();
            if (view->getNumberOfRunningActions() > 0) break;
            struct HopSpec {
                float first, second, t;
            };
            // Indexed by code - 80, so the order of the entries must follow the codes. The time t
            // is for one jump, so a whole hop takes twice as long.
            const HopSpec hops[] = {{float(10 / pix), float(-10 / pix), 1.5f}, {float(10 / pix), float(-10 / pix), 1.f},
                                    {float(8 / pix), float(-8 / pix), 1.3f},   {float(-8 / pix), float(8 / pix), 1.5f},
                                    {float(-10 / pix), float(10 / pix), 1.2f}};
            const HopSpec& h = hops[code - 80];
            a = Hop(view, h.first, h.second, h.t);
            break;
        }
        case 87:
            view->pauseSchedulerAndActions();
            break;
        case 88:
        case 89:
            // Code 88 orbits from 0 to 180 degrees and code 89 from 180 to 360, so the second
            // continues where the first ends.
            a = engine::OrbitCamera::create(1, 100, 0, code == 88 ? 0.f : 180.f, 180, 0, 0);
            break;
        default:
            if (code >= 40 && code <= 48) {
                view->setScale(0.01f);
                // Higher codes appear later: 40 waits 2 seconds, 43 waits 3.5 and 48 waits 6.
                a = engine::Sequence::create(engine::DelayTime::create(float(code - 40) * 0.5f + 2),
                                             engine::ScaleTo::create(0.5f, 1));
            }
            break;
    }
    if (a) view->runAction(a);
    // Also reached by codes that matched nothing, so they are not tried again every frame.
    c->byAction = 0;
    return true;
}
