#include "WorldProbe.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/DisplayGlobals.h"
#include "core/GameScene.h"
#include "core/xnTime.h"
#include "data/CfgObjSkin.h"
#include "data/TransPointCfg.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "login/LoginScene.h"
#include "state/ChatCenter.h"
#include "state/ChatInfo.h"
#include "state/UserData.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/DInterface.h"
#include "ui/FormLayer.h"
#include "world/CCMObjSprite.h"
#include "world/GuideLayer.h"
#include "world/MObjActCtrl.h"
#include "world/MapAIObj.h"
#include "world/MapCommand.h"
#include "world/MapControl.h"
#include "world/MapLayer.h"
#include "world/MapSprObj.h"

namespace host {

namespace {

DForm* findForm(const std::string& name) {
    return pMainInterface ? pMainInterface->GetDForm(name.c_str()) : nullptr;
}

// Open and at rest: its opening effect (a zoom or a slide) is over, so touches meet its
// components where the form places them.
bool formOpen(const std::string& name) {
    const DForm* form = findForm(name);
    return form && form->bOpened && form->pLayer && form->pLayer->getNumberOfRunningActions() == 0;
}

// Closed and gone from the screen: its closing effect is over too.
bool formClosed(const std::string& name) {
    const DForm* form = findForm(name);
    return !form || (!form->bOpened && !form->bHasLayer);
}

// The map is shown and takes touches: entered, its own figure drawn, no loading overlay,
// and the quiet time after entry over.
bool mapReady(int index) {
    MapControl* map = g_pMapCenter;
    if (!map || map->mapIndex != index || !map->myObj || WorldProbe::Loading()) return false;
    if (xnGetTickCount() - map->enterTick <= MapLayer::kEnterQuietMs) return false;
    for (int i = 0; i < map->actCtrl->linkedRecords->nCount; ++i) {
        const MapSprObj* rec = static_cast<const MapSprObj*>(map->actCtrl->linkedRecords->pItems[i]);
        if (rec->obj == map->myObj) return rec->bodySkin != nullptr;
    }
    return false;
}

// A design-screen point lies under an open form, where a person would touch the panel
// rather than the world behind it.
bool underForm(float x, float y) {
    if (!pMainInterface) return false;
    const float ix = x * float(g_nDFScreenWidth * g_nDFScreenPix) / InputScript::kDesignWidth;
    const float iy = y * float(g_nDFScreenHeight * g_nDFScreenPix) / InputScript::kDesignHeight;
    for (int i = 0; i < pMainInterface->pListForm->nCount; ++i) {
        const DForm* f = static_cast<const DForm*>(pMainInterface->pListForm->pItems[i]);
        if (f->bOpened && ix >= float(f->nPosX) && ix < float(f->nPosX + f->nWidth) && iy >= float(f->nPosY) &&
            iy < float(f->nPosY + f->nHeight))
            return true;
    }
    return false;
}

// A map point on the design screen; false when it lies closer to an edge than the margin
// or under an open form.
bool screenPoint(int mx, int my, float margin, float& x, float& y) {
    const MapControl* map = g_pMapCenter;
    const int w = MapControl::ScreenW(), h = MapControl::ScreenH();
    if (w <= 0 || h <= 0) return false;
    const float sx = float(mx - map->viewLeft) * InputScript::kDesignWidth / float(w);
    const float sy = float(my - (map->viewBottom - h)) * InputScript::kDesignHeight / float(h);
    if (sx < margin || sx > InputScript::kDesignWidth - margin || sy < margin || sy > InputScript::kDesignHeight - margin)
        return false;
    if (underForm(sx, sy)) return false;
    x = sx;
    y = sy;
    return true;
}

// The middle of a record's body on the design screen, clear of the edges and of the
// panels; false when it is not there.
bool bodyPoint(const MapSprObj* rec, float& x, float& y) {
    if (!rec->bodySkin || rec->bodySkin->rects.empty()) return false;
    const SkinRect& r = rec->bodySkin->rects.front();
    return screenPoint(rec->x + (r.nLeft + r.nRight) / 2, rec->y - (r.nTop + r.nBottom) / 2, 40, x, y);
}

// The nearest gate of the map to the own figure, null for none.
const _TransPoint* nearestGate() {
    const MapControl* map = g_pMapCenter;
    if (!map->gates) return nullptr;
    const _TransPoint* best = nullptr;
    long bestD = 0;
    for (int i = 0; i < map->gates->nCount; ++i) {
        const _TransPoint* g = static_cast<const _TransPoint*>(map->gates->pItems[i]);
        const long dx = g->nX - map->myObj->x, dy = g->nY - map->myObj->y;
        if (!best || dx * dx + dy * dy < bestD) {
            best = g;
            bestD = dx * dx + dy * dy;
        }
    }
    return best;
}

// The nearest gate of the map on the screen.
bool gatePoint(float& x, float& y) {
    const _TransPoint* gate = nearestGate();
    return gate && screenPoint(gate->nX, gate->nY, 40, x, y);
}

// The view record of a living monster of the map, null when it is dead or gone.
const MapSprObj* liveMonster(uint32_t id) {
    const MapControl* map = g_pMapCenter;
    if (!map || !id) return nullptr;
    for (int i = 0; i < map->actCtrl->linkedRecords->nCount; ++i) {
        const MapSprObj* rec = static_cast<const MapSprObj*>(map->actCtrl->linkedRecords->pItems[i]);
        if (rec->obj && rec->kind == MAPOBJ_MONSTER && rec->obj->id == id) return rec->hp > 0 ? rec : nullptr;
    }
    return nullptr;
}

// A tutorial step masks the screen (the game scene's guide layer shows).
bool guideShown() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!dynamic_cast<GameScene*>(scene)) return false;
    const GuideLayer* guide = dynamic_cast<const GuideLayer*>(scene->getChildByTag(GameScene::kGuideTag));
    return guide && guide->showing && guide->isVisible();
}

