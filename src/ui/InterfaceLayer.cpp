/*
 * Mirrors the form and tip models as child nodes. Each update advances pMainInterface and
 * pMainToopTip first, then serves the open queue and the list of new tips, and then runs the
 * existing layers, dropping those that report they are finished. The two layer lists name the same
 * objects that are children of this node, so adding or removing a layer has to change both. The
 * models are created by init only when missing and are not freed here; onExit discards the layers
 * and resets the flags the models keep about them.
 */
#include "ui/InterfaceLayer.h"

#include "core/DisplayGlobals.h"
#include "engine/base/Log.h"
#include "engine/render/TextureCache.h"
#include "ui/DForm.h"
#include "ui/DInterface.h"
#include "ui/DToopTipCenter.h"
#include "ui/FormLayer.h"
#include "ui/SpecialTextCenter.h"
#include "ui/ToopTip9Spr.h"

InterfaceLayer* g_pLayerIF = nullptr;

InterfaceLayer* InterfaceLayer::create() { return engine::createAutoreleased<InterfaceLayer>(); }

InterfaceLayer::InterfaceLayer() : pListFormLayer(xnList::Create()), pListTipLayer(xnList::Create()) {}

// The global is cleared only while it still names this layer, so destroying an old layer after a
// new one was stored leaves the new one reachable.
InterfaceLayer::~InterfaceLayer() {
    pListFormLayer->Free();
    pListTipLayer->Free();
    if (g_pLayerIF == this) g_pLayerIF = nullptr;
}

bool InterfaceLayer::init() {
    if (!engine::Layer::init()) return false;
    if (pMainInterface)
        pMainInterface->CloseAllForm();
    else
        pMainInterface = new DInterface("ui/Interface.IFP");
    if (!pMainToopTip) pMainToopTip = new DToopTipCenter();
    // Anchoring at the lower left corner makes the scaling stretch away from the origin that
    // PtIF2Stage counts from. A zero rate leaves the layer unscaled, since it would otherwise
    // collapse to nothing.
    if (nowRateW != 0.0f && nowRateH != 0.0f) {
        setAnchorPoint(engine::Vec2(0, 0));
        setScaleX(nowRateW);
        setScaleY(nowRateH);
    }
    return true;
}

engine::Vec2 InterfaceLayer::PtIF2Stage(int x, int y) {
    // A scale not yet set counts as 1, which keeps the divisions valid. With pix 2 and a design
    // height of 320, (101, 101) becomes (50, 269): 539 / 2 drops its half.
    const int pix = g_nDFScreenPix > 0 ? g_nDFScreenPix : 1;
    return engine::Vec2(float(x / pix), float((g_nDFScreenHeight * pix - y) / pix));
}

FormLayer* InterfaceLayer::GetFormLayer(DForm* form) {
    for (int i = 0; i < pListFormLayer->nCount; i++) {
        FormLayer* l = static_cast<FormLayer*>(pListFormLayer->pItems[i]);
        if (l->pForm == form) return l;
    }
    return nullptr;
}

void InterfaceLayer::onEnter() {
    engine::Layer::onEnter();
    scheduleUpdate();
}

void InterfaceLayer::onExit() {
    engine::Layer::onExit();
    for (int i = 0; i < pListFormLayer->nCount; i++) {
        FormLayer* l = static_cast<FormLayer*>(pListFormLayer->pItems[i]);
        // The form is read, and the layer detached, before removeChild, which may destroy the
        // layer. The list keeps the old pointers until Clear.
        DForm* form = l->pForm;
        // Closed without the script hook: the next scene opens what it needs again.
        form->bOpened = false;
        form->bHasLayer = false;
        l->Detach();
        removeChild(l, true);
    }
    pListFormLayer->Clear();
    for (int i = 0; i < pListTipLayer->nCount; i++) {
        TipFormLayer* layer = static_cast<TipFormLayer*>(pListTipLayer->pItems[i]);
        // Its tip counts as closed, so a menu can pop up again in the next scene.
        layer->pTip->bClosed = true;
        removeChild(layer, true);
    }
    pListTipLayer->Clear();
}

void InterfaceLayer::update(float) {
    // An exception skips the remaining steps of this frame only; the next update starts again from
    // the top.
    try {
        if (pMainInterface) pMainInterface->Update();
        if (pMainToopTip) pMainToopTip->Update();
        _CheckForms();
        if (pMainToopTip) _CheckTips();
    } catch (...) {
        engine::logText(engine::LogLevel::Error, "interface layer: frame dropped after an exception");
    }
}

