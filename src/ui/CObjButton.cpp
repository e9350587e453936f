/*
 * Turns raw touches on a button into component events and draws what lies over its picture.
 * OnTouch raises the events and, when a swipe is released, starts the slide and leaves the
 * distance in the current picture's tag; Update waits for that slide to end, then removes the
 * swipe pictures and reports the side change. Update also moves queued numbers and effects from
 * the component into sprites, which the two lists hold with a reference of their own until they
 * end. The cool-down and the swipe pictures come in through hooks that init puts on the component.
 */
#include "ui/CObjButton.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/DisplayGlobals.h"
#include "core/xnClamp.h"
#include "core/xnTime.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInterval.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/render/Renderer.h"
#include "script/ClientLuaManager.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/DInterface.h"
#include "ui/DToopTipCenter.h"
#include "ui/FrameLayer.h"
#include "ui/ToopTip9Spr.h"
#include "world/CCEffectSprite.h"
#include "world/CCNumberSprite.h"
#include "world/EffectCenter.h"
#include "world/HandSignCmd.h"

namespace {

// One touch at a time (the UI latch), so one event record and one down point serve all.
InterfaceEvent s_event;
// The down point is kept in points, like the x and y of OnTouch; only the coordinates in s_event
// are multiplied up to pixels.
int s_downX = 0;
int s_downY = 0;

// Never below 1, because the result is used as a divisor throughout.
int Pix() { return g_nDFScreenPix > 0 ? g_nDFScreenPix : 1; }

// Components wrap modulo 256 instead of saturating: 300 becomes 44.
engine::Color3B Tint(int r, int g, int b) { return engine::Color3B(uint8_t(r % 256), uint8_t(g % 256), uint8_t(b % 256)); }

engine::Sprite* UISprite(const char* name) {
    engine::Sprite* s = engine::Sprite::create();
    gfun_SpriteShowUIPic(s, name);
    return s;
}

// Takes the pointer by reference so that the caller's field is null afterwards; the rest of the
// class reads a null field as "no such picture".
void RemoveSprite(engine::Sprite*& s) {
    if (!s) return;
    s->removeFromParentAndCleanup(true);
    s = nullptr;
}

// Accepts null because a swipe may have a neighbour on one side only.
void Slide(engine::Node* n, float x, float y) {
    if (n) n->runAction(engine::EaseSineOut::create(engine::MoveTo::create(0.3f, engine::Vec2(x, y))));
}

// Gives back the reference that Update or SyncEffects took when it added the sprite, then empties
// the list so that no released pointer stays in it.
void FreeRetained(xnList* list) {
    for (int i = 0; i < list->nCount; i++) static_cast<engine::Node*>(list->pItems[i])->release();
    list->Clear();
}

}  // namespace

CObjButton* CObjButton::create(DComponent* c) { return engine::createAutoreleased<CObjButton>(c); }

CObjButton::CObjButton()
    : dwDownTick(0), dwClickTick(0), pPrevSpr(nullptr), pNextSpr(nullptr), pCurSpr(nullptr), pCoolDown(nullptr),
      pListEffSpr(xnList::Create()), pListNumSpr(xnList::Create()) {}

bool CObjButton::init(DComponent* c) {
    if (!CObjSSprite::init(c)) return false;
    c->pfnSetProgress = MyBtnSetProgress;
    c->pfnSetTouchMoveSpr = Fun_BtnTouchMove;
    // Makes the first Update run SyncEffects, so effects set on the component before it had this
    // view get their sprites.
    c->bEffectChanged = true;
    // A cool-down already under way is shown at once. Its picture is the edit text if there is
    // one, otherwise the caption.
    if (c->nProgress != c->nProgressMax)
        MyBtnSetProgress(c->nProgress, c->nProgressMax, (c->szEdit && c->szEdit[0]) ? c->szEdit : c->szCaption, this);
    return true;
}

