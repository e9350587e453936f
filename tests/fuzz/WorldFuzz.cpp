// The client in the game scene with its windows open, fed server packets, touches and frames
// together: what a hostile server and a player touching everything at once can do to it.
// The game scene runs as in the client (map view and its sprites, HUD, every window's
// refresh, the sheets handed over by the loader), on a manual clock.
// Input: a run of operations, each an operation byte and its fields:
//   op % 8 in 0..2  packet {group index u8, command u8, length u16, length bytes}: queued, and
//                   handed to the listeners at the start of the next frame as the receive
//                   queue is; the group index picks one of the handled groups
//   op % 8 == 3     figure {pick u8}: two taps on the map at a figure in view, picked modulo
//                   the figures there (by op / 8 % 4: 0 and 3 in the map's order; 1 the
//                   nearest to the player first, the own figure left out; 2 the same among
//                   the NPCs, fishing spots among them), as the map takes them: the
//                   first picks it, the second acts on it (talks to an NPC or fishes there
//                   once near, attacks, gathers); the forms lying over the map would take a
//                   touch on the screen there
//   op % 8 == 4     touch {form u8, component u8}: down and up on the middle of a component
//                   of a form, its events straight to it when another form lies over it
//                   there, or those of a tap on a component of a part of its list. By op / 8 % 4:
//                   0, the form picked modulo the open forms and the component modulo all of
//                   its own and its list's; 1, the form by its place in the interface file
//                   (none when it is closed) and 2, the open form that many steps back from
//                   the one opened last, with the component picked modulo those that take a
//                   touch there and then (an event callback, shown, enabled, unlocked): a
//                   window's buttons that need its state first, or a form a button or a
//                   packet just opened; 3, the form and its own component by their places in
//                   the interface file, none unless it takes a touch (a seed's named button)
//   op % 8 == 5     touch {x u8, y u8, drag u8}: down at a point of the screen, a move by
//                   drag when it is odd, and up (the map view, a list, whatever lies there)
//   op % 8 == 6     frames {count u8, ms u8}: count % 3 + 1 frames, each ms * 8 ms later
//   op % 8 == 7     form {form u8}: the form of the interface file opens, or closes if open
// Every input ends with one frame.
// The inputs are mutated as runs of operations (one packet's payload, header or place, an
// operation copied, dropped or added), so a recorded stream stays well framed while its
// packets change; now and then as plain bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "FuzzPacket.h"
#include "core/AppDelegate.h"
#include "core/DisplayGlobals.h"
#include "core/GameScene.h"
#include "core/xnList.h"
#include "core/xnTime.h"
#include "data/CfgObjSkin.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Clock.h"
#include "engine/base/Director.h"
#include "engine/base/FileUtils.h"
#include "engine/input/TouchDispatcher.h"
#include "login/LoginScene.h"
#include "net/PacketCenter.h"
#include "net/ZPacket.h"
#include "state/FamilyCenter.h"
#include "state/UserData.h"
#include "ui/CCtrlFrame.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/DInterface.h"
#include "world/MObjActCtrl.h"
#include "world/MapAIObj.h"
#include "world/MapControl.h"
#include "world/MapLayer.h"
#include "world/MapObj.h"
#include "world/MapSprObj.h"

