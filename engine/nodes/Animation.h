#pragma once
#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

class SpriteFrame;

// Frames shown one after another, each for delayPerUnit seconds, `loops` times over.
class Animation : public Ref {
public:
    static Animation* create();
    static Animation* createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                             unsigned loops = 1);
    Animation() = default;
    ~Animation() override;
    bool init() { return true; }
    bool init(const std::vector<SpriteFrame*>& frames, float delayPerUnit, unsigned loops);

    void addSpriteFrame(SpriteFrame* frame);
    // A frame of the whole picture file, through the texture cache; false when it is missing.
    bool addSpriteFrameWithFileName(const std::string& file);
    const std::vector<SpriteFrame*>& getFrames() const { return m_frames; }

    void setDelayPerUnit(float delay) { m_delay = delay; }
    float getDelayPerUnit() const { return m_delay; }
    void setLoops(unsigned loops) { m_loops = loops; }
    unsigned getLoops() const { return m_loops; }
    void setRestoreOriginalFrame(bool restore) { m_restore = restore; }
    bool getRestoreOriginalFrame() const { return m_restore; }
    // Seconds of one pass.
    float getDuration() const { return m_delay * float(m_frames.size()); }

private:
    std::vector<SpriteFrame*> m_frames;  // retained
    float m_delay = 0.f;
    unsigned m_loops = 1;
    bool m_restore = false;
};

} // namespace engine
