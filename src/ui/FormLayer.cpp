/*
 * Shows one DForm as a tree of nodes and keeps that tree in step with the form's data. init builds
 * the background, the component views and the scrolling frame, and Update then carries changed
 * fields over to them. A view's tag holds its DComponent pointer, which is how _DCompCheck gets
 * from node to data. Form values are in interface units, divided by the pixel factor for the
 * stage, with y turned to run upwards. Once the form's bOpened is false, Update plays the closing
 * effect and finally returns false. Detach cuts the links to the form and saves the scroll offset
 * for the next layer.
 */
#include "ui/FormLayer.h"

#include <cstring>
#include <string>

#include "core/DisplayGlobals.h"
#include "engine/actions/ActionInterval.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteBatchNode.h"
#include "ui/CCtrlFrame.h"
#include "ui/CObjButton.h"
#include "ui/CObjSSprite.h"
#include "ui/CObjTextInput.h"
#include "ui/CSpecialText.h"
#include "ui/DCompAction.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/InterfaceLayer.h"
#include "ui/SpecialTextCenter.h"

namespace {

// Used as a divisor throughout, so a factor of zero or less counts as 1.
int Pix() { return g_nDFScreenPix > 0 ? g_nDFScreenPix : 1; }

// Effect times in seconds.
const float kSlide = 0.3f;
const float kFade = 0.5f;

}  // namespace

FormLayer* FormLayer::create(DForm* form) { return engine::createAutoreleased<FormLayer>(form); }

FormLayer::FormLayer() : pForm(nullptr), bClosing(false), bFrameTouch(false) {}

bool FormLayer::init(DForm* form) {
    if (!form || !FrameLayer::init()) return false;
    const int pix = Pix();
    pForm = form;
    form->pLayer = this;
    nPriorityBase = form->byZOrder;

    engine::Sprite* bk = nullptr;
    // A form without a picture name is valid: init goes on without a background.
    if (form->szSprName && form->szSprName[0]) {
        const std::string path = std::string("ui/") + form->szSprName;
        if (path.find(".jpg") != std::string::npos) {
            bk = GFun_InitSpriteByJPG(path.c_str());
            // A sprite without a texture is treated as no background, so its size is not used
            // below either.
            if (bk && !bk->getTexture()) bk = nullptr;
        } else {
            bk = engine::Sprite::create(path);
        }
        if (bk) {
            // The anchor is the top left corner, matching the origin that form positions use.
            bk->setAnchorPoint(engine::Vec2(0, 1));
            // Tag -1 marks a node without a component; _DCompCheck goes on into its children
            // instead of reading the tag as a pointer.
            addChild(bk, 0, -1);
        }
    }
    setAnchorPoint(engine::Vec2(0, 1));
    setTouchEnabled(true);

    for (int i = 0; i < form->pListComp->nCount; i++) AddDComp(static_cast<DComponent*>(form->pListComp->pItems[i]));
    InitFrame();
    bLock = form->bLock;
    bClicked = form->bClicked;
    // The form's own size goes first, and both sides must be set for it to count. Otherwise the
    // background's size is taken, and with no background the content size is left alone.
    if (form->nWidth != 0 && form->nHeight != 0)
        setContentSize(engine::Size(float(form->nWidth / pix), float(form->nHeight / pix)));
    else if (bk)
        setContentSize(bk->getContentSize());
    return true;
}

FormLayer::~FormLayer() { Detach(); }

void FormLayer::Detach() {
    // A newer layer of the same form (reopened while this one closed) owns the links now.
    if (!pForm || pForm->pLayer != this) return;
    CCtrlFrame* frame = pForm->pFrame;
    if (frame) {
        // The frame layer is found by the frame's address, the tag InitFrame gave it.
        if (engine::Node* child = getChildByTag(reinterpret_cast<intptr_t>(frame))) {
            const engine::Vec2 f = _FramePoint();
            const int pix = Pix();
            // Stores how far the frame is scrolled, in interface units, where InitFrame picks it
            // up again. With pix 2, a layer 30 above its start saves 60, and the next one is moved
            // by 60 / 2 = 30.
            frame->nMoveX = static_cast<int>((child->getPositionX() - f.x) * float(pix));
            frame->nMoveY = static_cast<int>((child->getPositionY() - f.y) * float(pix));
        }
        // The frame's link is cleared just when it still names this layer's own child.
        if (frame->pLayer == getChildByTag(reinterpret_cast<intptr_t>(frame))) frame->pLayer = nullptr;
    }
    pForm->pLayer = nullptr;
}

