/*
 * Plays an Animation on a Sprite by mapping progress to a frame index and setting the frame when
 * that index changes. startWithTarget() resets the index and may keep the sprite's current frame,
 * which stop() puts back. Targets that are not sprites are left alone.
 */
#include "engine/actions/Animate.h"

#include <cmath>

#include "engine/nodes/Animation.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteFrame.h"

namespace engine {

Animate* Animate::create(Animation* animation) { return createAutoreleased<Animate>(animation); }

Animate::~Animate() {
    safeRelease(m_animation);
    safeRelease(m_original);
}

bool Animate::init(Animation* animation) {
    if (!animation) return false;
    assignRetained(m_animation, animation);
    // Zero loops count as one: a 0.5 s animation lasts 1.5 s with 3 loops and 0.5 s with 0.
    return initWithDuration(animation->getDuration() * float(std::max(1u, animation->getLoops())));
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Matches no frame, so the first update() of a run sets one.
    m_lastIndex = -1;
    safeRelease(m_original);
    auto* sprite = dynamic_cast<Sprite*>(target);
    if (sprite && m_animation->getRestoreOriginalFrame()) assignRetained(m_original, sprite->getSpriteFrame());
}

void Animate::update(float t) {
    auto* sprite = dynamic_cast<Sprite*>(getTarget());
    const auto& frames = m_animation->getFrames();
    if (!sprite || frames.empty()) return;
    const unsigned loops = std::max(1u, m_animation->getLoops());
    const size_t n = frames.size();
    // Position within the current pass; the very end shows the last frame.
    double passes = double(t) * loops;
    double within = passes - std::floor(passes);
    if (t >= 1.f) within = 1.0;
    // With 4 frames and 2 loops, t = 0.625 is 1.25 passes, so within is 0.25 and the index 1. The
    // 1e-6 lifts products that rounding left just under a whole number; at the end, 4 is capped to
    // 3.
    size_t index = std::min(n - 1, size_t(within * double(n) + 1e-6));
    if (int(index) != m_lastIndex) {
        sprite->setSpriteFrame(frames[index]);
        m_lastIndex = int(index);
    }
}

void Animate::stop() {
    auto* sprite = dynamic_cast<Sprite*>(getTarget());
    if (sprite && m_original) sprite->setSpriteFrame(m_original);
    safeRelease(m_original);
    ActionInterval::stop();
}

} // namespace engine
