/*
 * Keeps a sprite in step with its component: picture, tint, caption, selection overlay and tagged
 * child pictures. init shows the picture, stores the view and the hook functions in the component,
 * then replays the saved caption, overlay, colour and tagged pictures through those same
 * functions. Each hook receives the view as an untyped pointer, and those that need the component
 * reach it through pComp. Component lengths are interface pixels, divided by g_nDFScreenPix for
 * the node and multiplied when written back. The last two functions serve plain sprites that have
 * no component.
 */
#include "ui/CObjSSprite.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/DisplayGlobals.h"
#include "core/TextConvert.h"
#include "engine/base/FileUtils.h"
#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/SpriteBatchNode.h"
#include "engine/nodes/SpriteFrame.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "ui/DComponent.h"

namespace {

// Fun_AddSpriteByTag finds children by tag too, so a tagged picture must not use this number or it
// would take over the overlay.
const intptr_t kSelectTag = 9999;

CObjSSprite* View(void* p) { return static_cast<CObjSSprite*>(p); }

// Shows the whole texture, with no frame offset left over from an earlier picture.
void ShowWholeTexture(engine::Sprite* s, engine::Texture2D* tex) {
    s->setSpriteFrame(engine::SpriteFrame::create(tex, engine::Rect(0, 0, tex->contentWidth(), tex->contentHeight())));
}

// A JPEG file decoded into a texture of its own (one reference, the caller's). It knows its
// file, so its pixels leave memory once uploaded and come back from the file when needed.
// A picture that a preload already holds decoded in the texture cache, or that was asked of
// the texture loader ahead, is shared instead.
engine::Texture2D* LoadOwnTexture(const std::string& path) {
    const std::string full = engine::FileUtils::getInstance()->fullPathForFilename(path);
    engine::TextureCache* cache = engine::TextureCache::getInstance();
    engine::Texture2D* held = full.empty() ? nullptr : cache->textureForKey(full);
    if (!held && !full.empty()) held = cache->prefetchedImage(path);
    if (held) {
        // A shared texture gets one more reference here, so callers release the result in the same
        // way whether it was shared or newly built.
        held->retain();
        return held;
    }
    engine::Texture2D* tex = new engine::Texture2D();
    if (!tex->initWithFile(path)) {
        tex->release();
        return nullptr;
    }
    return tex;
}

// Sheet frame with nearest filtering, else a picture file; false when neither exists.
bool ShowFrameOrFile(engine::Sprite* s, const std::string& path) {
    if (engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(path)) {
        gfun_SpriteClear(s);
        s->setSpriteFrame(frame);
        // The filter belongs to the texture, so it changes for every frame cut from the same
        // sheet.
        if (frame->getTexture()) frame->getTexture()->setAliasTexParameters();
        return true;
    }
    if (engine::Texture2D* tex = engine::TextureCache::getInstance()->addImage(path)) {
        ShowWholeTexture(s, tex);
        return true;
    }
    gfun_SpriteClear(s);
    return false;
}

// Vertical alignment counts from the top but the anchor from the bottom, hence the subtraction.
// Values 0, 1 and 2 give x anchors 0, 0.5 and 1, and y anchors 1, 0.5 and 0.
engine::Vec2 AlignmentAnchor(const DComponent* c) {
    return engine::Vec2(float(c->byAlignX * 0.5), float(1.0 - c->byAlignY * 0.5));
}

}  // namespace

void gfun_SpriteClear(engine::Sprite* s) {
    s->setTexture(nullptr);
    s->setTextureRect(engine::Rect());
}

bool gfun_SpriteShowUIPic(engine::Sprite* s, const char* name) {
    return ShowFrameOrFile(s, std::string("ui/") + (name ? name : ""));
}

CObjSSprite* CObjSSprite::create(DComponent* c) { return engine::createAutoreleased<CObjSSprite>(c); }

// The null pointers matter until init has run: setPosition, setOpacity and the destructor test
// them, so a view whose init failed touches no component.
CObjSSprite::CObjSSprite() : pComp(nullptr), pCaption(nullptr) {}