// A chat line holding the word on any page of the chat center.
bool chatHeard(const std::string& word) {
    const ChatCenter* chat = pChar ? pChar->chatCenter : nullptr;
    if (!chat || word.empty()) return false;
    for (const xnList* page : chat->pListPage)
        for (int i = 0; page && i < page->nCount; ++i) {
            const ChatInfo* line = static_cast<const ChatInfo*>(page->pItems[i]);
            if (std::string(line->szText, strnlen(line->szText, sizeof line->szText)).find(word) != std::string::npos)
                return true;
        }
    return false;
}

// The view record of another player of that name on the map, null for none.
const MapSprObj* playerNamed(const std::string& name) {
    const MapControl* map = g_pMapCenter;
    if (!map || name.empty()) return nullptr;
    for (int i = 0; i < map->actCtrl->linkedRecords->nCount; ++i) {
        const MapSprObj* rec = static_cast<const MapSprObj*>(map->actCtrl->linkedRecords->pItems[i]);
        if (rec->obj && rec->obj != map->myObj && rec->kind == MAPOBJ_PLAYER &&
            std::string(rec->obj->name, strnlen(rec->obj->name, sizeof rec->obj->name)) == name)
            return rec;
    }
    return nullptr;
}

// The middle of a visible component of an open form at rest, on the design screen.
bool componentPoint(const std::string& target, float& x, float& y) {
    const size_t dot = target.find('.');
    const std::string formName = target.substr(0, dot);
    if (!formOpen(formName)) return false;
    DForm* form = findForm(formName);
    const DComponent* comp = form->GetComponent(target.substr(dot + 1).c_str());
    if (!comp || !comp->bVisible || g_nDFScreenWidth <= 0 || g_nDFScreenHeight <= 0 || g_nDFScreenPix <= 0)
        return false;
    // While a text field has the keyboard the scene stands raised above it: the component is
    // that much higher on the screen. While the scene moves there is no place to touch.
    const engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene || scene->getNumberOfRunningActions() != 0) return false;
    const float ix = float(form->nPosX + comp->nX) + float(comp->nW) / 2;
    const float iy = float(form->nPosY + comp->nY) + float(comp->nH) / 2;
    x = ix * InputScript::kDesignWidth / float(g_nDFScreenWidth * g_nDFScreenPix) +
        scene->getPositionX() * InputScript::kDesignWidth / float(g_nDFScreenWidth);
    y = iy * InputScript::kDesignHeight / float(g_nDFScreenHeight * g_nDFScreenPix) -
        scene->getPositionY() * InputScript::kDesignHeight / float(g_nDFScreenHeight);
    return x >= 0 && x <= InputScript::kDesignWidth && y >= 0 && y <= InputScript::kDesignHeight;
}

} // namespace

bool WorldProbe::Loading() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (dynamic_cast<LoginScene*>(scene)) return false;
    const GameScene* game = dynamic_cast<const GameScene*>(scene);
    return !game || game->bOverlayActive;
}

std::string WorldProbe::OnMap(float x, float y) {
    const MapControl* map = g_pMapCenter;
    const int w = MapControl::ScreenW(), h = MapControl::ScreenH();
    if (!map || !map->myObj || Loading() || w <= 0 || h <= 0) return "";
    const int mx = map->viewLeft + int(x * float(w) / InputScript::kDesignWidth);
    const int my = map->viewBottom - h + int(y * float(h) / InputScript::kDesignHeight);
    return "map (" + std::to_string(mx) + ", " + std::to_string(my) + "), the figure at (" +
           std::to_string(map->myObj->x) + ", " + std::to_string(map->myObj->y) + ")" +
           (guideShown() ? ", under a tutorial step" : "") +
           (pMainInterface && pMainInterface->pModalForm ? ", under a modal box" : "");
}

std::string WorldProbe::OpenForms() {
    std::string names;
    for (int i = 0; pMainInterface && i < pMainInterface->pListForm->nCount; ++i) {
        const DForm* form = static_cast<const DForm*>(pMainInterface->pListForm->pItems[i]);
        if (!form->bOpened) continue;
        if (!names.empty()) names += ' ';
        names += form->szName;
    }
    return names;
}