namespace {

const uint8_t kGroups[] = {1, 50, 51, 52, 53, 101, 200, 201, 202, 203, 204, 205, 206, 207};
constexpr uint64_t kStartMs = 100000;
constexpr float kScreenW = 960, kScreenH = 640;

LoginScene* s_login = nullptr;  // kept for the process, as the first login scene's listener
GameScene* s_scene = nullptr;
std::vector<ZPacket*> s_queued;

// Every form of the interface file open, the game scene's own ones included.
void OpenAllForms() {
    if (!pMainInterface) return;
    for (int i = 0; i < pMainInterface->pListForm->nCount; i++) {
        DForm* form = static_cast<DForm*>(pMainInterface->pListForm->pItems[i]);
        if (!form->bOpened) form->Open(0);
    }
}

// An entry into the game and a map entry close the windows, as they do in the client; the
// first frame after either opens every form again, so each input's stretch after its entry
// runs with the windows open.
void ReopenAfterEntry() {
    static const void* scene = nullptr;
    static int map = -1, index = -1;
    const void* now = engine::Director::getInstance()->getRunningScene();
    const int nowMap = g_pMapCenter ? g_pMapCenter->mapId : -1, nowIndex = g_pMapCenter ? g_pMapCenter->mapIndex : -1;
    if (now == scene && nowMap == map && nowIndex == index) return;
    scene = now;
    map = nowMap;
    index = nowIndex;
    OpenAllForms();
}

void Build() {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    // The drawn pictures, sheets and maps first, the tables and forms behind them.
    files->setResourceRoot(DUSKMERE_GENERATED_RES);
    files->setPackagedRoot(DUSKMERE_ASSETS);
    files->setPopupNotify(false);
    engine::Clock::setManual(true, kStartMs * 1000u);
    engine::Director* director = engine::Director::getInstance();
    director->reset();
    AppDelegate::FitScreen(kScreenW, kScreenH, 1);
    // The first login scene of a process listens before everything the game makes.
    s_login = LoginScene::create();
    if (s_login) s_login->retain();
    if (!pLeague) pLeague = new FamilyCenter();
    s_scene = GameScene::create();
    s_scene->retain();
    director->runWithScene(s_scene);
    director->stepFrames(2);
    g_packetCenter.byLink = 1;
    OpenAllForms();
    director->stepFrame();
}

std::vector<DForm*> OpenForms() {
    std::vector<DForm*> open;
    if (!pMainInterface) return open;
    for (int i = 0; i < pMainInterface->pListForm->nCount; i++) {
        DForm* form = static_cast<DForm*>(pMainInterface->pListForm->pItems[i]);
        if (form->bOpened && form->pListComp && form->pListComp->nCount > 0) open.push_back(form);
    }
    return open;
}

void Touch(float x, float y, bool drag, float dx, float dy) {
    engine::TouchDispatcher* touches = engine::Director::getInstance()->getTouchDispatcher();
    touches->handleViewTouch(engine::TouchPhase::Began, 0, x, y);
    if (drag) touches->handleViewTouch(engine::TouchPhase::Moved, 0, x + dx, y + dy);
    touches->handleViewTouch(engine::TouchPhase::Ended, 0, drag ? x + dx : x, drag ? y + dy : y);
}

// The components of the parts of a form's list, each part's base first.
std::vector<DComponent*> PartComponents(DForm* form) {
    std::vector<DComponent*> comps;
    if (!form->pFrame) return comps;
    xnList* parts = form->pFrame->pListPart;
    for (int i = 0; parts && i < parts->nCount; i++) {
        CCtrlFPart* part = static_cast<CCtrlFPart*>(parts->pItems[i]);
        if (part->pBase) comps.push_back(part->pBase);
        for (int k = 0; part->pListComp && k < part->pListComp->nCount; k++)
            comps.push_back(static_cast<DComponent*>(part->pListComp->pItems[k]));
    }
    return comps;
}

// A tap's events (down, up, click) straight to a component, for one that no point of the
// screen reaches: a list part that scrolls and clips, or a form under the others (every form
// is open at once, a player would have brought it to the front). Locked, hidden and disabled
// components get none; a callback that took the component away (a list rebuilt) ends it.
template <class StillThere>
void Tap(DComponent* comp, StillThere stillThere) {
    for (uint8_t kind : {INTERFACE_EVENT_DOWN, INTERFACE_EVENT_UP, INTERFACE_EVENT_CLICK}) {
        if (!stillThere()) return;
        if (!comp->pfnEvent || comp->bLock || comp->bNoTouch || !comp->bVisible || !comp->bEnable) return;
        InterfaceEvent event{comp->nW / 2, comp->nH / 2, kind, comp};
        comp->pfnEvent(&event, comp->pEventParam);
    }
}

// Whether a touch on the screen reached the component it aimed at: its callback is wrapped
// for the touch.
InterfaceEventFn s_aimedFn = nullptr;
bool s_aimedHit = false;
void AimedEvent(InterfaceEvent* event, void* param) {
    s_aimedHit = true;
    if (s_aimedFn) s_aimedFn(event, param);
}

// Down and up on the middle of a form's own component, or its events straight to it when
// another form lies over it there.
void TouchFormComponent(DForm* form, DComponent* comp) {
    // A form's components live as long as the interface file.
    const int pix = g_nDFScreenPix > 0 ? g_nDFScreenPix : 1;
    const float x = (float(form->nPosX) + float(comp->nX) + float(comp->nW) / 2) / float(pix);
    const float y = (float(form->nPosY) + float(comp->nY) + float(comp->nH) / 2) / float(pix);
    s_aimedFn = comp->pfnEvent;
    s_aimedHit = false;
    if (s_aimedFn) comp->pfnEvent = AimedEvent;
    Touch(x, y, false, 0, 0);
    if (comp->pfnEvent == AimedEvent) comp->pfnEvent = s_aimedFn;
    const bool reached = s_aimedHit;
    s_aimedFn = nullptr;
    if (!reached) Tap(comp, [] { return true; });
}

void TapPartComponent(DForm* form, DComponent* comp) {
    Tap(comp, [form, comp] {
        const std::vector<DComponent*> now = PartComponents(form);
        return std::find(now.begin(), now.end(), comp) != now.end();
    });
}

void TouchComponent(uint8_t formPick, uint8_t compPick) {
    const std::vector<DForm*> open = OpenForms();
    if (open.empty()) return;
    DForm* form = open[formPick % open.size()];
    const std::vector<DComponent*> parts = PartComponents(form);
    const size_t pick = compPick % (size_t(form->pListComp->nCount) + parts.size());
    if (pick >= size_t(form->pListComp->nCount)) return TapPartComponent(form, parts[pick - size_t(form->pListComp->nCount)]);
    TouchFormComponent(form, static_cast<DComponent*>(form->pListComp->pItems[pick]));
}

// The forms' places in the interface file, the one opened last first: a form goes to the
// front when it is seen open after being closed.
std::vector<int> s_openOrder;
std::vector<bool> s_wasOpen;

void NoteOpened() {
    if (!pMainInterface) return;
    const int count = pMainInterface->pListForm->nCount;
    if (s_wasOpen.size() != size_t(count)) {
        s_wasOpen.assign(size_t(count), false);
        s_openOrder.clear();
    }
    for (int i = 0; i < count; i++) {
        const bool open = static_cast<DForm*>(pMainInterface->pListForm->pItems[i])->bOpened;
        if (open && !s_wasOpen[size_t(i)]) {
            s_openOrder.erase(std::remove(s_openOrder.begin(), s_openOrder.end(), i), s_openOrder.end());
            s_openOrder.insert(s_openOrder.begin(), i);
        }
        s_wasOpen[size_t(i)] = open;
    }
}

bool TakesTouch(const DComponent* comp) {
    return comp->pfnEvent && comp->bVisible && comp->bEnable && !comp->bLock && !comp->bNoTouch;
}

// A component of a form that takes a touch, its own ones first and then its list's.
void TouchLiveComponent(DForm* form, uint8_t compPick) {
    std::vector<DComponent*> own;
    for (int i = 0; form->pListComp && i < form->pListComp->nCount; i++) {
        DComponent* comp = static_cast<DComponent*>(form->pListComp->pItems[i]);
        if (TakesTouch(comp)) own.push_back(comp);
    }
    std::vector<DComponent*> parts = PartComponents(form);
    parts.erase(std::remove_if(parts.begin(), parts.end(), [](const DComponent* c) { return !TakesTouch(c); }), parts.end());
    if (own.empty() && parts.empty()) return;
    const size_t pick = compPick % (own.size() + parts.size());
    if (pick < own.size()) return TouchFormComponent(form, own[pick]);
    TapPartComponent(form, parts[pick - own.size()]);
}

void TouchFileForm(uint8_t formPick, uint8_t compPick) {
    if (!pMainInterface || pMainInterface->pListForm->nCount == 0) return;
    DForm* form = static_cast<DForm*>(pMainInterface->pListForm->pItems[formPick % pMainInterface->pListForm->nCount]);
    if (form->bOpened) TouchLiveComponent(form, compPick);
}

void TouchFileComponent(uint8_t formPick, uint8_t compPick) {
    if (!pMainInterface || pMainInterface->pListForm->nCount == 0) return;
    DForm* form = static_cast<DForm*>(pMainInterface->pListForm->pItems[formPick % pMainInterface->pListForm->nCount]);
    if (!form->bOpened || !form->pListComp || form->pListComp->nCount == 0) return;
    DComponent* comp = static_cast<DComponent*>(form->pListComp->pItems[compPick % form->pListComp->nCount]);
    if (TakesTouch(comp)) TouchFormComponent(form, comp);
}

void TouchRecentForm(uint8_t back, uint8_t compPick) {
    if (!pMainInterface) return;
    NoteOpened();
    std::vector<DForm*> open;
    for (int i : s_openOrder) {
        DForm* form = static_cast<DForm*>(pMainInterface->pListForm->pItems[i]);
        if (form->bOpened) open.push_back(form);
    }
    if (!open.empty()) TouchLiveComponent(open[back % open.size()], compPick);
}

enum class FigurePick { Listed, Nearest, NearestNpc };

void TapFigure(uint8_t pick, FigurePick how) {
    MapControl* map = g_pMapCenter;
    if (!map || !map->actCtrl || !pMapLayer || !pMapLayer->isVisible()) return;
    // Refused where the map layer refuses a touch: under a modal box and just after an entry.
    if (pMainInterface && pMainInterface->pModalForm) return;
    if (xnGetTickCount() - map->enterTick <= MapLayer::kEnterQuietMs) return;
    xnList* figures = map->actCtrl->linkedRecords;
    if (!figures || figures->nCount == 0) return;
    std::vector<const MapSprObj*> recs;
    for (int i = 0; i < figures->nCount; i++) recs.push_back(static_cast<const MapSprObj*>(figures->pItems[i]));
    const MapAIObj* me = UserData::GetMyMapObj();
    if (how != FigurePick::Listed && me) {
        // What lies around the player, nearest first, the own figure left out: the spot the
        // player stands at (a fishing spot, a gathering point) is then a small pick.
        recs.erase(std::remove_if(recs.begin(), recs.end(),
                                  [me, how](const MapSprObj* r) {
                                      return r->obj == me || (how == FigurePick::NearestNpc && r->kind != MAPOBJ_NPC);
                                  }),
                   recs.end());
        if (recs.empty()) return;
        auto away = [me](const MapSprObj* r) {
            const int64_t dx = int64_t(r->x) - me->x, dy = int64_t(r->y) - me->y;
            return dx * dx + dy * dy;
        };
        std::stable_sort(recs.begin(), recs.end(), [&away](const MapSprObj* l, const MapSprObj* r) { return away(l) < away(r); });
    }
    const MapSprObj* rec = recs[pick % recs.size()];
    int x = rec->x, y = rec->y;
    if (rec->bodySkin && !rec->bodySkin->rects.empty()) {
        const SkinRect& r = rec->bodySkin->rects.front();
        x += (r.nLeft + r.nRight) / 2;
        y -= (r.nTop + r.nBottom) / 2;
    }
    // The point, not the record: the first tap may change what the map holds.
    for (int i = 0; i < 2; i++) {
        pMapLayer->eventCenter.MapEventDown(x, y);
        pMapLayer->eventCenter.MapEventUp(x, y);
    }
}

void ToggleForm(uint8_t pick) {
    if (!pMainInterface || pMainInterface->pListForm->nCount == 0) return;
    DForm* form = static_cast<DForm*>(pMainInterface->pListForm->pItems[pick % pMainInterface->pListForm->nCount]);
    if (form->bOpened)
        form->Close();
    else
        form->Open(0);
}

void Frame(uint32_t ms) {
    engine::Clock::advanceMs(ms);
    // The receive queue is emptied at the start of the frame, before the windows refresh.
    for (ZPacket* packet : s_queued) {
        g_packetCenter.byLink = 1;
        g_packetCenter.PacketProcess(packet);
        ZPacket::Free(packet);
    }
    s_queued.clear();
    g_packetCenter.byLink = 1;
    // No socket stands behind the link: the frame's packet center update takes it for dropped,
    // and the player record would reconnect, emptying itself, after every map entry (which
    // allows a reconnection again). A fuzz run's link never drops by itself.
    if (pChar) pChar->noReconnect = 1;
    engine::Director::getInstance()->stepFrame();
    g_packetCenter.byLink = 1;
    ReopenAfterEntry();
    NoteOpened();
}

void Queue(uint8_t group, uint8_t cmd, const uint8_t* payload, size_t length) {
    if (ZPacket* packet = FuzzPacket(group, cmd, payload, length)) s_queued.push_back(packet);
}

// One operation of an input as its bytes, and for a packet where its payload starts.
struct Op {
    std::vector<uint8_t> bytes;
    size_t payload = 0;  // 0: no packet
};

size_t OpSize(const uint8_t* data, size_t size, size_t pos) {
    const uint8_t op = data[pos] % 8;
    size_t n = op < 3 ? 5 : op == 5 ? 4 : op == 3 || op == 7 ? 2 : 3;
    if (op < 3 && pos + 5 <= size) n += size_t(data[pos + 3]) | (size_t(data[pos + 4]) << 8);
    return std::min(n, size - pos);
}

std::vector<Op> SplitOps(const uint8_t* data, size_t size) {
    std::vector<Op> ops;
    for (size_t pos = 0; pos < size;) {
        const size_t n = OpSize(data, size, pos);
        Op op;
        op.bytes.assign(data + pos, data + pos + n);
        if (data[pos] % 8 < 3 && n >= 5) op.payload = 5;
        ops.push_back(std::move(op));
        pos += n;
    }
    return ops;
}

void SetLength(Op& op) {
    const size_t length = op.bytes.size() - op.payload;
    op.bytes[3] = uint8_t(length);
    op.bytes[4] = uint8_t(length >> 8);
}

std::vector<size_t> Packets(const std::vector<Op>& ops) {
    std::vector<size_t> at;
    for (size_t i = 0; i < ops.size(); i++)
        if (ops[i].payload) at.push_back(i);
    return at;
}

} // namespace

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned int seed) {
    std::minstd_rand rng(seed);
    std::vector<Op> ops = SplitOps(data, size);
    const std::vector<size_t> packets = Packets(ops);
    const unsigned kind = rng() % 8;
    if (ops.empty() || kind == 0) return LLVMFuzzerMutate(data, size, maxSize);
    const size_t pick = rng() % ops.size();
    if (kind <= 3 && !packets.empty()) {
        // A packet's payload, within the 16-bit length its header can name.
        Op& op = ops[packets[rng() % packets.size()]];
        std::vector<uint8_t> payload(op.bytes.begin() + long(op.payload), op.bytes.end());
        if (payload.empty()) payload.push_back(uint8_t(rng()));
        const size_t length = payload.size();
        const size_t room = std::min<size_t>(0xffff, payload.size() + 64);
        payload.resize(room);
        payload.resize(LLVMFuzzerMutate(payload.data(), length, room));
        op.bytes.resize(op.payload);
        op.bytes.insert(op.bytes.end(), payload.begin(), payload.end());
        SetLength(op);
    } else if (kind == 4 && !packets.empty()) {
        // Another command or group for a packet.
        Op& op = ops[packets[rng() % packets.size()]];
        op.bytes[1 + rng() % 2] = uint8_t(rng());
    } else if (kind == 5) {
        ops.insert(ops.begin() + long(rng() % (ops.size() + 1)), ops[pick]);
    } else if (kind == 6 && ops.size() > 1) {
        Op moved = ops[pick];
        ops.erase(ops.begin() + long(pick));
        if (rng() % 2) ops.insert(ops.begin() + long(rng() % (ops.size() + 1)), std::move(moved));
    } else {
        // A tap on a figure, a touch, a frame run or a form switch somewhere.
        Op op;
        const uint8_t code = uint8_t(3 + rng() % 5);
        op.bytes.push_back(uint8_t(code + 8 * (rng() % 32)));
        const size_t fields = code == 5 ? 3 : code == 3 || code == 7 ? 1 : 2;
        for (size_t n = 0; n < fields; n++) op.bytes.push_back(uint8_t(rng()));
        ops.insert(ops.begin() + long(rng() % (ops.size() + 1)), std::move(op));
    }
    size_t out = 0;
    for (const Op& op : ops) {
        if (out + op.bytes.size() > maxSize) break;
        std::memcpy(data + out, op.bytes.data(), op.bytes.size());
        out += op.bytes.size();
    }
    return out;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool built = false;
    if (!built) {
        Build();
        built = true;
    }
    size_t pos = 0;
    auto field = [&](size_t at) -> uint8_t { return pos + at < size ? data[pos + at] : 0; };
    while (pos < size) {
        const uint8_t op = data[pos] % 8;
        pos++;
        if (op < 3) {
            if (pos + 4 > size) break;
            const uint8_t group = kGroups[data[pos] % sizeof kGroups];
            const uint8_t cmd = data[pos + 1];
            size_t length = size_t(data[pos + 2]) | (size_t(data[pos + 3]) << 8);
            pos += 4;
            if (length > size - pos) length = size - pos;
            Queue(group, cmd, data + pos, length);
            pos += length;
        } else if (op == 3) {
            const int how = data[pos - 1] / 8 % 4;
            TapFigure(field(0), how == 1 ? FigurePick::Nearest : how == 2 ? FigurePick::NearestNpc : FigurePick::Listed);
            pos += 1;
        } else if (op == 4) {
            const int aim = data[pos - 1] / 8 % 4;
            if (aim == 1)
                TouchFileForm(field(0), field(1));
            else if (aim == 2)
                TouchRecentForm(field(0), field(1));
            else if (aim == 3)
                TouchFileComponent(field(0), field(1));
            else
                TouchComponent(field(0), field(1));
            pos += 2;
        } else if (op == 5) {
            const float x = float(field(0)) * kScreenW / 256, y = float(field(1)) * kScreenH / 256;
            const uint8_t drag = field(2);
            Touch(x, y, drag & 1, float(int(drag >> 4) - 8) * 12, float(int(drag & 0x0e) - 7) * 12);
            pos += 3;
        } else if (op == 6) {
            const int frames = field(0) % 3 + 1;
            const uint32_t ms = uint32_t(field(1)) * 8;
            for (int i = 0; i < frames; i++) Frame(ms);
            pos += 2;
        } else {
            ToggleForm(field(0));
            pos += 1;
        }
    }
    Frame(33);
    engine::AutoreleasePool::current()->clear();
    return 0;
}
