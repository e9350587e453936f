/*
 * Builds a small test scene: a panel with an endlessly filling bar and a text field, and a layer
 * that handles touches. PlainScene::init makes the field first, because TouchMarkLayer is created
 * with a pointer to it and attaches or detaches the keyboard as touches begin. ColorRect draws the
 * panel, the bar and the touch mark as single rectangles.
 */
#include "PlainScene.h"

#include "engine/actions/ActionInterval.h"
#include "engine/base/Director.h"
#include "engine/input/Touch.h"
#include "engine/render/Renderer.h"

namespace host {

ColorRect* ColorRect::create(const engine::Size& size, const engine::Color3B& color) {
    return engine::createAutoreleased<ColorRect>(size, color);
}

bool ColorRect::init(const engine::Size& size, const engine::Color3B& color) {
    setContentSize(size);
    setColor(color);
    return true;
}

void ColorRect::draw(engine::Renderer* renderer, const engine::AffineTransform& t) {
    if (!renderer) return;
    const engine::Color3B& c = getDisplayedColor();
    // Opacity scales each channel below: red 230 at opacity 128 becomes 230 * 128 / 255 = 115,
    // while opacity 255 leaves the colour unchanged.
    const uint8_t a = getDisplayedOpacity();
    // Premultiplied, as the renderer's default blend expects.
    const uint8_t rgba[4] = {uint8_t(c.r * a / 255), uint8_t(c.g * a / 255), uint8_t(c.b * a / 255), a};
    const float m[6] = {t.a, t.b, t.c, t.d, t.tx, t.ty};
    const engine::Size& s = getContentSize();
    renderer->addRect(m, 0, 0, s.width, s.height, 0, 0, 1, 1, rgba, nullptr, nullptr,
                      engine::BlendFunc::premultiplied());
}

PlainScene* PlainScene::create() { return engine::createAutoreleased<PlainScene>(); }

bool PlainScene::init() {
    if (!engine::Scene::init()) return false;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    // Panel: the middle half of the width, the middle third of the height.
    ColorRect* panel = ColorRect::create(engine::Size(win.width / 2, win.height / 3), kPanel);
    panel->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    panel->setPosition(engine::Vec2(win.width / 2, win.height / 2));
    addChild(panel, 0);

    // Leaves 16 points free on either side of the panel: a view 960 wide gives a panel of 480 and
    // a bar of 448.
    const float barWidth = win.width / 2 - 32;
    ColorRect* bar = ColorRect::create(engine::Size(barWidth, 24), kBar);
    // With the anchor at its left end the bar grows to the right as its x scale rises, instead of
    // from its middle.
    bar->setAnchorPoint(engine::Vec2(0, 0));
    bar->setPosition(engine::Vec2(16, 16));
    bar->setScaleX(0);
    panel->addChild(bar, 1);
    // Three seconds up to full width, then a scale of zero duration that empties the bar at once
    // for the next round; the y scale stays 1 throughout.
    bar->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::ScaleTo::create(3.f, 1.f, 1.f), engine::ScaleTo::create(0.f, 0.f, 1.f))));

    engine::TextFieldTTF* field = engine::TextFieldTTF::create("...", "STHeitiSC-Medium", 18);
    if (field) {
        field->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        // In the panel's own coordinates: a quarter of the view's width is half of the panel's.
        field->setPosition(engine::Vec2(win.width / 4, win.height / 3 - 24));
        panel->addChild(field, 2);
    }
    // The field may be null here; the layer then only places its mark.
    addChild(TouchMarkLayer::create(field), 2);
    return true;
}

TouchMarkLayer* TouchMarkLayer::create(engine::TextFieldTTF* field) {
    return engine::createAutoreleased<TouchMarkLayer>(field);
}

bool TouchMarkLayer::init(engine::TextFieldTTF* field) {
    if (!engine::Layer::init()) return false;
    // Kept as a bare pointer with no reference taken here, so the field must live as long as this
    // layer gets touches.
    m_field = field;
    m_mark = ColorRect::create(engine::Size(12, 12), PlainScene::kTouchMark);
    m_mark->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    // Hidden until the first touch; afterwards it stays where the last touch left it, since
    // nothing here hides it again.
    m_mark->setVisible(false);
    addChild(m_mark);
    setTouchEnabled(true);
    return true;
}

bool TouchMarkLayer::onTouchBegan(engine::Touch* touch) {
    m_mark->setPosition(touch->getLocation());
    m_mark->setVisible(true);
    if (m_field) {
        // The field's box, widened so that an empty field is easy to hit.
        const engine::Vec2 p = m_field->convertToNodeSpace(touch->getLocation());
        const engine::Size s = m_field->getContentSize();
        // A field of width 0 and height 20 is hit from x -40 to 40 and y -8 to 28.
        const bool inside = p.x >= -40 && p.x <= s.width + 40 && p.y >= -8 && p.y <= s.height + 8;
        if (inside) m_field->attachWithIME();
        else m_field->detachWithIME();
    }
    return true;
}

void TouchMarkLayer::onTouchMoved(engine::Touch* touch) { m_mark->setPosition(touch->getLocation()); }

} // namespace host
