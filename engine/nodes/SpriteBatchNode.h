#pragma once
#include <string>

#include "engine/nodes/Node.h"

namespace engine {

class Texture2D;

// A parent for sprites of one texture. The renderer already draws neighbouring quads of
// one texture in one batch; this node keeps its children to that texture so they do.
class SpriteBatchNode : public Node {
public:
    static SpriteBatchNode* create(const std::string& file, size_t capacity = 29);
    static SpriteBatchNode* createWithTexture(Texture2D* texture, size_t capacity = 29);
    SpriteBatchNode() = default;
    ~SpriteBatchNode() override;
    bool init(Texture2D* texture, size_t capacity);

    Texture2D* getTexture() const { return m_texture; }
    void setTexture(Texture2D* texture);
    // Only sprites of the batch's texture are taken; anything else is refused with a log line.
    void addChild(Node* child, int z, intptr_t tag) override;
    using Node::addChild;

private:
    Texture2D* m_texture = nullptr;
};

} // namespace engine
