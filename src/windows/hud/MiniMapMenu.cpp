#include "windows/hud/MiniMapMenu.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "core/DisplayGlobals.h"
#include "core/Geometry.h"
#include "core/xnList.h"
#include "core/xnTime.h"
#include "data/MapViewConfig.h"
#include "data/TransPointCfg.h"
#include "state/UserData.h"
#include "ui/CCtrlFrame.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/DInterface.h"
#include "ui/FormLookup.h"
#include "ui/ListBuilder.h"
#include "windows/hud/MainMenu.h"
#include "world/MapAIObj.h"
#include "world/MapCommand.h"
#include "world/MapControl.h"
#include "world/MapFindPath.h"
#include "world/MapObjManager.h"

namespace {

const char kWorldTitle[] = "\xca\xc0\xbd\xe7\xb5\xd8\xcd\xbc";  // 世界地图: "ä¸çå°å¾"
// "ææ¹ä¸»åï¼æ æ³èªå¨å¯»è·¯ï¼"
const char kEnemyCapital[] = "\xb5\xd0\xb7\xbd\xd6\xf7\xb3\xc7\xa3\xac\xce\xde\xb7\xa8\xd7\xd4\xb6\xaf\xd1\xb0\xc2\xb7\xa3\xa1";  // 敌方主城，无法自动寻路！
const char kCountdown[] = "%d\xc3\xeb\xba\xf3\xb7\xfe\xce\xf1\xc6\xf7\xb9\xd8\xb1\xd5\xce\xac\xbb\xa4\xa1\xa3";  // %d秒后服务器关闭维护。: "%dç§åæå¡å¨å³é­ç»´æ¤ã"
constexpr int kListX = 588, kListY = 154, kListW = 350, kListH = 350, kListSpace = 10, kListStep = 50, kListRows = 8;
constexpr int kDesignW = 960, kDesignH = 640;
constexpr int kCapitalOne = 101, kCapitalTwo = 201;
constexpr int kWorldMaps = 49;
constexpr int kCountdownFont = 14;

MiniMapMenu* Menu(void* param) { return static_cast<MiniMapMenu*>(param); }
MiniMapMenu* TheMenu() { return pMainMenu ? pMainMenu->pMiniMapMenu : nullptr; }
MapAIObj* OwnObj() { return g_pMapCenter ? g_pMapCenter->myObj : nullptr; }
int CurrentMapIndex() { return g_pMapCenter ? g_pMapCenter->mapIndex : -1; }
bool Clicked(InterfaceEvent* ev) { return ev && ev->byEvent == INTERFACE_EVENT_CLICK; }

void ClickMiniMap(InterfaceEvent* ev, void* param) {
    if (Clicked(ev) && param) Menu(param)->OpenBigMap();
}
void BigMapTouchEvent(InterfaceEvent* ev, void* param) {
    if (ev && param) Menu(param)->TouchBigMap(ev);
}
void MMapLeadEvent(int row, char*, void* param) {
    if (param) Menu(param)->ClickListRow(row);
}
void MoveFrmDown(InterfaceEvent* ev, void* param) {
    if (!Clicked(ev) || !param) return;
    if (CCtrlFrame* list = Menu(param)->pList) list->nMoveY += list->nPageSize;
}
void OpenWorldMapEvent(InterfaceEvent* ev, void* param) {
    if (!Clicked(ev) || !param) return;
    MiniMapMenu* m = Menu(param);
    if (m->pFormBig) m->pFormBig->Close();
    if (m->pFormWorld) m->pFormWorld->Open(1);
}
void BackCurMapEvent(InterfaceEvent* ev, void* param) {
    if (Clicked(ev) && param) Menu(param)->ChgMap(CurrentMapIndex());
}
void ClickMapEvent(InterfaceEvent* ev, void* param) {
    if (MiniMapMenu* m = TheMenu()) m->ClickWorldMap(ev, int(reinterpret_cast<intptr_t>(param)));
}
void CloseWorldEvent(InterfaceEvent* ev, void* param) {
    if (!Clicked(ev) || !param) return;
    MiniMapMenu* m = Menu(param);
    if (m->pFormWorld) m->pFormWorld->Close();
    m->OpenBigMap();
}

void Bind(DForm* form, const char* name, InterfaceEventFn fn, void* param) {
    if (DComponent* c = FormLookup::Comp(form, name)) c->SetEvent(fn, param);
}

}  // namespace

