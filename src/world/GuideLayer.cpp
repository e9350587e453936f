/*
 * Draws the current tutorial step over the screen and turns touches into progress. Each frame the
 * guide centre runs its triggers first; when a new step appears, the layer finds the component it
 * points at, prepares pictures and texts, and builds four masks around the highlight with a frame,
 * pictures and effects on top. While the component can't be found, nothing is shown and the search
 * is repeated. onTouchBegan compares touches with the highlight and calls NextGuide. Sprites are
 * retained because the layer detaches its children for each step and adds them again.
 */
#include "world/GuideLayer.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

#include "core/DisplayGlobals.h"
#include "core/LoadBackdrop.h"
#include "core/TextConvert.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/Sprite.h"
#include "state/UserData.h"
#include "ui/CCtrlFrame.h"
#include "ui/CObjSSprite.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/DInterface.h"
#include "world/CCEffectSprite.h"
#include "world/EffectCenter.h"
#include "world/GuideCenter.h"

namespace {

// Pixels per point, at least 1 because the layout divides by it.
int pix() { return g_nDFScreenPix > 0 ? g_nDFScreenPix : 1; }

bool StartsWith(const char* s, const char* prefix) { return std::strncmp(s, prefix, std::strlen(prefix)) == 0; }

int Job() { return pChar ? pChar->GetJob() : 0; }

// "zhiye%d" with the player's job, or an empty name for a job outside 1 to 4.
void JobFormName(char* out, size_t size) {
    const int job = Job();
    if (job >= 1 && job <= 4)
        std::snprintf(out, size, "zhiye%d", job);
    else
        out[0] = 0;
}

// Only the font is final here: _LayoutTexts sets size, alignment and anchor again for each step.
engine::LabelTTF* MakeLabel() {
    const int px = pix();
    engine::LabelTTF* l = engine::LabelTTF::create("null", "STHeitiSC-Medium", float(24 / px));
    l->setVerticalAlignment(engine::LabelTTF::VAlign::Center);
    l->setHorizontalAlignment(engine::LabelTTF::HAlign::Left);
    l->setDimensions(engine::Size(float(330 / px), float(150 / px)));
    l->setColor(engine::Color3B{229, 151, 28});
    l->setAnchorPoint(engine::Vec2(0, 1));
    l->setPosition(float(30 / px), float(180 / px));
    return l;
}

void ShowPicture(engine::Sprite* s, const char* file) {
    char path[256];
    std::snprintf(path, sizeof(path), "ui/%s", file);
    GFun_ChgSpriteByJPG(s, path);
}

}  // namespace

GuideLayer* GuideLayer::create() { return engine::createAutoreleased<GuideLayer>(); }

// Gives back the reference that each retain took. A pointer may be null after a failed init or
// when an effect couldn't be created.
GuideLayer::~GuideLayer() {
    for (engine::Sprite* m : masks)
        if (m) m->release();
    for (engine::Ref* r : {static_cast<engine::Ref*>(textLabel), static_cast<engine::Ref*>(nameLabel),
                           static_cast<engine::Ref*>(figure), static_cast<engine::Ref*>(picture2),
                           static_cast<engine::Ref*>(effect1), static_cast<engine::Ref*>(effect2),
                           static_cast<engine::Ref*>(frame)})
        if (r) r->release();
}

