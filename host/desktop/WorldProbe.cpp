#include "WorldProbe.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/DisplayGlobals.h"
#include "core/GameScene.h"
#include "core/xnTime.h"
#include "data/CfgObjSkin.h"
#include "data/QuestCfg.h"
#include "data/TransPointCfg.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "login/LoginScene.h"
#include "state/ChatCenter.h"
#include "state/ChatInfo.h"
#include "state/ClientFlagCenter.h"
#include "state/ClientQuestCenter.h"
#include "state/UserData.h"
#include "ui/CCtrlFrame.h"
#include "ui/CSpecialText.h"
#include "ui/SpecialTextCenter.h"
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
#include "windows/hud/MainMenu.h"
#include "windows/hud/MiniMapMenu.h"
#include "windows/hud/MissionMenu.h"
#include "windows/social/FRequestMenu.h"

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
bool mapReady(const std::string& named) {
    MapControl* map = g_pMapCenter;
    if (!map || !InputScript::NamesMap(named, map->mapId, map->mapIndex) || !map->myObj || WorldProbe::Loading())
        return false;
    if (xnGetTickCount() - map->enterTick <= MapLayer::kEnterQuietMs) return false;
    for (int i = 0; i < map->actCtrl->linkedRecords->nCount; ++i) {
        const MapSprObj* rec = static_cast<const MapSprObj*>(map->actCtrl->linkedRecords->pItems[i]);
        if (rec->obj == map->myObj) return rec->bodySkin != nullptr;
    }
    return false;
}

// An open form takes a touch at an interface point: a locked or clickable form anywhere on
// it, any other only on a shown button or its scrolling frame (touches elsewhere reach the
// world behind it, as a banner's or a tip line's do).
bool takesTouch(const DForm* f, float ix, float iy) {
    auto inside = [&](int x, int y, int w, int h) {
        return ix >= float(x) && ix < float(x + w) && iy >= float(y) && iy < float(y + h);
    };
    if (!f->bOpened || !inside(f->nPosX, f->nPosY, f->nWidth, f->nHeight)) return false;
    if (f->bLock || f->bClicked) return true;
    if (f->pFrame && inside(f->nPosX + f->pFrame->nX, f->nPosY + f->pFrame->nY, f->pFrame->nW, f->pFrame->nH)) return true;
    for (int i = 0; i < f->pListComp->nCount; ++i) {
        const DComponent* c = static_cast<const DComponent*>(f->pListComp->pItems[i]);
        if (c->byType == COMPONENT_BUTTON && c->bVisible && !c->bNoTouch && inside(f->nPosX + c->nX, f->nPosY + c->nY, c->nW, c->nH))
            return true;
    }
    return false;
}

