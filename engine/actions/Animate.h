#pragma once
#include "engine/actions/ActionInterval.h"

namespace engine {

class Animation;
class SpriteFrame;

// Plays an Animation on a Sprite: frame i of n shows from i/n of each pass; the action
// lasts delay x frames x loops. With the animation's restore flag the sprite gets its
// frame from before back when the action stops.
class Animate : public ActionInterval {
public:
    static Animate* create(Animation* animation);
    Animate() = default;
    ~Animate() override;
    bool init(Animation* animation);

    Animation* getAnimation() const { return m_animation; }
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    // Index of the frame last shown, -1 before the first.
    int currentFrameIndex() const { return m_lastIndex; }

private:
    Animation* m_animation = nullptr;
    SpriteFrame* m_original = nullptr;
    int m_lastIndex = -1;
};

} // namespace engine