CObjButton::~CObjButton() {
    // If the component has been given another view, the hooks belong to that one and must stay.
    if (pComp && pComp->pView == this) {
        pComp->pfnSetProgress = nullptr;
        pComp->pfnSetTouchMoveSpr = nullptr;
    }
    FreeRetained(pListEffSpr);
    FreeRetained(pListNumSpr);
    pListEffSpr->Free();
    pListNumSpr->Free();
}

void CObjButton::EventCallBack(int kind, int x, int y, void* view) {
    CObjButton* b = static_cast<CObjButton*>(view);
    if (!b) return;
    if (kind == 3)
        b->CancelTouch();
    else
        b->OnTouch(kind, x, y);
}

// Handles began, moved and ended; a cancelled touch goes to CancelTouch instead. The order
// matters: the modal and lock checks come before any state changes, the swipe pictures move before
// the component's callback runs, and click detection follows the UP event.
void CObjButton::OnTouch(int kind, int x, int y) {
    DComponent* c = pComp;
    if (!c) return;
    DForm* modal = pMainInterface ? pMainInterface->pModalForm : nullptr;
    // A modal form swallows touches on other forms at its own z-order or below: with the modal at
    // 5, a form at 5 is blocked and one at 6 is not. Releases pass, so a press begun before the
    // modal opened can still end and lose its tint.
    if (kind != 2 && modal && modal != c->pForm && c->pForm && modal->byZOrder >= c->pForm->byZOrder) return;
    if (c->bLock || c->bNoTouch || !c->bVisible || !c->bEnable) {
        if (kind == 2 && dwDownTick != 0) CancelTouch();   // a press tint from before the lock goes
        return;
    }
    if (pMainToopTip) {
        if (ToopTip9Spr* menu = pMainToopTip->pPopMenu)
            if (!menu->bClosed) menu->bCloseReq = true;
        pMainToopTip->CloseAllInterfaceTip();
    }
    const int pix = Pix();
    s_event.nX = x * pix;
    s_event.nY = y * pix;
    s_event.pComponent = c;
    const uint32_t now = xnGetTickCount();
    const float W = rcClip.size.width;
    if (kind == 0) {
        s_event.byEvent = INTERFACE_EVENT_DOWN;
        s_downX = x;
        s_downY = y;
        dwDownTick = now;
        // The press tint is three fifths of the component's colour, so 255 becomes 153.
        setColor(Tint(c->nColorR * 3 / 5, c->nColorG * 3 / 5, c->nColorB * 3 / 5));
    } else if (kind == 1) {
        // A recognised hand sign is raised as an extra event before the ordinary MOVE, which still
        // follows.
        int sign = g_pHandSign ? g_pHandSign->AddPtCheck(x, y) : 0;
        if (sign != 0) {
            s_event.byEvent = uint8_t((INTERFACE_EVENT_HANDSIGN + sign) % 256);
            if (c->pfnEvent) c->pfnEvent(&s_event, c->pEventParam);
        }
        s_event.byEvent = INTERFACE_EVENT_MOVE;
        // The pictures follow the finger only while it is less than one button width from the down
        // point; the neighbours stay exactly one width to either side.
        if (pCurSpr && float(std::abs(s_downX - x)) < W) {
            float dx = float(x - s_downX);
            if (pPrevSpr) pPrevSpr->setPositionX(dx - W);
            pCurSpr->setPositionX(dx);
            if (pNextSpr) pNextSpr->setPositionX(dx + W);
        }
    } else {
        // On release the swipe settles by distance. With W = 200, a press at 180 released at 60
        // gives t = 120, more than 100, so the next picture slides to 0 and the current one to
        // -200. With t = 80 all pictures slide back to where they started.
        if (pCurSpr) {
            int t = s_downX - x;
            float y0 = float(int(pCurSpr->getPositionY()));
            // -1 is the untagged value Update waits on; a release one point to the right
            // means the same (no side change) and must still end the swipe.
            pCurSpr->setTag(t == engine::Node::kNoTag ? 0 : t);
            if (float(t) > W / 2) {
                if (pNextSpr) {
                    Slide(pNextSpr, 0, y0);
                    Slide(pCurSpr, -W, y0);
                } else {
                    Slide(pCurSpr, 0, y0);
                }
            } else if (float(t) < -W / 2) {
                if (pPrevSpr) {
                    Slide(pPrevSpr, 0, y0);
                    Slide(pCurSpr, W, y0);
                } else {
                    Slide(pCurSpr, 0, y0);
                }
            } else {
                Slide(pPrevSpr, -W, y0);
                Slide(pNextSpr, W, y0);
                Slide(pCurSpr, 0, y0);
            }
        }
        s_event.byEvent = INTERFACE_EVENT_UP;
        // Takes the press tint off again, whether or not the release counts as a click.
        Fun_SpriteSetSprColor(c->nColorR, c->nColorG, c->nColorB, this);
    }
    if (!c->pfnEvent) return;
    // The callback may close the form; keep the view until this touch is handled.
    retain();
    c->pfnEvent(&s_event, c->pEventParam);
    if (kind == 2) {
        // A click needs a recorded press, at most 999 ms and at most 29 points of movement on each
        // axis. The unsigned difference stays right when the tick counter wraps: a press at
        // 0xFFFFFFF0 and a release at 0x10 are 32 ms apart.
        bool click = dwDownTick != 0 && uint32_t(now - dwDownTick) <= 999 && std::abs(x - s_downX) <= 29 &&
                     std::abs(y - s_downY) <= 29;
        if (click) {
            // Measured from the previous click's release to this one. The DOUBLECLICK comes first
            // and the ordinary CLICK still follows, so a handler for both sees both.
            if (uint32_t(now - dwClickTick) <= 499) {
                s_event.byEvent = INTERFACE_EVENT_DOUBLECLICK;
                if (c->pfnEvent) c->pfnEvent(&s_event, c->pEventParam);
                dwClickTick = 0;
            }
            s_event.byEvent = INTERFACE_EVENT_CLICK;
            if (c->bClickSound) gfun_PlayUISound("Sound/ui_click");
            if (c->pfnEvent) c->pfnEvent(&s_event, c->pEventParam);
            dwClickTick = now;
        }
        // Ends the press, so a later release without a new down cannot count as a click.
        dwDownTick = 0;
        ClientLuaManager::sharedHD()->ButtonClick(c->pForm, c);
    }
    // This may drop the last reference and destroy the view, so no member may be used after it.
    release();
}

