/*
 * Draws a subtree with a clip rectangle pushed on the renderer. visit pushes the clip, lets
 * Node::visit draw the node and its children, then pops it, so the pair must stay balanced.
 */
#include "engine/nodes/ClippingRectNode.h"

#include "engine/render/Renderer.h"

namespace engine {

ClippingRectNode* ClippingRectNode::create() { return createAutoreleased<ClippingRectNode>(); }
ClippingRectNode* ClippingRectNode::create(const Rect& clip) { return createAutoreleased<ClippingRectNode>(clip); }

bool ClippingRectNode::init(const Rect& clip) {
    if (!Node::init()) return false;
    setClippingRegion(clip);
    return true;
}

void ClippingRectNode::setClippingRegion(const Rect& clip) {
    m_clip = clip;
    m_haveClip = true;
}

Rect ClippingRectNode::getClippingRegion() const {
    // Read on demand, so without a set region the clip follows later changes of the content size.
    return m_haveClip ? m_clip : Rect(Vec2(), getContentSize());
}

void ClippingRectNode::visit(Renderer* renderer, const AffineTransform& parentToWorld) {
    if (!renderer || !m_enabled || !isVisible()) {
        Node::visit(renderer, parentToWorld);
        return;
    }
    // Worked out here for the clip alone: Node::visit applies the node's own transform itself and
    // must still be given parentToWorld.
    const AffineTransform toWorld = getNodeToParentTransform().concat(parentToWorld);
    const Rect r = toWorld.applyRect(getClippingRegion());
    renderer->pushClip({r.origin.x, r.origin.y, r.size.width, r.size.height});
    Node::visit(renderer, parentToWorld);
    renderer->popClip();
}

} // namespace engine