MiniMapMenu::MiniMapMenu()
    : pForm(FormLookup::Form("map")), pRadar(FormLookup::Comp(pForm, "radar")), pCoord(FormLookup::Comp(pForm, "zb")),
      pRgnName(FormLookup::Comp(pForm, "RgnName")), pArrow(FormLookup::Comp(pForm, "me")), pFormBig(FormLookup::Form("bigmap")),
      pShow(FormLookup::Comp(pFormBig, "show")), pBigMe(FormLookup::Comp(pFormBig, "me")),
      pFormWorld(FormLookup::Form("worldmap")), nWinX(0), nWinY(0), nWinW(0), nWinH(0), nPicLeft(0), nPicTop(0),
      nHeading(0), pListRadar(xnList::Create()), nSelRow(-1), byDirty(0), dwHoldUntil(0), byRecenter(0), nLineCnt(0),
      nShowMap(-1), nMapWidth(0), nMapHeight(0), pCountdown{}, pList(nullptr), dwRadarTick(0), nPressX(0), nPressY(0),
      nLastX(0), nLastY(0), dwPressTick(0) {
    if (pCoord) pCoord->nFontSize = 18;
    if (pShow) {
        pShow->byType = COMPONENT_MAPGUIDE;
        pShow->SetAlignmentX(0);
        pShow->SetAlignmentY(0);
        nWinX = pShow->nX;
        nWinY = pShow->nY;
        nWinW = pShow->nW;
        nWinH = pShow->nH;
        pShow->SetEvent(BigMapTouchEvent, this);
    }
    for (int i = 0; i < kCountdownLines; i++) {
        char name[8];
        std::snprintf(name, sizeof name, "d%d", i + 1);
        pCountdown[i] = FormLookup::Comp(pForm, name);
        // A line must fit the radar's width.
        if (pCountdown[i]) pCountdown[i]->nFontSize = kCountdownFont;
    }
    static const char* const kRow[] = {"fujin", "tb"};
    if (pFormBig && (pList = gfun_AttachList(pFormBig, kListX, kListY, kListW, kListH, "mb", kRow, 2))) {
        pList->nSpace = kListSpace;
        pList->nPageSize = kListStep;
        pList->SetFPCnt(kListRows, false, false);
        pList->SetEventEx(MMapLeadEvent, this);
    }
    if (DComponent* name = FormLookup::Comp(pFormBig, "name")) name->nFontSize = 26;
    if (DComponent* name = FormLookup::Comp(pFormWorld, "name")) {
        name->nFontSize = 26;
        name->SetCaption(kWorldTitle, 1);
    }
    Bind(pForm, "radar", ClickMiniMap, this);
    Bind(pFormBig, "down1", MoveFrmDown, this);
    Bind(pFormBig, "shijie", OpenWorldMapEvent, this);
    Bind(pFormBig, "fanhui", BackCurMapEvent, this);
    Bind(pFormWorld, "close", CloseWorldEvent, this);
    if (pFormWorld) {
        // Only the maps the form lays out have buttons; the others are not looked for.
        for (int m = 1; m <= kWorldMaps + 2; m++) {
            const int map = m <= kWorldMaps ? m : (m == kWorldMaps + 1 ? kCapitalOne : kCapitalTwo);
            char name[8];
            std::snprintf(name, sizeof name, "%d", map);
            if (DComponent* c = pFormWorld->GetComponent(name)) c->SetEvent(ClickMapEvent, reinterpret_cast<void*>(intptr_t(map)));
        }
    }
}

MiniMapMenu::~MiniMapMenu() {
    for (int i = 0; i < pListRadar->nCount; i++) delete static_cast<RadarDot*>(pListRadar->pItems[i]);
    pListRadar->Free();
}

void MiniMapMenu::Update() {
    _updateRidar();
    _updatePathLine();
    if (byDirty && pFormBig && pFormBig->bOpened) {
        for (int i = 0; pList && i < pList->GetFPCnt(); i++) {
            DComponent* tb = pList->GetFPComp(i, "tb");
            const _BaseGuidePt* rec = static_cast<const _BaseGuidePt*>(pList->GetFPTag(i));
            if (!tb) continue;
            char pic[32] = "";
            if (rec && rec->byMark >= 1 && rec->byMark <= 4) std::snprintf(pic, sizeof pic, "TB_MAP%d.png", int(rec->byMark));
            tb->SetViewSpr(pic);
        }
        byDirty = 0;
    }
    for (DComponent* line : pCountdown)
        if (line) line->SetCaption("", 0);
    if (pChar && pChar->shutdownTick) {
        const int s = int(pChar->shutdownTick - xnGetTickCount()) / 1000;
        if (s > 0) {
            for (int i = 0; i < kCountdownLines; i++) {
                if (!pCountdown[i]) continue;
                pCountdown[i]->SetCaptionEx(kCountdown, 0, s + 2 - i);
                pCountdown[i]->SetSprColor(255, 0, 0);
            }
        } else {
            pChar->shutdownTick = 0;
        }
    }
}

