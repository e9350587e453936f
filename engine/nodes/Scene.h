#pragma once
#include "engine/nodes/Node.h"

namespace engine {

// The root of what the Director shows; sized to the window, positioned by its origin.
class Scene : public Node {
public:
    static Scene* create();
    Scene();
    bool init() override;
};

} // namespace engine