intptr_t FormLayer::GetNodTagFrame() {
    return pForm && pForm->pFrame ? reinterpret_cast<intptr_t>(pForm->pFrame) : -1;
}

FrameLayer* FormLayer::GetFrameLayer() {
    if (!pForm || !pForm->pFrame) return nullptr;
    return dynamic_cast<FrameLayer*>(getChildByTag(reinterpret_cast<intptr_t>(pForm->pFrame)));
}

// Start position of the unscrolled frame, and the zero point for scroll offsets. pForm->pFrame
// must not be null.
engine::Vec2 FormLayer::_FramePoint() {
    CCtrlFrame* frame = pForm->pFrame;
    return FrameLayer::PtIF2Stage(frame->nX, frame->nY);
}

// Fades this layer and three levels of nodes below it, with a fresh action for each node. Nodes
// deeper than that are not faded, so a deeper view tree needs another loop.
void FormLayer::_FadeTree(bool in) {
    auto fade = [in]() -> engine::FiniteTimeAction* {
        if (in) return engine::FadeIn::create(kFade);
        return engine::FadeOut::create(kFade);
    };
    runAction(fade());
    for (engine::Node* a : getChildren()) {
        a->runAction(fade());
        for (engine::Node* b : a->getChildren()) {
            b->runAction(fade());
            for (engine::Node* c : b->getChildren()) c->runAction(fade());
        }
    }
}

// p is the resting position, and each effect ends there. Effect 2 grows from a tenth of the size,
// 3 to 6 slide in from the left, right, top and bottom, 7 fades in, and other values place the
// layer at once.
void FormLayer::RunOpenEffect(const engine::Vec2& p) {
    const float w = getContentSize().width, h = getContentSize().height;
    const float W = float(g_nDFScreenWidth), H = float(g_nDFScreenHeight);
    auto slideFrom = [&](const engine::Vec2& start) {
        setPosition(start);
        runAction(engine::MoveTo::create(kSlide, p));
    };
    switch (pForm->byOpenEffect) {
        case 2:
            setPosition(engine::Vec2(p.x + w / 2, p.y - h));
            setScale(0.1f);
            runAction(engine::Spawn::create(engine::MoveTo::create(kSlide, p), engine::ScaleTo::create(kSlide, 1.0f)));
            break;
        case 3: slideFrom(engine::Vec2(-w, p.y)); break;
        case 4: slideFrom(engine::Vec2(W, p.y)); break;
        case 5: slideFrom(engine::Vec2(p.x, H + h)); break;
        case 6: slideFrom(engine::Vec2(p.x, 1)); break;
        case 7:
            setPosition(p);
            _FadeTree(true);
            break;
        default: setPosition(p); break;
    }
}

void FormLayer::RunCloseEffect() {
    const float w = getContentSize().width, h = getContentSize().height;
    const float W = float(g_nDFScreenWidth), H = float(g_nDFScreenHeight);
    const engine::Vec2 c = getPosition();
    // Picks the way out by the effect the form was opened with. The default starts no action, so
    // the next Update already returns false.
    switch (pForm->byOpenEffect) {
        case 2:
            runAction(engine::Spawn::create(engine::ScaleTo::create(kSlide, 0.1f),
                                            engine::MoveTo::create(kSlide, engine::Vec2(c.x + w / 2, c.y - h))));
            break;
        case 3: runAction(engine::MoveTo::create(kSlide, engine::Vec2(-w, c.y))); break;
        case 4: runAction(engine::MoveTo::create(kSlide, engine::Vec2(W, c.y))); break;
        case 5: runAction(engine::MoveTo::create(kSlide, engine::Vec2(c.x, H + c.y))); break;
        case 6: runAction(engine::MoveTo::create(kSlide, engine::Vec2(c.x, 1))); break;
        case 7: _FadeTree(false); break;
        default: break;
    }
}