bool CObjSSprite::init(DComponent* c) {
    if (!c || !engine::Sprite::init()) return false;
    pComp = c;
    const int pix = g_nDFScreenPix;
    if (c->szSprName && c->szSprName[0]) {
        engine::SpriteBatchNode* batch = dynamic_cast<engine::SpriteBatchNode*>(c->pBatchNode);
        if (batch && batch->getTexture())
            ShowWholeTexture(this, batch->getTexture());
        else
            ShowPicture(c->byType == COMPONENT_MAPGUIDE ? std::string(c->szSprName) : std::string("ui/") + c->szSprName,
                        true);
    } else if (c->byType == COMPONENT_BUTTON) {
        // A button with no picture still needs an area, so it takes the component's box: nW 100 at
        // 2 pixels per unit gives 50.
        setContentSize(engine::Size(float(c->nW / pix), float(c->nH / pix)));
    }
    AnchorByAlignment();

    c->pView = this;
    c->pfnSetSpr = Fun_SpriteSetSpr;
    c->pfnSetColor = Fun_SpriteSetSprColor;
    c->pfnSetSelectSpr = Fun_SpriteSetSelSpr;
    c->pfnAddSprByTag = Fun_AddSpriteByTag;
    c->pfnSetEnable = MySetShader;
    c->pfnSetSprByScale = Fun_SpriteSetSprByScale;
    c->pfnSetCaption = MyBtnTxtSet;
    c->pfnSetRotation = Fun_SpriteSetRota;
    c->pfnSetScale = Fun_SetScale;
    c->pfnSetOpacity = MySpriteSetOpacity;

    // Replay what the component already holds.
    if (c->szCaption && c->szCaption[0]) MyBtnTxtSet(c->szCaption, c->nCaptionAlign, this);
    if (c->szSelectSpr && c->szSelectSpr[0]) Fun_SpriteSetSelSpr(c->szSelectSpr, c->bSelectFront, this);
    if (!c->bEnable) MySetShader(SHADER_GRAY, this);
    // Comes after the caption, which is created in the plain component colour, so that the halving
    // for a locked component reaches both the sprite and its caption.
    Fun_SpriteSetSprColor(c->nColorR, c->nColorG, c->nColorB, this);
    for (int i = 0; i < c->pListTagSpr->nCount; i++) {
        DCompTagSpr* t = static_cast<DCompTagSpr*>(c->pListTagSpr->pItems[i]);
        Fun_AddSpriteByTag(t->szName, t->nX, t->nY, t->nTag, this, t->nScale, t->nRotation, t->nZ);
    }
    setScaleX(c->fScaleX);
    setScaleY(c->fScaleY);
    RecordSize();
    return true;
}

// Takes back each hook that init installed. A hook added to init needs its line here as well, or
// the component could call it with a view that is gone.
CObjSSprite::~CObjSSprite() {
    // A newer view of the same component (a form opened again while its old layer still
    // plays its close effect) keeps its hooks.
    if (!pComp || pComp->pView != this) return;
    pComp->pView = nullptr;
    pComp->pfnSetSpr = nullptr;
    pComp->pfnSetColor = nullptr;
    pComp->pfnSetSelectSpr = nullptr;
    pComp->pfnAddSprByTag = nullptr;
    pComp->pfnSetEnable = nullptr;
    pComp->pfnSetSprByScale = nullptr;
    pComp->pfnSetCaption = nullptr;
    pComp->pfnSetRotation = nullptr;
    pComp->pfnSetScale = nullptr;
    pComp->pfnSetOpacity = nullptr;
}

void CObjSSprite::ShowPicture(const std::string& path, bool allowJpg) {
    // The match is case-sensitive and accepts .jpg anywhere in the path, not just at its end.
    if (allowJpg && path.find(".jpg") != std::string::npos) {
        engine::Texture2D* tex = LoadOwnTexture(path);
        if (!tex) {
            gfun_SpriteClear(this);
            return;
        }
        ShowWholeTexture(this, tex);
        tex->release();
        return;
    }
    ShowFrameOrFile(this, path);
}

void CObjSSprite::AnchorByAlignment() { setAnchorPoint(AlignmentAnchor(pComp)); }

// Writes the picture's size back in interface pixels, dropping any fraction. It has to run after
// the picture is set, as it reads the current content size.
void CObjSSprite::RecordSize() {
    pComp->nSprWidth = static_cast<int>(getContentSize().width * g_nDFScreenPix);
    pComp->nSprHeight = static_cast<int>(getContentSize().height * g_nDFScreenPix);
}

void CObjSSprite::setPosition(const engine::Vec2& pt) {
    // While bHoldPos is set, a move is also written back to the component, with y negated because
    // node coordinates grow upward. The point (10, -20) at 2 pixels per unit stores 20 and 40.
    if (pComp && pComp->bHoldPos) {
        pComp->SetAlignmentX(static_cast<int>(pt.x * g_nDFScreenPix));
        pComp->SetAlignmentY(static_cast<int>(-pt.y * g_nDFScreenPix));
    }
    engine::Sprite::setPosition(pt);
}

void CObjSSprite::setOpacity(uint8_t opacity) {
    engine::Sprite::setOpacity(opacity);
    if (pCaption) pCaption->setOpacity(opacity);
}