bool GuideLayer::init() {
    showing = 0;
    highlight = engine::Rect();
    shownStep = 0;
    touchCount = 0;
    // The pointers are cleared before the base class init, so that after a failure there the
    // destructor finds only nulls.
    for (engine::Sprite*& m : masks) m = nullptr;
    figure = picture2 = frame = nullptr;
    effect1 = effect2 = nullptr;
    textLabel = nameLabel = nullptr;
    if (!engine::Layer::init()) return false;
    scheduleUpdate();
    for (engine::Sprite*& m : masks) {
        m = gfun_LoadSprite("ui/MB_HEIMU.png");
        m->retain();
    }
    frame = gfun_LoadSprite("ui/MB_HEIMUGB.png");
    frame->retain();
    figure = gfun_LoadSprite("ui/MB_MAN1.png");
    figure->retain();
    picture2 = gfun_LoadSprite("ui/MB_RWXZ.png");
    picture2->retain();
    textLabel = MakeLabel();
    nameLabel = MakeLabel();
    // The labels hang on the figure, so they move and scale with it and stay attached when the
    // layer drops its own children. A step without a mapId doesn't add the figure and therefore
    // shows no text.
    figure->addChild(textLabel);
    figure->addChild(nameLabel);
    textLabel->retain();
    nameLabel->retain();
    effect1 = CCEffectSprite::create(theEffectCenter.GetEffObj(38), -1, true);
    if (effect1) effect1->retain();
    effect2 = CCEffectSprite::create(theEffectCenter.GetEffObj(39), -1, true);
    if (effect2) effect2->retain();
    _ApplyRate();
    setTouchEnabled(true);
    return true;
}

void GuideLayer::_ApplyRate() {
    // A rate of 0 would shrink the layer to nothing, so the scale is left alone until both rates
    // are set.
    if (nowRateW == 0 || nowRateH == 0) return;
    setAnchorPoint(engine::Vec2(0, 0));
    setScale(nowRateW, nowRateH);
}

void GuideLayer::registerWithTouchDispatcher() {
    // The low priority number puts this layer ahead of other touch receivers, and swallowing keeps
    // a claimed touch from them.
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, -999, true);
}

void GuideLayer::update(float) {
    // An exception is logged and costs only this frame's step; it must not escape into the frame
    // loop.
    try {
        _GuideStep();
    } catch (const std::exception& e) {
        engine::logf(engine::LogLevel::Error, "guide: step failed: %s", e.what());
    } catch (...) {
        engine::logf(engine::LogLevel::Error, "guide: step failed");
    }
}

// current is read only after Update, which may replace or delete it. The children are built once
// per step, when the id differs from shownStep or nothing is showing.
void GuideLayer::_GuideStep() {
    if (!pGuideCenter) return;
    pGuideCenter->Update();
    if (effect1) effect1->CheckEnd(true, 0);
    if (effect2) effect2->CheckEnd(true, 0);
    GuideObj* g = pGuideCenter->current;
    if (g && (!showing || shownStep != g->id)) {
        showing = 1;
        if (!_FindRect(g)) {
            // Clearing showing makes the next frame try again, and the pictures of the previous
            // step are taken away in the meantime.
            showing = 0;
            removeAllChildrenWithCleanup(false);
            return;
        }
        // cX 10 on a screen 960 wide with posX 100 gives 96 + 100 = 196 pixels; _BuildChildren
        // turns that into points.
        const int a = g->cX * nowScreenWidth / 100 + g->posX;
        const int b = g->cY * nowScreenHeight / 100 + g->posY;
        _LayoutTexts(g);
        _BuildChildren(g, a, b);
    } else if (showing && !g) {
        touchCount = 0;
        showing = 0;
        removeAllChildrenWithCleanup(false);
    }
    g = pGuideCenter->current;
    // Hidden while the step's form has no layer; a step without a form stays visible. onTouchBegan
    // lets touches through while the layer is hidden.
    setVisible(!(g && g->shownForm && !g->shownForm->bHasLayer));
    _ApplyRate();
}