bool InterfaceLayer::_FormStillShown(DForm* form, FormLayer* except) {
    for (int i = 0; i < pListFormLayer->nCount; i++) {
        FormLayer* l = static_cast<FormLayer*>(pListFormLayer->pItems[i]);
        if (l != except && l->pForm == form) return true;
    }
    return false;
}

void InterfaceLayer::_CheckForms() {
    if (pMainInterface) {
        xnList* queue = pMainInterface->pListOpenQueue;
        // The index moves on only past a request held back by a modal form. A served request is
        // deleted, which brings the next one into the same slot.
        for (int i = 0; i < queue->nCount;) {
            DForm* form = static_cast<DForm*>(queue->pItems[i]);
            if (pMainInterface->pModalForm && pMainInterface->pModalForm != form) {
                i++;
                continue;
            }
            FormLayer* layer = nullptr;
            // A layer that is already closing is not reused. Reopening a form during its closing
            // effect therefore gives it a second layer, which is why _FormStillShown is asked
            // before bHasLayer is cleared.
            for (int k = pListFormLayer->nCount - 1; k >= 0; k--) {
                FormLayer* l = static_cast<FormLayer*>(pListFormLayer->pItems[k]);
                if (!l->bClosing && l->pForm == form) {
                    layer = l;
                    break;
                }
            }
            // The request leaves the queue before the layer is built, so a form whose layer cannot
            // be created is not tried again every frame.
            queue->Delete(i);
            const engine::Vec2 p = PtIF2Stage(form->nPosX, form->nPosY);
            form->bPosChanged = false;
            if (layer) {
                layer->setPosition(p);
            } else {
                layer = FormLayer::create(form);
                if (!layer) continue;
                pListFormLayer->Add(layer);
                form->bHasLayer = true;
                addChild(layer, form->byZOrder);
                layer->RunOpenEffect(p);
            }
            const engine::Size& s = layer->getContentSize();
            // p is the top left corner while a rectangle starts at its lower left: with p.y 300
            // and a height of 120 it starts at 180.
            layer->SetRealRect(engine::Rect(p.x, p.y - s.height, s.width, s.height));
        }
    }
    // Running backwards keeps the indexes still to be visited valid when an entry is deleted.
    for (int i = pListFormLayer->nCount - 1; i >= 0; i--) {
        FormLayer* l = static_cast<FormLayer*>(pListFormLayer->pItems[i]);
        if (l->Update()) continue;
        // A newer layer of the same form may still show it.
        if (!_FormStillShown(l->pForm, l)) l->pForm->bHasLayer = false;
        pListFormLayer->Delete(i);
        l->Detach();
        removeChild(l, true);
        engine::TextureCache::getInstance()->removeUnusedTextures();
    }
}

void InterfaceLayer::_CheckTips() {
    xnList* fresh = pMainToopTip->pListNew;
    for (int i = 0; i < fresh->nCount; i++) {
        ToopTip9Spr* tip = static_cast<ToopTip9Spr*>(fresh->pItems[i]);
        TipFormLayer* layer = TipFormLayer::create(tip);
        if (!layer) continue;
        layer->setPosition(PtIF2Stage(tip->nX, tip->nY));
        // The tip's address serves as the node's tag.
        addChild(layer, 99, reinterpret_cast<intptr_t>(tip));
        pListTipLayer->Add(layer);
    }
    fresh->Clear();
    for (int i = pListTipLayer->nCount - 1; i >= 0; i--) {
        TipFormLayer* layer = static_cast<TipFormLayer*>(pListTipLayer->pItems[i]);
        ToopTip9Spr* tip = layer->pTip;
        if (tip->bMoved) {
            tip->bMoved = false;
            layer->setPosition(PtIF2Stage(tip->nX, tip->nY));
            tip->pSText->bChanged = true;
        }
        if (layer->CheckUpdate() == 0) {
            pListTipLayer->Delete(i);
            removeChild(layer, true);
        }
    }
}

void InterfaceLayer::RemoveTipLayer(ToopTip9Spr* tip) {
    for (int i = pListTipLayer->nCount - 1; i >= 0; i--) {
        TipFormLayer* layer = static_cast<TipFormLayer*>(pListTipLayer->pItems[i]);
        // The tip is only compared by address, and the search goes on after a hit.
        if (layer->pTip != tip) continue;
        pListTipLayer->Delete(i);
        removeChild(layer, true);
    }
}