int MiniMapMenu::_radarTag() {
    // The smallest tag no dot holds: tags stay small and are given again once free.
    for (int tag = 1;; tag++) {
        bool used = false;
        for (int i = 0; i < pListRadar->nCount && !used; i++) used = static_cast<RadarDot*>(pListRadar->pItems[i])->tag == tag;
        if (!used) return tag;
    }
}

void MiniMapMenu::_updateRidar() {
    const uint32_t now = xnGetTickCount();
    if (dwRadarTick && now - dwRadarTick < kRadarMs) return;
    MapAIObj* own = OwnObj();
    if (!own) return;
    dwRadarTick = now ? now : 1;
    if (pCoord) pCoord->SetCaptionEx("(%d , %d)", 1, own->x / 64, own->y / 64);

    for (int i = 0; i < pListRadar->nCount; i++) static_cast<RadarDot*>(pListRadar->pItems[i])->seen = 0;
    const int halfW = pRadar ? pRadar->nW / 2 : 0, halfH = pRadar ? pRadar->nH / 2 : 0;
    struct Source {
        MapObjManager* manager;
        const char* pic;
    } sources[] = {{g_pMapCenter->monsters, "MB_MON.png"}, {g_pMapCenter->npcs, "MB_NPC.png"}, {g_pMapCenter->players, "MB_WJ.png"}};
    for (const Source& src : sources) {
        xnList* objs = src.manager ? src.manager->objList : nullptr;
        for (int i = 0; objs && i < objs->nCount; i++) {
            MapAIObj* o = static_cast<MapAIObj*>(objs->pItems[i]);
            if (!o || o == own) continue;
            if (CalcDistance2(own->x, own->y, o->x, o->y) > kRadarReach2) continue;
            RadarDot* dot = nullptr;
            for (int k = 0; k < pListRadar->nCount && !dot; k++) {
                RadarDot* d = static_cast<RadarDot*>(pListRadar->pItems[k]);
                if (d->kind == o->kind && d->id == o->id) dot = d;
            }
            if (!dot) {
                dot = new RadarDot{o->kind, o->id, _radarTag(), 0};
                pListRadar->Add(dot);
            }
            dot->seen = 1;
            if (pRadar)
                pRadar->SetAddSprByTag(src.pic, (o->x - own->x) / kRadarScale + halfW, (own->y - o->y) / kRadarScale + halfH,
                                       dot->tag, 100, 0, 10);
        }
    }
    for (int i = pListRadar->nCount - 1; i >= 0; i--) {
        RadarDot* d = static_cast<RadarDot*>(pListRadar->pItems[i]);
        if (d->seen) continue;
        if (pRadar) pRadar->SetAddSprByTag("", 0, 0, d->tag, 100, 0, 10);
        pListRadar->Delete(i);
        delete d;
    }

    if (own->x != own->targetX && own->y != own->targetY) {
        nHeading = CalcDirection(own->x, own->y, own->targetX, own->targetY, 100);
        if (pArrow) pArrow->SetSprRotation(nHeading);
    }
    if (!pFormBig || !pFormBig->bOpened) return;
    if (pBigMe) pBigMe->SetSprRotation(nHeading);
    _placeMarker(0);
    if (pShow) {
        MapCommand* cmd = g_pMapCommand;
        if (cmd && cmd->IsMoving() && (cmd->goalMap == -1 || cmd->goalMap == g_pMapCenter->mapId)) {
            char pic[32];
            std::snprintf(pic, sizeof pic, "MB_DITU%d.png", int(now / 100 % 5 + 1));
            pShow->SetAddSprByTag(pic, cmd->goalX / kBigScale - 32, (nMapHeight - cmd->goalY) / kBigScale - 8, kWalkFlagTag,
                                  100, 0, 10);
        } else {
            pShow->SetAddSprByTag("", 0, 0, kWalkFlagTag, 100, 0, 10);
        }
    }
    if (int32_t(now - dwHoldUntil) > 0 && (own->actState == 1 || byRecenter)) {
        byRecenter = 0;
        MoveMap(nWinX + nWinW / 2 - own->x / kBigScale, nWinY + nWinH / 2 - own->y / kBigScale, true);
    }
}