// Sets highlight to the step's component, in unscaled points. False means wait: there is no
// interface yet, the form is closed, or the component is missing.
bool GuideLayer::_FindRect(GuideObj* g) {
    if (!pMainInterface) return false;
    char name[32];
    DForm* form;
    if (StartsWith(g->form, "zhiye")) {
        JobFormName(name, sizeof(name));
        form = pMainInterface->GetDForm(name);
    } else {
        form = pMainInterface->GetDForm(g->form);
    }
    if (form && !form->bOpened) return false;
    g->shownForm = form;
    // A step whose form is not in the interface keeps the last rectangle.
    if (!form) return true;
    char comp[32];
    comp[0] = 0;
    // Special names are turned into real ones, so bagCell 7 becomes "bag8". The result is written
    // into the step, so a repeated search looks for the same component even if the cell number has
    // changed since.
    if (std::strcmp(g->comp, "beng") == 0)
        std::snprintf(comp, sizeof(comp), "bag%d", pGuideCenter->bagCell + 1);
    else if (std::strcmp(g->comp, "inlay") == 0)
        std::snprintf(comp, sizeof(comp), "bag%d", pGuideCenter->inlayCell + 1);
    else if (std::strcmp(g->comp, "eat") == 0)
        std::snprintf(comp, sizeof(comp), "bag%d", pGuideCenter->eatCell + 1);
    else if (std::strcmp(g->comp, "star") == 0) {
        // starLv 9 gives a memo of 10 and "q0". A later "stars" step goes by the memo, not by the
        // level, which may have risen by then, and gives "q1".
        starMemo = (pChar ? pChar->starLv : 0) + 1;
        std::snprintf(comp, sizeof(comp), "q%d", starMemo % 10);
    } else if (std::strcmp(g->comp, "stars") == 0)
        std::snprintf(comp, sizeof(comp), "q%d", (starMemo + 1) % 10);
    if (comp[0]) GuideObj::SetText(g->comp, comp);
    DComponent* k = form->GetComponent(g->comp);
    if (!k) return false;
    const int px = pix();
    if (std::strcmp(g->form, "huodong") == 0 && std::strcmp(g->comp, "go") == 0) {
        // The row of the activity list that the guide centre scrolled to; the form's own
        // "go" is the rows' template.
        CCtrlFrame* list = form->pFrame;
        if (!list || !list->pBasePart || !list->pBasePart->pBase) return false;
        const int r = pGuideCenter->activityRow, rowH = list->pBasePart->pBase->nH;
        if (!list->GetFPComp(r > 2 ? r : r + 2, "go")) return false;
        // _ActivitySteps scrolls a row past 2 to one row below the top. With rows 100 high, row 4
        // therefore lies at 100, while row 2 lies at 200.
        const int d = r > 2 ? rowH : r * rowH;
        highlight = engine::Rect(float((form->nPosX + k->nX) / px),
                                 float(g_nDFScreenHeight - (form->nPosY + k->nY + d + k->nH) / px), float(k->nW / px),
                                 float(k->nH / px));
        return true;
    }
    // Interface positions count pixels down from the top, the layer counts points up from the
    // bottom. With 320 points, 2 pixels per point, the form at 100 and a component at 40 that is
    // 60 high, y is 320 - 200 / 2 = 220.
    highlight = engine::Rect(float((form->nPosX + k->nX) / px),
                             float(g_nDFScreenHeight - (k->nH + form->nPosY + k->nY) / px), float(k->nW / px),
                             float(k->nH / px));
    return true;
}

void GuideLayer::_LayoutTexts(GuideObj* g) {
    const int W = g_nDFScreenWidth, H = g_nDFScreenHeight, px = pix();
    ShowPicture(figure, g->mapId);
    if (StartsWith(g->mapId, "MB_GuideBegin.png") || StartsWith(g->mapId, "MB_GuideBegin1.png"))
        figure->setScale(float(W * px) / 1024.0f, float(H * px) / 768.0f);
    else
        figure->setScale(1.0f);
    int tx, ty;
    if (StartsWith(g->map2, "zhiyesex")) {
        char file[48];
        const int sex = pChar ? pChar->GetSex() : 0;
        std::snprintf(file, sizeof(file), sex == 1 ? "MB_MAN%d.png" : "MB_WOMAN%d.png", Job());
        ShowPicture(picture2, file);
        tx = 300;
        ty = 170;
    } else {
        ShowPicture(picture2, g->map2);
        picture2->setScale(1.0f);
        if (StartsWith(g->mapId, "MB_GuideBegin.png")) {
            // In step 1 the text starts after the player's name. A Chinese character takes two
            // bytes in GBK, so a name of 6 bytes gives 22 * 3 + 76 = 142 pixels. strnlen stops at
            // the end of the array if the name fills it.
            tx = g->id == 1 ? 22 * (int(pChar ? strnlen(pChar->name, sizeof(pChar->name)) : 0) / 2) + 76 : 50;
            ty = 180;
        } else {
            tx = 0;
            ty = 65;
        }
    }
    for (engine::LabelTTF* l : {textLabel, nameLabel}) {
        l->setVerticalAlignment(engine::LabelTTF::VAlign::Center);
        l->setHorizontalAlignment(engine::LabelTTF::HAlign::Left);
        l->setDimensions(engine::Size(float(int(g->txtX) / px), float(int(g->txtY) / px)));
        l->setAnchorPoint(engine::Vec2(-0.2f, 1.3f));
    }
    textLabel->setColor(engine::Color3B{255, 255, 255});
    textLabel->setPosition(float(tx / px), float(ty / px));
    if (g->id == 1) {
        nameLabel->setColor(engine::Color3B{255, 0, 0});
        nameLabel->setPosition(float(50 / px), float(180 / px));
    }
    if (nowScreenHeight < 640) {
        setAnchorPoint(engine::Vec2(0, 0));
        setScale(nowRateW, nowRateH);
    }
}