bool FormLayer::Update() {
    // After closing has begun the form is no longer looked at: opening it again does not bring
    // this layer back. The layer reports true as long as an action of its own is running, then
    // false.
    if (bClosing) return getNumberOfRunningActions() > 0;
    if (!pForm->bOpened) {
        bClosing = true;
        RunCloseEffect();
        return true;
    }
    const int pix = Pix();
    if (CCtrlFrame* frame = pForm->pFrame) {
        if (frame->bRebuild) {
            // The old layer goes before the new one is made, as both carry the same tag and
            // GetFrameLayer could not tell them apart.
            if (FrameLayer* old = GetFrameLayer()) removeChild(old, true);
            frame->pLayer = nullptr;
            InitFrame();
        }
        FrameLayer* fl = GetFrameLayer();
        if (fl) {
            fl->Update();
            const engine::Vec2 f = _FramePoint();
            const engine::Vec2 pos = fl->getPosition();
            // Published in interface units and measured from the start position, so an unscrolled
            // frame reads 0.
            frame->nScrollPos = frame->bHorizontal ? static_cast<int>((pos.x - f.x) * float(pix))
                                                   : static_cast<int>((pos.y - f.y) * float(pix));
        }
        // nMoveX and nMoveY are relative to where the frame layer stands now: with pix 2, an
        // nMoveY of 120 asks for 60 further up. The request is cleared once it has been passed on.
        if ((frame->nMoveX != 0 || frame->nMoveY != 0) && fl) {
            engine::Vec2 t = fl->getPosition() + engine::Vec2(float(frame->nMoveX / pix), float(frame->nMoveY / pix));
            if (frame->byMoveMode == 200)
                fl->SetStopPositon(t, true, false, 0.5f);
            else if (frame->byMoveMode == 1)
                fl->SetStopPositon(t, true, false, 0.049f);
            else
                fl->SetStopPositon(t, true, true, 0.5f);
            frame->nMoveX = frame->nMoveY = 0;
            frame->byMoveMode = 0;
        }
        // nGoX and nGoY count from the frame's start instead: nX 20, nGoX 100 and pix 2 lead to x
        // 60. If a relative move was pending too, it has already reset byMoveMode, so this one
        // runs with mode 0.
        if ((frame->nGoX != 0 || frame->nGoY != 0) && fl) {
            engine::Vec2 t(float((frame->nX + frame->nGoX) / pix), float((frame->nGoY - frame->nY) / pix));
            fl->SetStopPositon(t, true, frame->byMoveMode != 200, 0.5f);
            frame->nGoX = frame->nGoY = 0;
            frame->byMoveMode = 0;
        }
    }
    // Must run before bPosChanged is cleared below, because _SyncComp uses that flag to shift the
    // rectangles that are kept in screen coordinates.
    _DCompCheck(this);
    if (pForm->bPosChanged) {
        const engine::Vec2 target = InterfaceLayer::PtIF2Stage(pForm->nPosX, pForm->nPosY);
        if (pForm->nMoveTime != 0)
            runAction(engine::MoveTo::create(float(pForm->nMoveTime) / 1000.0f, target));
        else
            setPosition(target);
        pForm->bPosChanged = false;
    }
    return true;
}

void FormLayer::_DCompCheck(engine::Node* node) {
    const intptr_t frameTag = GetNodTagFrame();
    // Views may be added by the callbacks run below; walk by index.
    for (size_t i = 0; i < node->getChildren().size(); i++) {
        engine::Node* child = node->getChildren()[i];
        if (!child) break;
        // Tags decide what a node is: -1 and the frame's tag are containers to walk into,
        // FORM_LAYER_OWN_TAG is passed over, and any other value is used as a DComponent pointer.
        // A node added to this tree with some other tag would be read as a component.
        const intptr_t tag = child->getTag();
        if (tag == -1 || (frameTag != -1 && tag == frameTag)) {
            _DCompCheck(child);
            continue;
        }
        if (tag == FORM_LAYER_OWN_TAG) continue;
        _SyncComp(reinterpret_cast<DComponent*>(tag), child);
    }
}