void Fun_SpriteSetSpr(const char* name, void* pView) {
    CObjSSprite* v = View(pView);
    DComponent* c = v->pComp;
    const int pix = g_nDFScreenPix;
    // An empty name returns early, so scale, opacity and the recorded size stay as they were.
    if (!name || !name[0]) {
        gfun_SpriteClear(v);
        if (c->byType == COMPONENT_BUTTON) v->setContentSize(engine::Size(float(c->nW / pix), float(c->nH / pix)));
        return;
    }
    v->ShowPicture(c->byType == COMPONENT_MAPGUIDE ? std::string(name) : std::string("ui/") + name, true);
    v->RecordSize();
    // A new picture starts at natural scale and full opacity, discarding what the scale and
    // opacity hooks set for the one before.
    v->setScaleX(1.0f);
    v->setScaleY(1.0f);
    v->AnchorByAlignment();
    v->setOpacity(255);
}

void Fun_SpriteSetSprByScale(const char* name, void* pView, float sx, float sy) {
    CObjSSprite* v = View(pView);
    if (!name || !name[0]) {
        gfun_SpriteClear(v);
        return;
    }
    // Unlike Fun_SpriteSetSpr, this path prefixes the name for every component type, gives JPEG
    // files no texture of their own, and leaves opacity and the recorded size alone.
    gfun_SpriteShowUIPic(v, name);
    v->setScaleX(sx);
    v->setScaleY(sy);
    v->AnchorByAlignment();
}

// Masking comes before halving, and the order shows for values above 255: 300 becomes 44 and then
// 22 when locked, where halving first would give 150.
engine::Color3B gfun_CompTint(const DComponent* c, int r, int g, int b) {
    r &= 0xFF;
    g &= 0xFF;
    b &= 0xFF;
    if (c->bLock) {
        r /= 2;
        g /= 2;
        b /= 2;
    }
    return engine::Color3B{uint8_t(r), uint8_t(g), uint8_t(b)};
}

void Fun_SpriteSetSprColor(int r, int g, int b, void* pView) {
    CObjSSprite* v = View(pView);
    engine::Color3B color = gfun_CompTint(v->pComp, r, g, b);
    v->setColor(color);
    if (v->pCaption) v->pCaption->setColor(color);
}

void MySetShader(int shader, void* pView) {
    engine::Sprite* v = static_cast<engine::Sprite*>(static_cast<engine::Node*>(pView));
    if (shader == SHADER_NULL)
        v->setShaderProgram(engine::ShaderProgram::positionTextureColor());
    else if (shader == SHADER_GRAY)
        v->setShaderProgram(engine::ShaderProgram::grey());
}

void Fun_SpriteSetSelSpr(const char* name, bool front, void* pView) {
    CObjSSprite* v = View(pView);
    if (!name || !name[0]) {
        v->removeChildByTag(kSelectTag, true);
        return;
    }
    engine::Sprite* overlay = static_cast<engine::Sprite*>(v->getChildByTag(kSelectTag));
    if (!overlay) {
        overlay = engine::Sprite::create();
        // The front flag counts only when the overlay is created. To move an existing overlay to
        // the other side, remove it first with an empty name.
        v->addChild(overlay, front ? 1 : -1, kSelectTag);
    }
    gfun_SpriteShowUIPic(overlay, name);
    overlay->setPosition(engine::Vec2(0, 0));
    overlay->setAnchorPoint(engine::Vec2(0, 0));
}

void Fun_AddSpriteByTag(const char* name, int x, int y, int tag, void* pView, int scale, int rotation, int z) {
    CObjSSprite* v = View(pView);
    const int pix = g_nDFScreenPix;
    engine::Sprite* s = static_cast<engine::Sprite*>(v->getChildByTag(tag));
    if (!s) {
        s = engine::Sprite::create();
        v->addChild(s, z, tag);
    }
    if (name && name[0])
        gfun_SpriteShowUIPic(s, name);
    else
        gfun_SpriteClear(s);
    s->setPosition(engine::Vec2(float(x / pix), float(y / pix)));
    // A turned picture pivots on the middle of its left edge, an upright one hangs on its bottom
    // left corner.
    s->setAnchorPoint(rotation != 0 ? engine::Vec2(0, 0.5f) : engine::Vec2(0, 0));
    // The scale is a percentage, with 0 standing for natural size: 150 gives 1.5. It stretches the
    // width only, unless z is 99.
    float sx = scale != 0 ? float(scale / 100.0) : 1.0f;
    s->setScaleX(sx);
    if (z == 99) s->setScaleY(sx);
    // Changes of up to three degrees are ignored. From 10 degrees, a request for 13 leaves the
    // sprite alone and one for 14 turns it.
    if (std::abs(static_cast<int>(float(rotation) - s->getRotation())) > 3) s->setRotation(float(rotation));
}

