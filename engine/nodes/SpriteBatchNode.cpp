/*
 * Holds one retained texture and checks it against each sprite offered through addChild(). Drawing
 * is left to the children themselves.
 */
#include "engine/nodes/SpriteBatchNode.h"

#include "engine/base/Log.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace engine {

SpriteBatchNode* SpriteBatchNode::create(const std::string& file, size_t capacity) {
    Texture2D* tex = TextureCache::getInstance()->addImage(file);
    return tex ? createWithTexture(tex, capacity) : nullptr;
}

SpriteBatchNode* SpriteBatchNode::createWithTexture(Texture2D* texture, size_t capacity) {
    return createAutoreleased<SpriteBatchNode>(texture, capacity);
}

SpriteBatchNode::~SpriteBatchNode() { safeRelease(m_texture); }

// The capacity is accepted but unused; a null texture makes init fail.
bool SpriteBatchNode::init(Texture2D* texture, size_t) {
    if (!texture || !Node::init()) return false;
    assignRetained(m_texture, texture);
    return true;
}

void SpriteBatchNode::setTexture(Texture2D* texture) { assignRetained(m_texture, texture); }

void SpriteBatchNode::addChild(Node* child, int z, intptr_t tag) {
    // The cast gives null for a null child as well as for other node types, so both are refused.
    // The texture is compared only at this moment; setTexture() does not recheck children already
    // added.
    auto* sprite = dynamic_cast<Sprite*>(child);
    if (!sprite || sprite->getTexture() != m_texture) {
        logf(LogLevel::Warn, "sprite batch: only sprites of the batch's texture can be added");
        return;
    }
    Node::addChild(child, z, tag);
}

} // namespace engine