void FormLayer::_SyncComp(DComponent* c, engine::Node* view) {
    const int pix = Pix();
    const int H = g_nDFScreenHeight;
    view->setVisible(c->bVisible);
    // Placement is redone on request only. bHoldPos leaves the view where it is, but the touch and
    // text rectangles below are still renewed.
    if (c->bChanged) {
        const engine::Vec2 p = FrameLayer::PtIF2Stage(c->GetAlignmentX(), c->GetAlignmentY());
        if (!c->bHoldPos) {
            if (c->nMoveTime != 0)
                view->runAction(engine::MoveTo::create(float(c->nMoveTime) / 1000.0f, p));
            else
                view->setPosition(p);
        }
        c->bChanged = false;
        if (c->pSText) {
            // The text rectangle is in screen coordinates and starts at its lower edge. Screen
            // height 640, pix 2, form y 100, component y 40 and height 60 give 640 - 200 / 2 =
            // 540.
            if (MyDragLayer* text = dynamic_cast<MyDragLayer*>(view))
                text->SetRealRect(engine::Rect(float((c->nX + pForm->nPosX) / pix),
                                               float(H - (pForm->nPosY + c->nY + c->nH) / pix),
                                               float(c->nW / pix), float(c->nH / pix)));
        } else if (c->byType == COMPONENT_BUTTON) {
            const engine::Vec2 t = FrameLayer::PtIF2Stage(c->nX, c->nY);
            // A hidden button has its touch area put ten screen widths to the right, where no
            // touch can land.
            const float x = c->bVisible ? t.x : float(g_nDFScreenWidth) * 10.0f;
            ChgRegERect(view, engine::Rect(x, t.y - float(c->nH / pix), float(c->nW / pix), float(c->nH / pix)));
        } else if (c->byType == COMPONENT_EDIT) {
            _PlaceEdit(c, view);
        }
    } else if (pForm->bPosChanged) {
        // The form moved but this component did not. Text and edit rectangles include the form's
        // position and must follow; a button's rectangle does not include it and needs nothing
        // here.
        if (c->pSText) {
            if (MyDragLayer* text = dynamic_cast<MyDragLayer*>(view))
                text->SetRealRect(engine::Rect(float((c->nX + pForm->nPosX) / pix),
                                               float(H - (pForm->nPosY + c->nY + c->nH) / pix), float(c->nW / pix),
                                               float(c->nH / pix)));
        } else if (c->byType == COMPONENT_EDIT) {
            _PlaceEdit(c, view);
        }
    }
    // A one-time request in percent: 50 sets the scale to 0.5. As 0 means no request, a view
    // cannot be scaled to nothing this way.
    if (c->byScaleYPer != 0) {
        view->setScaleY(float(c->byScaleYPer) / 100.0f);
        c->byScaleYPer = 0;
    }
    if (c->byAction != 0) gfun_RunCompAction(c, view);
    if (c->byType == COMPONENT_BUTTON) {
        if (CObjButton* button = dynamic_cast<CObjButton*>(view)) button->Update();
    } else if (c->byType == COMPONENT_EDIT) {
        if (CObjTextInput* input = dynamic_cast<CObjTextInput*>(view)) input->byInputType = c->byStyle;
    }
    if (c->pSText) {
        if (CSpecialText* text = dynamic_cast<CSpecialText*>(view)) {
            // One kind of refresh is done per pass, the most thorough first: rebuild the children,
            // else lay them out again, else apply changes of single children.
            if (c->pSText->bChanged) {
                text->ResetChildren();
                c->pSText->bChanged = false;
            } else if (c->pSText->bResetPose) {
                text->ResetPose();
                c->pSText->bResetPose = false;
            } else {
                text->UpdateChildChg();
            }
        }
    }
}