void CObjButton::CancelTouch() {
    // With no press recorded, a release that still arrives raises no click.
    dwDownTick = 0;
    if (pComp) Fun_SpriteSetSprColor(pComp->nColorR, pComp->nColorG, pComp->nColorB, this);
}

void CObjButton::Update() {
    DComponent* c = pComp;
    if (!c) return;
    const int pix = Pix();
    const float W = rcClip.size.width;
    // The swipe is over once the slide has no running action and OnTouch has set the tag; while
    // the finger is still down the tag is unset and the pictures stay.
    if (pCurSpr && pCurSpr->getNumberOfRunningActions() == 0 && pCurSpr->getTag() != engine::Node::kNoTag) {
        intptr_t t = pCurSpr->getTag();
        int ev = -1;
        if (float(t) > W / 2) ev = INTERFACE_EVENT_TOUCHMOVE_NEXT;
        else if (float(t) < -W / 2) ev = INTERFACE_EVENT_TOUCHMOVE_PREV;
        // The pictures go and the button's own picture returns before the event is raised, so a
        // callback that sets new neighbours starts a fresh swipe in Fun_BtnTouchMove.
        RemoveSprite(pPrevSpr);
        RemoveSprite(pNextSpr);
        RemoveSprite(pCurSpr);
        Fun_SpriteSetSpr(c->szSprName, this);
        if (ev >= 0) {
            s_event.pComponent = c;
            s_event.byEvent = uint8_t(ev);
            if (c->pfnEvent) c->pfnEvent(&s_event, c->pEventParam);
        }
    }
    // Runs backwards because Delete(i) closes the gap, which would make a forward loop skip an
    // entry. The list's reference is released last, as the sprite is still used before that.
    for (int i = pListNumSpr->nCount - 1; i >= 0; i--) {
        CCNumberSprite* n = static_cast<CCNumberSprite*>(pListNumSpr->pItems[i]);
        if (!n->CheckEnd()) continue;
        pListNumSpr->Delete(i);
        n->removeFromParentAndCleanup(true);
        n->release();
    }
    // Divides the durations below; a speed of 0 counts as 1, and at speed 2 the half-second
    // motions take 0.25 s.
    const float s = float(g_byWarSpeed ? g_byWarSpeed : 1);
    // Empties the component's queue from the front, so numbers appear in the order they were
    // added. Delete hands back the entry, which is freed at the end of the pass.
    while (c->pListNumEffect->nCount > 0) {
        DCompNumEffect* e = static_cast<DCompNumEffect*>(c->pListNumEffect->Delete(0));
        CCNumberSprite* n = CCNumberSprite::create(e->nValue, e->byStyle);
        const float x = float((c->nW / pix) / 2), y = float((c->nH / pix) / 2);
        n->setPosition(x, y);
        addChild(n, 2);
        n->retain();
        pListNumSpr->Add(n);
        // Motion 0 jumps along an arc, 1 moves straight and 2 swells to 1.5 and shrinks back. Any
        // other value leaves the number still until CheckEnd reports its end.
        if (e->byMotion == 0)
            n->runAction(engine::JumpTo::create(0.5f / s, engine::Vec2(x + float(40 / pix), y - float(80 / pix)), 80, 1));
        else if (e->byMotion == 1)
            n->runAction(engine::MoveTo::create(0.5f / s, engine::Vec2(x, y + float(80 / pix))));
        else if (e->byMotion == 2)
            n->runAction(engine::Sequence::create(engine::ScaleTo::create(0.1f / s, 1.5f),
                                                  engine::DelayTime::create(0.2f / s),
                                                  engine::ScaleTo::create(0.1f / s, 1.0f)));
        delete e;
    }
    for (int i = pListEffSpr->nCount - 1; i >= 0; i--) {
        CCEffectSprite* e = static_cast<CCEffectSprite*>(pListEffSpr->pItems[i]);
        if (!e->CheckEnd(true, 0)) continue;
        pListEffSpr->Delete(i);
        // With cleanup: a detached sprite whose animation still ran would be kept by the
        // action manager for ever.
        e->removeFromParentAndCleanup(true);
        e->release();
    }
    // Comes after the ended sprites have been removed, so SyncEffects compares the component's
    // list with running ones only.
    if (c->bEffectChanged) SyncEffects();
}

