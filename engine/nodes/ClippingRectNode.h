#pragma once
#include "engine/nodes/Node.h"

namespace engine {

// Cuts its children (and itself) to a rectangle with the scissor test. The rectangle is
// in the node's own space, the content box unless set; it is clipped as its world-space
// bounds, so it stays upright.
class ClippingRectNode : public Node {
public:
    static ClippingRectNode* create();
    static ClippingRectNode* create(const Rect& clip);
    bool init() override { return Node::init(); }
    bool init(const Rect& clip);

    void setClippingRegion(const Rect& clip);
    Rect getClippingRegion() const;
    void setClippingEnabled(bool enabled) { m_enabled = enabled; }
    bool isClippingEnabled() const { return m_enabled; }

    void visit(Renderer* renderer, const AffineTransform& parentToWorld) override;

private:
    Rect m_clip;
    bool m_haveClip = false;
    bool m_enabled = true;
};

} // namespace engine
