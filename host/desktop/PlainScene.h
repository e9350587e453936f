#pragma once
#include "engine/base/Geometry.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/TextFieldTTF.h"

namespace host {

// A node that fills its content rectangle with its displayed colour and opacity.
class ColorRect : public engine::Node {
public:
    static ColorRect* create(const engine::Size& size, const engine::Color3B& color);
    using engine::Node::init;
    bool init(const engine::Size& size, const engine::Color3B& color);
    void draw(engine::Renderer* renderer, const engine::AffineTransform& nodeToWorld) override;
};

// What the runner shows until the client's own start-up takes over: a panel in the middle
// of the view with a bar filling once every three seconds, a text field that a tap
// attaches to the keyboard, and a mark that follows the touch (the mouse).
class PlainScene : public engine::Scene {
public:
    static PlainScene* create();
    bool init() override;

    static constexpr engine::Color3B kBackground{20, 23, 36};
    static constexpr engine::Color3B kPanel{51, 61, 92};
    static constexpr engine::Color3B kBar{230, 158, 46};
    static constexpr engine::Color3B kTouchMark{240, 240, 240};
};

class TouchMarkLayer : public engine::Layer {
public:
    // field: tapped, it takes the keyboard; a tap elsewhere lets it go.
    static TouchMarkLayer* create(engine::TextFieldTTF* field);
    bool init(engine::TextFieldTTF* field);
    using engine::Layer::init;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;

private:
    ColorRect* m_mark = nullptr;
    engine::TextFieldTTF* m_field = nullptr;
};

} // namespace host