namespace {

// id 0 asks for any effect.
int EffectPlaying(DComponent* c, int id) {
    // A CObjSSprite view that is not a button fails the cast and gives -1, the same as no view.
    CObjButton* view = c ? dynamic_cast<CObjButton*>(static_cast<CObjSSprite*>(c->pView)) : nullptr;
    if (!view) return -1;
    for (int i = 0; i < view->pListEffSpr->nCount; i++) {
        CCEffectSprite* s = static_cast<CCEffectSprite*>(view->pListEffSpr->pItems[i]);
        if (id == 0 || s->GetEffID() == id) return 1;  // ended sprites leave the list in Update
    }
    // Entries that SyncEffects has taken up can stay in the component's list, so the list counts
    // only while a change is pending; after that the sprites alone decide.
    if (!c->bEffectChanged) return 0;
    for (int i = 0; i < c->pListEffect->nCount; i++) {
        const DCompEffect* e = static_cast<DCompEffect*>(c->pListEffect->pItems[i]);
        if (e->nEffectID != 0 && (id == 0 || e->nEffectID == id)) return 1;
    }
    return 0;
}

}  // namespace

// Id 0 must be caught here, since EffectPlaying would take it as a question about any effect.
int CObjButton::IsEffectPlaying(DComponent* c, int id) { return id == 0 ? 0 : EffectPlaying(c, id); }

