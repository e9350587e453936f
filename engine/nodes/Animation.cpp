/*
 * Builds frame lists for sprite animation out of existing sprite frames or whole picture files.
 * Both routes end in addSpriteFrame, which takes a reference to each frame; the destructor gives
 * them back.
 */
#include "engine/nodes/Animation.h"

#include "engine/nodes/SpriteFrame.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace engine {

Animation* Animation::create() { return createAutoreleased<Animation>(); }

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                             unsigned loops) {
    return createAutoreleased<Animation>(frames, delayPerUnit, loops);
}

Animation::~Animation() {
    for (SpriteFrame* f : m_frames) f->release();
}

bool Animation::init(const std::vector<SpriteFrame*>& frames, float delayPerUnit, unsigned loops) {
    for (SpriteFrame* f : frames) addSpriteFrame(f);
    m_delay = delayPerUnit;
    m_loops = loops;
    return true;
}

void Animation::addSpriteFrame(SpriteFrame* frame) {
    // Null entries are dropped, so getDuration counts just the frames kept: 3 frames and a null at
    // 0.5 s give 1.5 s.
    if (!frame) return;
    frame->retain();
    m_frames.push_back(frame);
}

bool Animation::addSpriteFrameWithFileName(const std::string& file) {
    Texture2D* tex = TextureCache::getInstance()->addImage(file);
    if (!tex) return false;
    // The frame's rectangle spans the texture's full content size.
    addSpriteFrame(SpriteFrame::create(tex, Rect(0, 0, tex->contentWidth(), tex->contentHeight())));
    return true;
}

} // namespace engine