void MiniMapMenu::_placeMarker(int ms) {
    MapAIObj* own = OwnObj();
    if (!own || !pShow || !pBigMe) return;
    const int mx = std::clamp(pShow->nX + own->x / kBigScale, nWinX, nWinX + nWinW);
    const int my = std::clamp(pShow->nY + own->y / kBigScale, nWinY, nWinY + nWinH);
    pBigMe->SetPos(mx - 7, my - 8, ms);
}

void MiniMapMenu::_updatePathLine() {
    if (!pFormBig || !pFormBig->bOpened || !pShow || !g_pMapCenter || nShowMap != g_pMapCenter->mapIndex) return;
    MapAIObj* own = OwnObj();
    if (own && own->actState == 1 && g_pMapCommand) {
        xnList* points = g_pMapCommand->waypoints;
        int sx = own->x / kBigScale, sy = (nMapHeight - own->y) / kBigScale;
        for (int j = 0; j < points->nCount; j++) {
            const MapPathPoint* p = static_cast<const MapPathPoint*>(points->pItems[j]);
            const int ex = p->x / kBigScale, ey = (nMapHeight - p->y) / kBigScale;
            const int length = CalcDistance(sx, sy, ex, ey);
            const int d = CalcDirection(-sx, sy, -ex, ey, 100);
            pShow->SetAddSprByTag("MB_LINE.png", sx, sy, j, length * 100 / 3, (d + 90) % 360, 10);
            sx = ex;
            sy = ey;
        }
        nLineCnt = std::max(nLineCnt, points->nCount);
        for (int j = points->nCount; j < nLineCnt; j++) pShow->SetAddSprByTag("", 0, 0, j, 100, 0, 10);
        return;
    }
    for (int j = 0; j < nLineCnt; j++) pShow->SetAddSprByTag("", 0, 0, j, 100, 0, 10);
}

void MiniMapMenu::MoveMap(int x, int y, bool animate) {
    if (!pShow || nMapWidth <= 0 || nMapHeight <= 0) return;
    const int pw = nMapWidth / kBigScale, ph = nMapHeight / kBigScale;
    if (pw < nWinW) {
        x = nWinX + (nWinW - pw) / 2;
        nPicLeft = x;
    } else {
        x = std::clamp(x, nWinX + nWinW - pw, nWinX);
        nPicLeft = nWinX;
    }
    if (ph < nWinH) {
        y = nWinY + (nWinH - ph) / 2;
        nPicTop = y;
    } else {
        y = std::clamp(y, nWinY + nWinH - ph, nWinY);
        nPicTop = nWinY;
    }
    if (pShow->SetPos(x, y, 0) && OwnObj()) _placeMarker(animate ? 1 : 0);
}

void MiniMapMenu::TouchBigMap(InterfaceEvent* ev) {
    const uint32_t now = xnGetTickCount();
    switch (ev->byEvent) {
    case INTERFACE_EVENT_DOWN:
        nPressX = nLastX = ev->nX;
        nPressY = nLastY = ev->nY;
        dwPressTick = now;
        dwHoldUntil = now + kHoldAfterDragMs;
        break;
    case INTERFACE_EVENT_MOVE:
        if (pShow) MoveMap(pShow->nX + (ev->nX - nLastX), pShow->nY + (ev->nY - nLastY), false);
        nLastX = ev->nX;
        nLastY = ev->nY;
        dwHoldUntil = now + kHoldAfterDragMs;
        break;
    case INTERFACE_EVENT_UP:
        if (now - dwPressTick <= kTapMs && std::abs(nLastX - nPressX) + std::abs(nLastY - nPressY) <= kTapMove && pShow) {
            const int mx = (nLastX + nPicLeft - pShow->nX) * kBigScale;
            const int my = (nLastY + nPicTop - pShow->nY) * kBigScale;
            if (g_pMapCommand) {
                if (nShowMap == CurrentMapIndex())
                    g_pMapCommand->CmdPoint(mx, my, true, false);
                else
                    g_pMapCommand->CmdMapPoint(nShowMap, mx, my, nullptr);
            }
        }
        dwHoldUntil = now + kHoldAfterUpMs;
        break;
    default:
        break;
    }
}

void MiniMapMenu::ClickListRow(int row) {
    if (!pList) return;
    _BaseGuidePt* rec = static_cast<_BaseGuidePt*>(pList->GetFPTag(row));
    if (!rec) return;
    if (g_pMapCommand) g_pMapCommand->CmdPathObj(rec);
    if (DComponent* old = nSelRow >= 0 ? pList->GetFPComp(nSelRow, "mb") : nullptr) old->SetVisible(false);
    if (DComponent* now = pList->GetFPComp(row, "mb")) now->SetVisible(true);
    nSelRow = row;
}