void GuideLayer::_BuildChildren(GuideObj* g, int a, int b) {
    const float W = float(g_nDFScreenWidth), H = float(g_nDFScreenHeight), px = float(pix());
    const engine::Rect& r = highlight;
    const float minX = r.getMinX(), minY = r.getMinY(), maxX = r.getMaxX(), maxY = r.getMaxY();
    const float midX = r.getMidX(), midY = r.getMidY();
    const float width = r.size.width, height = r.size.height;
    // Without cleanup the detached sprites keep their running actions; those this step needs are
    // added again below.
    removeAllChildrenWithCleanup(false);
    // The mask picture is 10 x 10 interface pixels, the frame 100 x 100.
    const float top = float(nowScreenWidth / pix());
    // The pieces lie below, above, left and right of the highlight and leave it uncovered. At 2
    // pixels per point the 10 pixel picture covers 5 points, so a width of 480 points needs a
    // scale of 480 / 10 * 2 = 96.
    struct Piece {
        engine::Vec2 anchor, scale, pos;
    } pieces[4] = {
        {{0, 0}, {W / 10 * px, minY / 10 * px}, {0, 0}},
        {{0, 1}, {W / 10 * px, (top - maxY) / 10 * px}, {0, top}},
        {{0, 0}, {minX / 10 * px, height / 10 * px}, {0, minY}},
        {{0, 0}, {(W - maxX) / 10 * px, height / 10 * px}, {maxX, minY}},
    };
    for (int i = 0; i < 4; ++i) {
        masks[i]->setAnchorPoint(pieces[i].anchor);
        masks[i]->setScale(pieces[i].scale.x, pieces[i].scale.y);
        masks[i]->setPosition(pieces[i].pos);
        addChild(masks[i], 1);
    }
    frame->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    frame->setScale(width / 100 * px, height / 100 * px);
    frame->setPosition(midX, midY);
    addChild(frame, 1);
    const int ipx = pix();
    if (g->mapId[0]) {
        figure->setAnchorPoint(engine::Vec2(0, 1));
        // MB_Guide.png is placed relative to the middle of the highlight. Other pictures use the
        // position worked out in _GuideStep, with b counted down from the top of the screen.
        if (std::strcmp(g->mapId, "MB_Guide.png") == 0)
            figure->setPosition(midX + float(g->posX / ipx), midY + float(g->posY / ipx));
        else
            figure->setPosition(float(a / ipx), H - float(b / ipx));
        addChild(figure, 3);
    }
    if (g->map2[0]) {
        picture2->setAnchorPoint(engine::Vec2(0, 1));
        if (std::strcmp(g->map2, "zhiyesex") == 0) {
            const int job = Job(), sex = pChar ? pChar->GetSex() : 0;
            const int d = job == 1 && sex == 1 ? 150 : job == 3 && sex == 0 ? 50 : 80;
            picture2->setPosition(float(-d / ipx), float((nowScreenHeight / ipx) / 2 + 100 / ipx));
        } else {
            picture2->setPosition(minX, maxY);
        }
        addChild(picture2, 3);
    }
    if (g->eff) {
        // The old sprite has already left the layer, so its reference is dropped here. The pointer
        // is cleared because no new effect may follow, and _GuideStep and the destructor test it.
        if (effect1) effect1->release();
        effect1 = nullptr;
        if (EffectObj* def = theEffectCenter.GetEffObj(g->eff)) {
            const int h = g->eff == 38 ? 68 : 0;
            if (StartsWith(g->form, "zhiye")) {
                char name[32];
                JobFormName(name, sizeof(name));
                // The component lookup needs the real form name, so the step's "zhiye" name is
                // replaced by the one for the player's job.
                GuideObj::SetText(g->form, name);
            }
            DComponent* k = pMainInterface ? pMainInterface->GetComponent(g->form, g->comp) : nullptr;
            // The definition is shared by the sprites that play it, so a scale left by an earlier
            // step is reset before the new sprite is created. Effect 38 is fitted to the component
            // against a height of 68: a component 34 high gives 50 percent. "close" gets 105
            // whatever was chosen before.
            def->scale = 100;
            if (g->id == 1301)
                def->scale = 140;
            else if (k && h != 0)
                def->scale = k->nH * 100 / h;
            if (std::strcmp(g->comp, "close") == 0) def->scale = 105;
            effect1 = CCEffectSprite::create(def, -1, true);
            if (effect1) {
                effect1->retain();
                effect1->setPosition(midX, midY);
                addChild(effect1, 3);
            }
        }
    }
    if (g->eff2) {
        if (effect2) effect2->release();
        effect2 = nullptr;
        if (EffectObj* def = theEffectCenter.GetEffObj(g->eff2)) {
            effect2 = CCEffectSprite::create(def, -1, true);
            if (effect2) {
                effect2->retain();
                effect2->setPosition(midX + float(g->eff2X / ipx), midY + float(g->eff2Y / ipx));
                addChild(effect2, 3);
            }
        }
    }
    const char* text = IConvConvert_GBKToUTF8(g->txt);
    textLabel->setString(text ? text : "");
    if (g->id == 1 && pChar) {
        // The extra byte stays 0 and ends a name that fills its whole array.
        char gbk[sizeof(pChar->name) + 1] = {0};
        std::memcpy(gbk, pChar->name, sizeof(pChar->name));
        const char* name = IConvConvert_GBKToUTF8(gbk);
        char line[96];
        std::snprintf(line, sizeof(line), "%s,", name ? name : "");
        nameLabel->setString(line);
    } else {
        nameLabel->setString("");
    }
    // Set only after the build, so if an exception breaks it off, shownStep still names the
    // earlier step and the next frame builds again.
    shownStep = g->id;
    touchCount = 0;
    // The children are laid out in unscaled layer points, but touches are compared in screen
    // points. The highlight therefore takes on the layer's scale only now, after the layout has
    // used it.
    if (nowRateW != 0 && nowRateH != 0)
        highlight = engine::Rect(highlight.origin.x * nowRateW, highlight.origin.y * nowRateH,
                                 highlight.size.width * nowRateW, highlight.size.height * nowRateH);
}

// True holds the touch back, false lets it through to what lies beneath. A touch inside the
// highlight advances the guide and still reaches the component; outside it the first two are held
// back, and the third advances and passes. With free set to 1 any touch advances and is held back.
// NextGuide deletes the current step, so nothing of it may be read after that call.
bool GuideLayer::onTouchBegan(engine::Touch* touch) {
    if (!showing || !isVisible() || !pGuideCenter || !pGuideCenter->current) return false;
    if (pGuideCenter->current->free == 1) {
        touchCount = 0;
        pGuideCenter->NextGuide();
        return true;
    }
    ++touchCount;
    if (!highlight.containsPoint(touch->getLocation())) {
        if (touchCount < 3) return true;
        touchCount = 0;
        pGuideCenter->NextGuide();
        return false;
    }
    touchCount = 0;
    pGuideCenter->NextGuide();
    return false;
}