bool WorldProbe::Holds(const ScriptStep& wait) {
    const std::string& what = wait.waitWhat;
    if (what == "form") return formOpen(wait.waitArg);
    if (what == "closed") return formClosed(wait.waitArg);
    if (what == "map") return mapReady(std::atoi(wait.waitArg.c_str()));
    if (what == "guide") return guideShown();
    if (what == "unguided") return !guideShown();
    if (what == "free") return !guideShown() && !(pMainInterface && pMainInterface->pModalForm);
    if (what == "chat") return chatHeard(wait.waitArg);
    if (what == "team") return pChar && pChar->team.GetTeamedCount() == std::atoi(wait.waitArg.c_str());
    if (what == "mail") return pChar && pChar->IsNewMail();
    if (what == "player") {
        if (!playerNamed(wait.waitArg)) return false;
        m_player = wait.waitArg;
        return true;
    }
    MapControl* map = g_pMapCenter;
    if (what == "still")
        return map && map->myObj && map->myObj->actState == 0 && g_pMapCommand && !g_pMapCommand->IsMoving();
    if (what == "dead") {
        if (!map || !m_monster) return false;
        const MapAIObj* m = map->GetMapObj(MAPOBJ_MONSTER, m_monster);
        return !m || m->hp <= 0;
    }
    if (what == "sheets") return engine::SpriteFrameCache::getInstance()->pendingAsync() == 0;
    if (what == "left") return Loading() || !map || map->mapIndex != std::atoi(wait.waitArg.c_str());
    if (what == "selected") {
        const MapSprObj* rec = liveMonster(m_monster);
        return rec && map && map->selected == rec;
    }
    if (what == "number") {
        const MapSprObj* rec = liveMonster(m_monster);
        if (!rec || !pMapLayer || !pMapLayer->pObjLayer) return false;
        const CCMObjSprite* sprite =
            dynamic_cast<const CCMObjSprite*>(pMapLayer->pObjLayer->getChildByTag(reinterpret_cast<intptr_t>(rec)));
        float x, y;
        if (!sprite || !sprite->numberList || sprite->numberList->nCount == 0 || !bodyPoint(rec, x, y)) return false;
        // Where the number is drawn: the screenshots of this frame are probed around it.
        engine::logf(engine::LogLevel::Info, "runner: line %d sees a hit number over the monster at (%.0f, %.0f)",
                     wait.line, x, y);
        return true;
    }
    return false;
}

bool WorldProbe::Aim(const std::string& target, float& x, float& y) {
    if (InputScript::IsComponentTarget(target)) return componentPoint(target, x, y);
    MapControl* map = g_pMapCenter;
    if (!map || !map->myObj || Loading()) return false;
    if (target == "gate") return gatePoint(x, y);
    if (target == "player") {
        const MapSprObj* rec = playerNamed(m_player);
        return rec && bodyPoint(rec, x, y);
    }
    if (target != "monster") return false;
    // The monster touched before while it lives, even while it strays under a panel or
    // off the screen: a second touch on another one would only select that one.
    if (const MapSprObj* last = liveMonster(m_monster)) return bodyPoint(last, x, y);
    const MapSprObj* best = nullptr;
    long bestD = 0;
    float bx = 0, by = 0;
    for (int i = 0; i < map->actCtrl->linkedRecords->nCount; ++i) {
        const MapSprObj* rec = static_cast<const MapSprObj*>(map->actCtrl->linkedRecords->pItems[i]);
        if (!rec->obj || rec->kind != MAPOBJ_MONSTER || rec->hp <= 0) continue;
        // One across a stream or a wall: the figure attacks only along a clear line.
        if (map->CheckLineBlock(map->myObj->x, map->myObj->y, rec->x, rec->y, true)) continue;
        float px, py;
        if (!bodyPoint(rec, px, py)) continue;
        const long dx = rec->x - map->myObj->x, dy = rec->y - map->myObj->y;
        const long d = dx * dx + dy * dy;
        if (best && d >= bestD) continue;
        best = rec;
        bestD = d;
        bx = px;
        by = py;
    }
    if (!best) return false;
    m_monster = best->obj->id;
    x = bx;
    y = by;
    return true;
}

bool WorldProbe::Push(const std::string& target, float fromX, float fromY, float& x, float& y) {
    const MapControl* map = g_pMapCenter;
    if (target != "gate" || !map || !map->myObj || Loading()) return false;
    const _TransPoint* gate = nearestGate();
    if (!gate) return false;
    // Map pixels and the design screen share their orientation (y down).
    const float dx = float(gate->nX - map->myObj->x), dy = float(gate->nY - map->myObj->y);
    const float length = std::sqrt(dx * dx + dy * dy);
    if (length < 1) return false;
    x = std::min(std::max(fromX + kPushPoints * dx / length, 0.f), InputScript::kDesignWidth);
    y = std::min(std::max(fromY + kPushPoints * dy / length, 0.f), InputScript::kDesignHeight);
    return true;
}

} // namespace host