// Computes the field's rectangle in screen coordinates from its lower edge. With the numbers 640,
// pix 2, form y 100, component y 40 and height 60 this is 640 - 70 - 30 = 540.
void FormLayer::_PlaceEdit(DComponent* c, engine::Node* view) {
    CObjTextInput* input = dynamic_cast<CObjTextInput*>(view);
    if (!input) return;
    const int pix = Pix();
    const int H = g_nDFScreenHeight;
    const int w = c->nW / pix, h = c->nH / pix;
    // A hidden field is moved out of reach, even when its form moves.
    if (c->bVisible)
        input->SetRect((pForm->nPosX + c->nX) / pix, H - (pForm->nPosY + c->nY) / pix - h, w, h);
    else
        input->SetRect(g_nDFScreenWidth * 2, H, w, h);
}

// Builds the frame's layer from its parts, both for a new form layer and after bRebuild. In Update
// the previous frame layer must already have been removed.
void FormLayer::InitFrame() {
    CCtrlFrame* frame = pForm->pFrame;
    if (!frame) return;
    const int pix = Pix();
    const int H = g_nDFScreenHeight;
    frame->bRebuild = false;
    FrameLayer* fl = FrameLayer::create();
    frame->pLayer = fl;
    fl->bLoop = frame->bLoop;
    fl->nPriorityBase = pForm->byZOrder + frame->nPriority;
    fl->nPageSize = frame->nPageSize / pix;
    fl->pfnStop = frame->pfnStep;
    // The frame scrolls along one axis; the other is locked.
    fl->bLockY = frame->bHorizontal;
    fl->bLockX = !frame->bHorizontal;
    fl->bNoOverscroll = frame->bNoOverscroll;
    fl->bNoTouchWhileSnapping = frame->bNoTouchWhileSnapping;
    fl->bTouchOff = frame->bTouchOff;

    const engine::Vec2 f = _FramePoint();
    fl->setAnchorPoint(engine::Vec2(0, 1));
    // The visible window of the frame, in screen coordinates and therefore including the form's
    // position.
    fl->SetRealRect(engine::Rect(float(frame->nX / pix + pForm->nPosX / pix),
                                 float(H - (frame->nY + frame->nH + pForm->nPosY) / pix), float(frame->nW / pix),
                                 float(frame->nH / pix)));
    addChild(fl, 2, reinterpret_cast<intptr_t>(frame));

    CCtrlFPart* basePart = frame->pBasePart;
    DComponent* baseMain = basePart ? basePart->pBase : nullptr;
    // Batch nodes of an earlier frame layer no longer exist. The template's pointer has to be null
    // here, since that is what makes the loop below create a new batch.
    if (basePart) {
        if (baseMain) baseMain->pBatchNode = nullptr;
        for (int i = 0; i < basePart->pListComp->nCount; i++)
            static_cast<DComponent*>(basePart->pListComp->pItems[i])->pBatchNode = nullptr;
    }
    int sum = 0;
    for (int i = 0; i < frame->pListPart->nCount; i++) {
        CCtrlFPart* part = static_cast<CCtrlFPart*>(frame->pListPart->pItems[i]);
        DComponent* main = part->pBase;
        // A part without a main component is left out whole: no views and no length.
        if (!main) continue;
        // Parts showing the template's picture share one batch node; a part that shows
        // another picture now holds none (the node of an earlier layer went with it).
        main->pBatchNode = nullptr;
        if (baseMain && main->szSprName && main->szSprName[0] && baseMain->szSprName && baseMain->szSprName[0] &&
            strcmp(main->szSprName, baseMain->szSprName) == 0) {
            // Created when the first matching part needs it, then shared. If creation fails, the
            // pointer stays null and the next matching part tries again.
            if (!baseMain->pBatchNode) {
                engine::SpriteBatchNode* batch =
                    engine::SpriteBatchNode::create(std::string("ui/") + baseMain->szSprName);
                if (batch) {
                    batch->setPosition(engine::Vec2(0, 0));
                    fl->addChild(batch, baseMain->nOrder, -1);
                    baseMain->pBatchNode = batch;
                }
            }
            main->pBatchNode = baseMain->pBatchNode;
        }
        fl->AddDComp(main);
        // nNewSpace, when set, replaces the main component's extent along the scroll axis; nSpace
        // is added after every counted part, the last one included.
        sum += (part->nNewSpace != 0 ? part->nNewSpace : (frame->bHorizontal ? main->nW : main->nH)) + frame->nSpace;
        for (int k = 0; k < part->pListComp->nCount; k++) fl->AddDComp(static_cast<DComponent*>(part->pListComp->pItems[k]));
    }

    // Content length on the stage plus a margin of 50 units: three parts of 80 with nSpace 10 sum
    // to 270, so with pix 2 u is 135 + 25 = 160. Below, a window of 200 raises it to 200, so the
    // limit is never smaller than the window.
    int u = sum / pix + 50 / pix;
    const float fx = float(frame->nX / pix), fw = float(frame->nW / pix), fh = float(frame->nH / pix);
    // With bByForm the content size is taken from the frame's own fields and the sum is not used.
    if (frame->bByForm) {
        fl->SetLimitRect(engine::Rect(fx, f.y - fh, float(frame->nContentW / pix), float(frame->nContentH / pix)));
    } else if (frame->bHorizontal) {
        if (u < frame->nW / pix) u = frame->nW / pix;
        // The horizontal limit ends at the window's right edge and extends to the left; the
        // vertical one starts at the lower edge and extends upwards.
        fl->SetLimitRect(engine::Rect(fx + fw - float(u), f.y - fh, float(u), fh));
    } else {
        if (u < frame->nH / pix) u = frame->nH / pix;
        fl->SetLimitRect(engine::Rect(fx, f.y - fh, fw, float(u)));
    }
    // Puts back the scroll offset Detach saved, or a move requested before the layer existed. It
    // is then cleared so that Update does not apply it a second time.
    fl->setPosition(f + engine::Vec2(float(frame->nMoveX / pix), float(frame->nMoveY / pix)));
    frame->nMoveX = frame->nMoveY = 0;
}