constexpr int kCountRim = 2;  // interface pixels of dark round a count's digits

// A count over a picture: rimmed in dark so that it reads on any icon, and on one line inside
// the cell, its size stepped down from the component's font size while the digits are wider.
static void FitCount(engine::LabelTTF* label, const DComponent* c, const std::string& text) {
    const int pix = g_nDFScreenPix > 0 ? g_nDFScreenPix : 1;
    label->setOutline(std::max(1, kCountRim / pix));
    const int room = c->nW / pix;
    // With nW 80, nFontSize 24 and 2 pixels per unit, the search starts at size 12 and steps down
    // until the text fits in 40. It stops at size 1 even if the text is still wider.
    int size = std::max(1, c->nFontSize / pix);
    while (size > 1 && label->measureWidth(text, float(size)) > room) --size;
    label->setFontSize(float(size));
}

void MyBtnTxtSet(const char* text, int align, void* pView) {
    if (!pView) return;
    CObjSSprite* v = View(pView);
    DComponent* c = v->pComp;
    if (!text || !text[0]) {
        if (v->pCaption) v->pCaption->removeFromParentAndCleanup(true);
        v->pCaption = nullptr;
        return;
    }
    const int pix = g_nDFScreenPix;
    // Without a picture there is no area to sit in, so the caption is anchored by the component's
    // alignment. Over a picture its bottom left corner goes on the picture's bottom left corner.
    const bool noPicture = v->getContentSize().height == 0;
    // The label is built once and reused, so the component's colour and wrap box are read only at
    // this point. Its order of 20 puts it above the selection overlay.
    if (!v->pCaption) {
        engine::LabelTTF* label = engine::LabelTTF::create("", "STHeitiSC-Medium", float(c->nFontSize / pix));
        label->setColor(engine::Color3B{uint8_t(c->nColorR & 0xFF), uint8_t(c->nColorG & 0xFF), uint8_t(c->nColorB & 0xFF)});
        label->setPosition(engine::Vec2(0, 0));
        if (c->bCaptionWrap) label->setDimensions(engine::Size(float(c->nW / pix), float(c->nH / pix)));
        v->addChild(label, 20);
        v->pCaption = label;
    }
    engine::LabelTTF* label = v->pCaption;
    // One number drives both directions: 0 or less means left and top, 1 the centre, and anything
    // higher right and bottom.
    label->setHorizontalAlignment(align <= 0 ? engine::LabelTTF::HAlign::Left
                                  : align == 1 ? engine::LabelTTF::HAlign::Center
                                               : engine::LabelTTF::HAlign::Right);
    label->setVerticalAlignment(align <= 0 ? engine::LabelTTF::VAlign::Top
                                : align == 1 ? engine::LabelTTF::VAlign::Center
                                             : engine::LabelTTF::VAlign::Bottom);
    label->setAnchorPoint(noPicture ? AlignmentAnchor(c) : engine::Vec2(0, 0));
    const std::string shown = IConvConvert_GBKToUTF8(text);
    if (c->bCountCaption) FitCount(label, c, shown);
    else label->setOutline(0);
    label->setString(shown);
    c->nCaptionWidth = static_cast<int>(label->getContentSize().width * pix);
}

void Fun_SpriteSetRota(int degrees, void* pView) { View(pView)->setRotation(float(degrees)); }

void Fun_SetScale(void* pView, float sx, float sy) {
    engine::Node* v = static_cast<engine::Node*>(pView);
    v->setScaleX(sx);
    v->setScaleY(sy);
}

void MySpriteSetOpacity(void* pView, int alpha) {
    if (!pView) return;
    View(pView)->setOpacity(uint8_t(alpha));
}

// Hands back a sprite without a picture when the path is null or the file does not load.
engine::Sprite* GFun_InitSpriteByJPG(const char* path) {
    engine::Sprite* s = engine::Sprite::create();
    engine::Texture2D* tex = path ? LoadOwnTexture(path) : nullptr;
    if (tex) {
        ShowWholeTexture(s, tex);
        tex->setAliasTexParameters();
        tex->release();
    }
    return s;
}

void GFun_ChgSpriteByJPG(engine::Sprite* s, const char* path) {
    if (!s) return;
    engine::Texture2D* tex = path ? LoadOwnTexture(path) : nullptr;
    if (!tex) {
        gfun_SpriteClear(s);
        return;
    }
    ShowWholeTexture(s, tex);
    // A picture shared through the cache may have been given nearest filtering by its first sprite.
    tex->setAntiAliasTexParameters();
    tex->release();
}