// A design-screen point lies under an open form, where a person would touch the panel
// rather than the world behind it.
bool underForm(float x, float y) {
    if (!pMainInterface) return false;
    const float ix = x * float(g_nDFScreenWidth * g_nDFScreenPix) / InputScript::kDesignWidth;
    const float iy = y * float(g_nDFScreenHeight * g_nDFScreenPix) / InputScript::kDesignHeight;
    for (int i = 0; i < pMainInterface->pListForm->nCount; ++i)
        if (takesTouch(static_cast<const DForm*>(pMainInterface->pListForm->pItems[i]), ix, iy)) return true;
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

// A point of a record's body on the design screen that a touch would pick it at: the client
// picks the front-most figure hit (the largest map y), so the point lies on no other figure
// standing as far forward or further; false while there is none on the screen.
bool clearBodyPoint(const MapSprObj* rec, float& x, float& y) {
    const MapControl* map = g_pMapCenter;
    if (!rec->bodySkin || rec->bodySkin->rects.empty()) return false;
    auto covered = [&](int mx, int my) {
        for (int i = 0; i < map->actCtrl->linkedRecords->nCount; ++i) {
            const MapSprObj* o = static_cast<const MapSprObj*>(map->actCtrl->linkedRecords->pItems[i]);
            if (o == rec || !o->bodySkin || o->obj == map->myObj || o->y < rec->y) continue;
            if (o->hp == 0 && o->kind != MAPOBJ_PLAYER) continue;
            if (o->bodySkin->HitTest(mx - o->x, o->y - my)) return true;
        }
        return false;
    };
    const SkinRect& r = rec->bodySkin->rects.front();
    const int cx = (r.nLeft + r.nRight) / 2, cy = (r.nTop + r.nBottom) / 2;
    // The middle first, then outwards over the body in steps of a few map pixels.
    constexpr int kStep = 4;
    const int reach = std::max(std::max(r.nRight - cx, cx - r.nLeft), std::max(r.nBottom - cy, cy - r.nTop));
    for (int d = 0; d <= reach; d += kStep)
        for (int dy = -d; dy <= d; dy += kStep)
            for (int dx = -d; dx <= d; dx += kStep) {
                if (std::max(std::abs(dx), std::abs(dy)) != d) continue;
                const int bx = cx + dx, by = cy + dy;
                if (!rec->bodySkin->HitTest(bx, by)) continue;
                const int mx = rec->x + bx, my = rec->y - by;
                if (!covered(mx, my) && screenPoint(mx, my, 40, x, y)) return true;
            }
    return false;
}

// "npc 3", "monster 1042", "player 7": a record's kind and its object's id.
std::string recordName(const MapSprObj* rec) {
    const char* kind = "object";
    switch (rec->kind) {
    case MAPOBJ_PLAYER: kind = "player"; break;
    case MAPOBJ_PET: kind = "pet"; break;
    case MAPOBJ_MONSTER: kind = "monster"; break;
    case MAPOBJ_NPC: kind = "npc"; break;
    default: break;
    }
    return std::string(kind) + " " + (rec->obj ? std::to_string(rec->obj->id) : std::string("(gone)"));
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

// The view record of a monster of the map, living or lying dead, null when it is gone.
const MapSprObj* monsterRecord(uint32_t id) {
    const MapControl* map = g_pMapCenter;
    if (!map || !id) return nullptr;
    for (int i = 0; i < map->actCtrl->linkedRecords->nCount; ++i) {
        const MapSprObj* rec = static_cast<const MapSprObj*>(map->actCtrl->linkedRecords->pItems[i]);
        if (rec->obj && rec->kind == MAPOBJ_MONSTER && rec->obj->id == id) return rec;
    }
    return nullptr;
}

// The view record of a living monster of the map, null when it is dead or gone.
const MapSprObj* liveMonster(uint32_t id) {
    const MapSprObj* rec = monsterRecord(id);
    return rec && rec->hp > 0 ? rec : nullptr;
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

// The view of a component: the node under the form's layer tagged with it.
const engine::Node* viewOf(const engine::Node* node, const DComponent* comp) {
    for (const engine::Node* child : node->getChildren()) {
        if (child->getTag() == reinterpret_cast<intptr_t>(comp)) return child;
        if (const engine::Node* found = viewOf(child, comp)) return found;
    }
    return nullptr;
}

// The component a "FORM.COMP", "FORM.COMP#N" or "FORM.COMP#PART=TEXT" target names on its
// form while the form is open and at rest; null otherwise.
DComponent* targetComponent(const std::string& target, DForm** formOut = nullptr) {
    const size_t dot = target.find('.');
    const size_t hash = target.find('#');
    const std::string formName = target.substr(0, dot);
    const std::string name = target.substr(dot + 1, hash == std::string::npos ? std::string::npos : hash - dot - 1);
    if (!formOpen(formName)) return nullptr;
    DForm* form = findForm(formName);
    if (formOut) *formOut = form;
    if (hash == std::string::npos) return form->GetComponent(name.c_str());
    if (!form->pFrame) return nullptr;
    std::string part, text;
    if (InputScript::PartByText(target, part, text)) {
        for (int i = 0; i < form->pFrame->GetFPCnt(); i++) {
            const DComponent* shows = form->pFrame->GetFPComp(i, part.c_str());
            if (shows && shows->szCaption && std::strstr(shows->szCaption, text.c_str()))
                return form->pFrame->GetFPComp(i, name.c_str());
        }
        return nullptr;
    }
    if (target.compare(hash + 1, std::string::npos, InputScript::kLastPart) == 0)
        return form->pFrame->GetFPComp(form->pFrame->GetFPCnt() - 1, name.c_str());
    return form->pFrame->GetFPComp(std::atoi(target.c_str() + hash + 1), name.c_str());
}

// A point of the engine's world on the design screen, when it lies on the screen.
bool designPoint(const engine::Vec2& world, float& x, float& y) {
    const engine::Director* director = engine::Director::getInstance();
    const engine::Vec2 ui = director->convertToUI(world);
    const engine::Size frame = director->getFrameSize();
    if (frame.width <= 0 || frame.height <= 0) return false;
    x = ui.x * InputScript::kDesignWidth / frame.width;
    y = ui.y * InputScript::kDesignHeight / frame.height;
    return x >= 0 && x <= InputScript::kDesignWidth && y >= 0 && y <= InputScript::kDesignHeight;
}

// The middle of a visible component of an open form at rest, on the design screen:
// "FORM.COMP", or "FORM.COMP#N" for the component of part N of the form's frame, found where
// its view is drawn (a frame's parts scroll).
bool componentPoint(const std::string& target, float& x, float& y) {
    const size_t hash = target.find('#');
    DForm* form = nullptr;
    const DComponent* comp = targetComponent(target, &form);
    if (!comp || !comp->bVisible || g_nDFScreenWidth <= 0 || g_nDFScreenHeight <= 0 || g_nDFScreenPix <= 0)
        return false;
    // A button takes touches where its view was last placed: one just shown (a notice icon
    // of a request that has just come) waits for the frame that shows its view.
    if (comp->byType == COMPONENT_BUTTON && hash == std::string::npos && form->pLayer) {
        const engine::Node* shown = viewOf(form->pLayer, comp);
        if (!shown || !shown->isVisible()) return false;
    }
    // While a text field has the keyboard the scene stands raised above it: the component is
    // that much higher on the screen (its view is drawn under the raised scene). While the
    // scene moves there is no place to touch.
    const engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene || scene->getNumberOfRunningActions() != 0) return false;
    // A frame's parts scroll: they are found where their view is drawn. Other components are
    // where the form places them (a hidden field's view waits off the screen).
    const engine::Node* view = hash != std::string::npos && form->pLayer ? viewOf(form->pLayer, comp) : nullptr;
    if (view && view->getParent()) {
        if (!view->isVisible()) return false;
        // A scrolling list has no place to touch, and a part outside the list's window is
        // hidden by it: a touch there reaches what lies under the list.
        const FrameLayer* list = form->pFrame ? static_cast<const FrameLayer*>(form->pFrame->pLayer) : nullptr;
        if (list && (list->getNumberOfRunningActions() != 0 || list->bDragging)) return false;
        const engine::Rect box = view->getBoundingBox();
        const engine::Vec2 world = view->getParent()->convertToWorldSpace(engine::Vec2(box.getMidX(), box.getMidY()));
        if (list && !list->rcReal.containsPoint(world)) return false;
        return designPoint(world, x, y);
    } else if (hash == std::string::npos) {
        const float ix = float(form->nPosX + comp->nX) + float(comp->nW) / 2;
        const float iy = float(form->nPosY + comp->nY) + float(comp->nH) / 2;
        x = ix * InputScript::kDesignWidth / float(g_nDFScreenWidth * g_nDFScreenPix) +
            scene->getPositionX() * InputScript::kDesignWidth / float(g_nDFScreenWidth);
        y = iy * InputScript::kDesignHeight / float(g_nDFScreenHeight * g_nDFScreenPix) -
            scene->getPositionY() * InputScript::kDesignHeight / float(g_nDFScreenHeight);
    } else {
        return false;  // a part without its view is not on the screen
    }
    return x >= 0 && x <= InputScript::kDesignWidth && y >= 0 && y <= InputScript::kDesignHeight;
}

// The middle of touchable run N ("FORM.COMP@N", or "@last") of the rich text a component of
// an open form shows, on the design screen: the runs with a touch callback (names, links)
// in the order the text laid them out, found where their labels are drawn. The text must
// rest and show the run inside its window.
bool textRunPoint(const std::string& target, float& x, float& y) {
    const size_t at = target.find('@');
    DForm* form = nullptr;
    const DComponent* comp = targetComponent(target.substr(0, at), &form);
    if (!comp || !comp->bVisible || !form->pLayer) return false;
    const CSpecialText* text = dynamic_cast<const CSpecialText*>(viewOf(form->pLayer, comp));
    if (!text || !text->isVisible() || text->bDragging || text->getNumberOfRunningActions() != 0) return false;
    // A run cut over two lines has a label on each; its first one is touched.
    std::vector<const engine::Node*> runs;
    std::vector<const STextObj*> seen;
    for (const engine::Node* child : text->getChildren()) {
        const intptr_t tag = child->getTag();
        const STextObj* run = tag == engine::Node::kNoTag ? nullptr : reinterpret_cast<const STextObj*>(tag);
        if (!run || !const_cast<CSpecialText*>(text)->HasRun(run) || !run->pfnClick || !child->isVisible()) continue;
        if (std::find(seen.begin(), seen.end(), run) != seen.end()) continue;
        seen.push_back(run);
        runs.push_back(child);
    }
    const std::string which = target.substr(at + 1);
    const size_t n = which == InputScript::kLastPart ? runs.size() - 1 : size_t(std::atoi(which.c_str()));
    if (runs.empty() || n >= runs.size()) return false;
    const engine::Rect box = runs[n]->getBoundingBox();
    const engine::Vec2 world = text->convertToWorldSpace(engine::Vec2(box.getMidX(), box.getMidY()));
    if (!text->rcReal.containsPoint(world)) return false;
    return designPoint(world, x, y);
}

// Where a map point shows on the open big map ("bigmap" at rest, showing the current map).
bool bigMapPoint(int mx, int my, float& x, float& y) {
    MiniMapMenu* mini = pMainMenu ? pMainMenu->pMiniMapMenu : nullptr;
    if (!mini || !mini->pShow || !mini->pFormBig || !formOpen("bigmap") || !g_pMapCenter ||
        mini->nShowMap != g_pMapCenter->mapIndex)
        return false;
    // The big map draws at one eighth of map pixels from the picture's corner; interface
    // pixels are design points.
    const float ix = float(mini->pFormBig->nPosX + mini->pShow->nX) + float(mx) / MiniMapMenu::kBigScale;
    const float iy = float(mini->pFormBig->nPosY + mini->pShow->nY) + float(my) / MiniMapMenu::kBigScale;
    x = ix * InputScript::kDesignWidth / float(g_nDFScreenWidth * g_nDFScreenPix);
    y = iy * InputScript::kDesignHeight / float(g_nDFScreenHeight * g_nDFScreenPix);
    const float left = float(mini->pFormBig->nPosX + mini->nWinX), top = float(mini->pFormBig->nPosY + mini->nWinY);
    return ix >= left && ix < left + float(mini->nWinW) && iy >= top && iy < top + float(mini->nWinH);
}

// The own figure's life in percent of its maximum, -1 without a figure.
int lifePercent() {
    const MapControl* map = g_pMapCenter;
    if (!map || !map->myObj || map->myObj->maxHp <= 0) return -1;
    return int(int64_t(map->myObj->hp) * 100 / map->myObj->maxHp);
}

// The tracker's row holds a current quest with all its goals met, and the tracker has
// redrawn since: a touch on the row then offers the hand-in.
bool trackedDone(int row) {
    MissionMenu* menu = pMainMenu ? pMainMenu->pMissionMenu : nullptr;
    const ClientQuestCenter* quests = pChar ? pChar->questCenter : nullptr;
    if (!menu || !menu->pTrackFrame || !quests || quests->byChanged || row < 0 || row >= menu->pTrackFrame->GetFPCnt())
        return false;
    const DComponent* name = menu->pTrackFrame->GetFPComp(row, "name1");
    if (!name || !name->szCaption) return false;
    for (int i = 0; i < quests->pListCur->nCount; ++i) {
        const ClientQuest* cur = static_cast<const ClientQuest*>(quests->pListCur->pItems[i]);
        if (cur->pQuest && cur->pQuest->name == name->szCaption) return cur->byAllMet != 0;
    }
    return false;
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
    // What a touch there would pick, and what is picked already: a tap on the picked object
    // acts on it, on another one only picks that.
    const MapSprObj* under = map->actCtrl->CheckSelObj(mx, my);
    return "map (" + std::to_string(mx) + ", " + std::to_string(my) + "), the figure at (" +
           std::to_string(map->myObj->x) + ", " + std::to_string(map->myObj->y) + ")" +
           (under ? ", on " + recordName(under) : "") + (map->selected ? ", " + recordName(map->selected) + " picked" : "") +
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
    if (what == "map") return mapReady(wait.waitArg);
    if (what == "guide") return guideShown();
    if (what == "unguided") return !guideShown();
    if (what == "free") return !guideShown() && !(pMainInterface && pMainInterface->pModalForm);
    if (what == "chat") return chatHeard(wait.waitArg);
    if (what == "team") return pChar && pChar->team.GetTeamedCount() == std::atoi(wait.waitArg.c_str());
    if (what == "mail") return pChar && pChar->IsNewMail();
    if (what == "gold") return pChar && uint64_t(pChar->money) >= std::strtoull(wait.waitArg.c_str(), nullptr, 10);
    if (what == "requests")
        return pMainMenu && pMainMenu->pFRequestMenu &&
               pMainMenu->pFRequestMenu->GetCount() == std::atoi(wait.waitArg.c_str());
    if (what == "flag") {
        const size_t colon = wait.waitArg.find(':');
        if (!pChar || !pChar->flagCenter || colon == std::string::npos) return false;
        const unsigned long id = std::strtoul(wait.waitArg.c_str(), nullptr, 10);
        return pChar->flagCenter->GetFlag(static_cast<unsigned short>(id)) ==
               std::atol(wait.waitArg.c_str() + colon + 1);
    }
    if (what == "done") return trackedDone(std::atoi(wait.waitArg.c_str()));
    if (what == "login") return dynamic_cast<LoginScene*>(engine::Director::getInstance()->getRunningScene()) != nullptr;
    if (what == "shows") {
        const size_t equals = wait.waitArg.find('=');
        const DComponent* c = targetComponent(wait.waitArg.substr(0, equals));
        return c && c->bVisible && c->szCaption && std::strstr(c->szCaption, wait.waitArg.c_str() + equals + 1);
    }
    if (what == "filled") {
        DComponent* cell = targetComponent(wait.waitArg);
        return cell && cell->GetTag() != nullptr;
    }
    if (what == "mails") return pChar && pChar->mails.size() == std::strtoul(wait.waitArg.c_str(), nullptr, 10);
    if (what == "friends" || what == "online") {
        if (!pChar) return false;
        const bool online = what == "online";
        const long want = std::atol(wait.waitArg.c_str());
        return std::count_if(pChar->friends.begin(), pChar->friends.end(), [online](const auto& f) {
                   return f.second.byRelation == 0 && (!online || pChar->CheckFriendOnline(f.second.dwUin));
               }) == want;
    }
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
    if (what == "left") return Loading() || !map || !InputScript::NamesMap(wait.waitArg, map->mapId, map->mapIndex);
    if (what == "hp-below" || what == "hp-above") {
        const int life = lifePercent(), p = std::atoi(wait.waitArg.c_str());
        return life >= 0 && (what == "hp-below" ? life < p : life > p);
    }
    if (what == "aimed") {
        const MapSprObj* sel = map ? map->selected : nullptr;
        if (!sel || !sel->obj || sel->kind != MAPOBJ_MONSTER || sel->hp <= 0) return false;
        m_monster = sel->obj->id;
        return true;
    }
    if (what == "selected") {
        const MapSprObj* rec = liveMonster(m_monster);
        return rec && map && map->selected == rec;
    }
    if (what == "number") {
        // A hit number shows once its blow has landed, while the monster's life has dropped
        // at once: the number of the blow that killed it comes over a dead monster, and counts.
        const MapSprObj* rec = monsterRecord(m_monster);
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
    if (InputScript::IsTextRunTarget(target)) return textRunPoint(target, x, y);
    if (InputScript::IsComponentTarget(target)) return componentPoint(target, x, y);
    MapControl* map = g_pMapCenter;
    if (!map || !map->myObj || Loading()) return false;
    if (target == "gate") return gatePoint(x, y);
    if (target == "player") {
        const MapSprObj* rec = playerNamed(m_player);
        return rec && clearBodyPoint(rec, x, y);
    }
    if (target.compare(0, 4, "npc ") == 0) {
        const uint32_t id = uint32_t(std::strtoul(target.c_str() + 4, nullptr, 10));
        for (int i = 0; i < map->actCtrl->linkedRecords->nCount; ++i) {
            const MapSprObj* rec = static_cast<const MapSprObj*>(map->actCtrl->linkedRecords->pItems[i]);
            if (rec->obj && rec->kind == MAPOBJ_NPC && rec->obj->id == id) return clearBodyPoint(rec, x, y);
        }
        return false;
    }
    if (target.compare(0, 7, "bigmap ") == 0) {
        int mx = 0, my = 0;
        return std::sscanf(target.c_str() + 7, "%d %d", &mx, &my) == 2 && bigMapPoint(mx, my, x, y);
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