// Reads the node's tag as a component pointer, so it may be run on component views only, not on
// containers tagged -1.
void FormLayer::ActionCallBack(engine::Node* node, void* data) {
    if (!node) return;
    reinterpret_cast<DComponent*>(node->getTag())->ActionCallBack(data);
}

void FormLayer::visit(engine::Renderer* renderer, const engine::AffineTransform& parentToWorld) {
    VisitUnclipped(renderer, parentToWorld);
}

bool FormLayer::onTouchBegan(engine::Touch* touch) {
    const bool took = MyDragLayer::onTouchBegan(touch);
    // Decided anew for each touch, so a frame touch left over from before cannot catch this one.
    bFrameTouch = false;
    // A locked form takes every touch without the latch; its frame may still scroll.
    if (took && !g_bIFLayerClicked && pForm->pFrame && pForm->pFrame->nPriority < 0) {
        if (FrameLayer* fl = GetFrameLayer()) bFrameTouch = fl->onTouchBegan(touch);
    }
    return took;
}

void FormLayer::onTouchMoved(engine::Touch* touch) {
    // While the frame has the touch, moves go to it alone. If its layer has disappeared meanwhile,
    // they are dropped rather than handed to the form halfway through.
    FrameLayer* fl = bFrameTouch ? GetFrameLayer() : nullptr;
    if (fl)
        fl->onTouchMoved(touch);
    else if (!bFrameTouch)
        MyDragLayer::onTouchMoved(touch);
}

void FormLayer::onTouchEnded(engine::Touch* touch) {
    // The end goes to the frame and to the base class, because both saw the touch begin.
    if (bFrameTouch) {
        if (FrameLayer* fl = GetFrameLayer()) fl->onTouchEnded(touch);
        bFrameTouch = false;
    }
    MyDragLayer::onTouchEnded(touch);
}

void FormLayer::onTouchCancelled(engine::Touch* touch) {
    // A cancel is passed to both receivers in the same way, and the flag is dropped even if the
    // frame layer is gone.
    if (bFrameTouch) {
        if (FrameLayer* fl = GetFrameLayer()) fl->onTouchCancelled(touch);
        bFrameTouch = false;
    }
    CancelRectTouch(pActiveRect);
    MyDragLayer::onTouchCancelled(touch);
}