void MiniMapMenu::_markCovering() {
    if (pMainInterface && pFormBig && (nowScreenWidth < kDesignW || nowScreenHeight < kDesignH))
        pMainInterface->pCoverForm = pFormBig;
}

void MiniMapMenu::OpenBigMap() {
    if (!pFormBig) return;
    const int current = CurrentMapIndex();
    if (nShowMap != current) ChgMap(current);
    pFormBig->Open(1);
    byDirty = 1;
    MoveMap(nWinX, nWinY, false);
    dwHoldUntil = xnGetTickCount() + kHoldAfterOpenMs;
    byRecenter = 1;
    _markCovering();
}

void MiniMapMenu::ClickWorldMap(InterfaceEvent* ev, int map) {
    if (!ev) return;
    if (ev->byEvent == INTERFACE_EVENT_DOWN || ev->byEvent == INTERFACE_EVENT_UP) {
        char name[16];
        std::snprintf(name, sizeof name, "%sa", ev->pComponent ? ev->pComponent->szName : "");
        const int tint = ev->byEvent == INTERFACE_EVENT_DOWN ? 128 : 255;
        if (DComponent* label = pFormWorld ? pFormWorld->GetComponent(name) : nullptr) label->SetSprColor(tint, tint, tint);
    }
    if (ev->byEvent != INTERFACE_EVENT_CLICK) return;
    const int country = pChar ? pChar->country : 0;
    if ((map == kCapitalOne && country == 2) || (map == kCapitalTwo && country == 1)) {
        if (pMainMenu) pMainMenu->PopTipMsg("%s", kEnemyCapital);
        return;
    }
    ChgMap(map);
    if (pFormBig) pFormBig->Open(1);
    MoveMap(2000, 2000, false);
    dwHoldUntil = xnGetTickCount() + kHoldAfterOpenMs;
    byRecenter = 1;
    _markCovering();
}

void MiniMapMenu::ChgMap(int map) {
    if (map == nShowMap) return;
    MapViewConfig* views = MapViewConfig::GetInstance();
    MapTileData* data = views ? views->GetMapTileData(map) : nullptr;
    if (!data) {
        map += (pChar ? pChar->country : 0) * 100;
        data = views ? views->GetMapTileData(map) : nullptr;
    }
    nMapWidth = nMapHeight = 0;
    nShowMap = map;
    if (pFormWorld) pFormWorld->Close();
    if (pBigMe) pBigMe->SetVisible(nShowMap == CurrentMapIndex());
    if (!data) return;
    nMapWidth = data->nMapW;
    nMapHeight = data->nMapH;
    if (pShow) {
        char pic[48];
        std::snprintf(pic, sizeof pic, "Map/%d/minmap.jpg", data->byOwnMiniMap ? map : int(data->wResMap));
        pShow->SetViewSpr(pic);
    }
    if (DComponent* name = FormLookup::Comp(pFormBig, "name")) name->SetCaption(data->szName, 1);
    if (!pList) return;
    xnList* npcs = xnList::Create();
    xnList* areas = xnList::Create();
    if (NpcPathLeadCfg* t = NpcPathLeadCfg::GetInstance()) t->GetNpcListByMIndex(map, npcs);
    if (MonsterPathLeadCfg* t = MonsterPathLeadCfg::GetInstance()) t->GetMonListByMIndex(map, areas);
    xnList* gates = TransPointCfg::GetInstance() ? TransPointCfg::GetInstance()->GetMapTP(map) : nullptr;
    struct Group {
        xnList* list;
        int r, g, b;
    } groups[] = {{npcs, 0, 255, 0}, {areas, 255, 0, 0}, {gates, 255, 255, 255}};
    int rows = 0;
    for (const Group& g : groups) rows += g.list ? g.list->nCount : 0;
    pList->SetFPCnt(rows, false, false);
    int row = 0;
    for (const Group& g : groups) {
        for (int i = 0; g.list && i < g.list->nCount; i++, row++) {
            _BaseGuidePt* rec = static_cast<_BaseGuidePt*>(g.list->pItems[i]);
            pList->SetFPTag(row, rec);
            if (DComponent* name = pList->GetFPComp(row, "fujin")) {
                char text[sizeof rec->szName + 1] = {0};
                std::snprintf(text, sizeof text, "%.*s", int(sizeof rec->szName), rec->szName);
                name->SetCaption(text, 0);
                name->SetSprColor(g.r, g.g, g.b);
            }
            if (DComponent* base = pList->GetFPComp(row, "mb")) base->SetVisible(false);
        }
    }
    npcs->Free();
    areas->Free();
    nSelRow = -1;
    byDirty = 1;
}
