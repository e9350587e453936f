/*
 * Builds a number as a row of child sprites, one per picture. create picks a picture folder by
 * style, then AddPicture places each picture at the current width and widens the row, so the order
 * of the calls is the order on screen. Fades run on these children, not on the row itself.
 */
#include "world/CCNumberSprite.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/actions/ActionInterval.h"
#include "engine/nodes/SpriteFrameCache.h"

CCNumberSprite* CCNumberSprite::create(int value, uint8_t style) {
    CCNumberSprite* s = new CCNumberSprite();
    s->init();
    s->autorelease();
    const char* prefix = nullptr;
    switch (style) {
        case 0: prefix = "ui/num/normal/r/"; break;
        case 1: prefix = "ui/num/normal/g/"; break;
        case 2: prefix = "ui/num/crit/r/"; break;
        case 5: prefix = "ui/num/hurt/"; break;
        default: break;
    }
    if (style == 3) {
        s->AddPicture("ui/num/crit/r/sb.png", 99);
    } else if (prefix) {
        char name[64];
        // Zero gets no sign picture. With style 0, -120 gives fh.png, 1.png, 2.png and 0.png,
        // tagged 99, 0, 1 and 2.
        if (value != 0) {
            snprintf(name, sizeof name, "%sfh.png", prefix);
            s->AddPicture(name, 99);
        }
        // Widened before llabs, because the absolute value of the lowest int does not fit in an
        // int.
        std::string digits = std::to_string(std::llabs(static_cast<long long>(value)));
        for (size_t i = 0; i < digits.size(); i++) {
            snprintf(name, sizeof name, "%s%d.png", prefix, digits[i] - '0');
            s->AddPicture(name, int(i));
        }
    }
    s->setContentSize(engine::Size(float(s->width), 10));
    s->setAnchorPoint(engine::Vec2(0.4f, 0));
    return s;
}

CCNumberSprite::CCNumberSprite() : width(0) {}

void CCNumberSprite::AddPicture(const char* name, int tag) {
    engine::SpriteFrame* f = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!f) return;   // a missing picture is left out of the row
    engine::Sprite* p = engine::Sprite::createWithSpriteFrame(f);
    if (!p) return;
    addChild(p, 0, tag);
    p->setPosition(float(width), 0);
    width = int(float(width) + p->getContentSize().width);
}

void CCNumberSprite::SetAlphaAction(float fade, float delay) {
    // A running action has a single target, so the sequence is created anew for each child.
    for (engine::Node* child : getChildren())
        child->runAction(engine::Sequence::create(engine::DelayTime::create(delay), engine::FadeOut::create(fade)));
}

bool CCNumberSprite::CheckEnd() { return getNumberOfRunningActions() == 0; }