int CObjButton::HasEffectPlaying(DComponent* c) { return EffectPlaying(c, 0); }

// Brings the effect sprites in line with the component's list: sprites that match an entry keep
// running, unmatched ones go, and entries left over get new sprites. Pending is a copy of the
// pointers, so entries can be deleted from the component's list on the way.
void CObjButton::SyncEffects() {
    DComponent* c = pComp;
    std::vector<DCompEffect*> pending;
    for (int i = 0; i < c->pListEffect->nCount; i++) pending.push_back(static_cast<DCompEffect*>(c->pListEffect->pItems[i]));
    for (int i = pListEffSpr->nCount - 1; i >= 0; i--) {
        CCEffectSprite* s = static_cast<CCEffectSprite*>(pListEffSpr->pItems[i]);
        bool found = false;
        // A match needs the same effect and the same slot, and uses the entry up, so two equal
        // entries need two sprites. Slot -1 never matches: such an entry starts a new sprite.
        for (int k = int(pending.size()) - 1; k >= 0; k--) {
            if (pending[k]->nEffectID == s->GetEffID() && pending[k]->nSlot == s->slotKey && s->slotKey != -1) {
                pending.erase(pending.begin() + k);
                found = true;
                break;
            }
        }
        // A sprite with an end tick plays out and is collected by Update; one without is removed
        // as soon as its entry has gone.
        if (!found && s->endTick == 0) {
            pListEffSpr->Delete(i);
            s->removeFromParentAndCleanup(true);
            s->release();
        }
    }
    for (DCompEffect* e : pending) {
        EffectObj* d = EffectCenter::GetInstance()->GetEffObj(e->nEffectID);
        CCEffectSprite* s = CCEffectSprite::create(d, -1, true);
        if (s) {
            s->slotKey = e->nSlot;
            addChild(s);
            s->setPosition(getContentSize().width / 2, getContentSize().height / 2);
            s->retain();
            pListEffSpr->Add(s);
        }
        // One-shot entries (slot -1) and those whose effect has a non-zero looptm leave the
        // component's list once started. The others stay, so that the next sync finds them and
        // keeps their sprites.
        bool drop = e->nSlot == -1 || (d && d->looptm != 0);
        // The non-zero end tick keeps the check above from removing this sprite at the next sync,
        // when it has no entry to match.
        if (e->nSlot == -1 && s) s->endTick = uint32_t(-1);
        if (drop) {
            for (int k = 0; k < c->pListEffect->nCount; k++) {
                if (c->pListEffect->pItems[k] == e) {
                    c->pListEffect->Delete(k);
                    break;
                }
            }
            delete e;
        }
    }
    c->bEffectChanged = false;
}

void CObjButton::visit(engine::Renderer* renderer, const engine::AffineTransform& parentToWorld) {
    // Clipping is needed only while a neighbour exists, to hide the part of it outside the button.
    // The push and the pop must stay paired around the base call.
    if (!renderer || (!pPrevSpr && !pNextSpr)) {
        CObjSSprite::visit(renderer, parentToWorld);
        return;
    }
    engine::ClipRect clip;
    clip.x = float(int(rcClip.origin.x));
    clip.y = float(int(rcClip.origin.y));
    clip.width = float(int(rcClip.size.width));
    clip.height = float(int(rcClip.size.height + 50.f / float(Pix())));
    renderer->pushClip(clip);
    CObjSSprite::visit(renderer, parentToWorld);
    renderer->popClip();
}

// Shows or updates the radial cool-down; a value of 0 removes it. The picture is chosen only when
// the timer is created, so a different pic takes effect only after a 0 has removed the old timer.
void MyBtnSetProgress(int value, int max, const char* pic, void* view) {
    CObjButton* b = static_cast<CObjButton*>(view);
    if (!b || !b->pComp) return;
    if (value == 0) {
        if (b->pCoolDown) {
            b->pCoolDown->removeFromParentAndCleanup(true);
            b->pCoolDown = nullptr;
        }
        return;
    }
    if (!b->pCoolDown) {
        // Without a picture of its own the cool-down uses the button's picture, darkened so that
        // it stands out against the button beneath.
        bool own = !pic || !pic[0];
        const char* name = own ? b->pComp->szSprName : pic;
        if (!name) return;
        engine::Sprite* s = engine::Sprite::create();
        if (!gfun_SpriteShowUIPic(s, name)) return;
        if (own) s->setColor(engine::Color3B(55, 55, 55));
        engine::ProgressTimer* p = engine::ProgressTimer::create(s);
        p->setType(engine::ProgressTimer::Type::Radial);
        p->setReverseProgress(true);
        p->setMidpoint(engine::Vec2(0.5f, 0.5f));
        p->setBarChangeRate(engine::Vec2(0, 0));
        // A max of 0 gives no ratio, so the percentage is left as it is.
        if (max != 0) p->setPercentage(float(xnPercent(value, max)));
        p->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        p->setPosition(p->getContentSize().width / 2, p->getContentSize().height / 2);
        b->addChild(p, 21);
        b->pCoolDown = p;
    }
    if (max != 0) b->pCoolDown->setPercentage(float(xnPercent(value, max)));
}

// The first call sets up the swipe: it works out the clip box, puts a copy of the button's picture
// in the centre and clears the button's own. Later calls only add or remove neighbours until
// Update ends the swipe.
void Fun_BtnTouchMove(const char* prev, const char* next, void* view) {
    CObjButton* b = static_cast<CObjButton*>(view);
    if (!b || !b->pComp) return;
    DComponent* c = b->pComp;
    const int pix = Pix();
    const engine::Vec2 p = b->getPosition();
    const float sw = float(c->nW / pix), sh = float(c->nH / pix);
    if (!b->pCurSpr) {
        DForm* f = c->pForm;
        const float fx = f ? float(f->nPosX / pix) : 0, fy = f ? float(f->nPosY / pix) : 0;
        // The position is taken as the box's centre, and the form's y is subtracted because it
        // counts the other way. With screen height 640, form at (10, 20), position (100, -100) and
        // size 80 by 40, the origin is (70, 500).
        engine::Rect r(fx + p.x - sw / 2, float(g_nDFScreenHeight) + p.y - sh / 2 - fy, sw, sh);
        if (nowRateW != 0 && nowRateH != 0)
            r = engine::Rect(r.origin.x * nowRateW, r.origin.y * nowRateH, r.size.width * nowRateW,
                             r.size.height * nowRateH);
        b->rcClip = r;
        b->pCurSpr = UISprite(c->szSprName);
        b->pCurSpr->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        b->pCurSpr->setPosition(0, 0);
        b->addChild(b->pCurSpr, 99);
        gfun_SpriteClear(b);
    }
    // An empty name removes that side's picture. A side that already has a sprite keeps it,
    // whatever the new name.
    auto side = [&](engine::Sprite*& spr, const char* name, float x) {
        if (!name || !name[0]) {
            RemoveSprite(spr);
        } else if (!spr) {
            spr = UISprite(name);
            spr->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
            spr->setPosition(x, 0);
            b->addChild(spr, 99);
        }
    };
    side(b->pPrevSpr, prev, -sw);
    side(b->pNextSpr, next, sw);
}
