// The client in the game scene with its windows open, fed server packets, touches and frames
// together: what a hostile server and a player touching everything at once can do to it.
// The game scene runs as in the client (map view and its sprites, HUD, every window's
// refresh, the sheets handed over by the loader), on a manual clock.
// Input: a run of operations, each an operation byte and its fields:
//   op % 8 in 0..3  packet {group index u8, command u8, length u16, length bytes}: queued, and
//                   handed to the listeners at the start of the next frame as the receive
//                   queue is; the group index picks one of the handled groups
//   op % 8 == 4     touch {form u8, component u8}: down and up on the middle of a component
//                   of an open form (both picked modulo what there is)
//   op % 8 == 5     touch {x u8, y u8, drag u8}: down at a point of the screen, a move by
//                   drag when it is odd, and up (the map view, a list, whatever lies there)
//   op % 8 == 6     frames {count u8, ms u8}: count % 3 + 1 frames, each ms * 8 ms later
//   op % 8 == 7     form {form u8}: the form of the interface file opens, or closes if open
// Every input ends with one frame.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzPacket.h"
#include "core/AppDelegate.h"
#include "core/DisplayGlobals.h"
#include "core/GameScene.h"
#include "core/xnList.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Clock.h"
#include "engine/base/Director.h"
#include "engine/base/FileUtils.h"
#include "engine/input/TouchDispatcher.h"
#include "login/LoginScene.h"
#include "net/PacketCenter.h"
#include "net/ZPacket.h"
#include "state/FamilyCenter.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/DInterface.h"

namespace {

const uint8_t kGroups[] = {1, 50, 51, 52, 53, 101, 200, 201, 202, 203, 204, 205, 206, 207};
constexpr uint64_t kStartMs = 100000;
constexpr float kScreenW = 960, kScreenH = 640;

LoginScene* s_login = nullptr;  // kept for the process, as the first login scene's listener
GameScene* s_scene = nullptr;
std::vector<ZPacket*> s_queued;

void Build() {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setResourceRoot(DUSKMERE_ASSETS);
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
    // Every form of the interface file open, the game scene's own ones included.
    if (pMainInterface)
        for (int i = 0; i < pMainInterface->pListForm->nCount; i++)
            static_cast<DForm*>(pMainInterface->pListForm->pItems[i])->Open(0);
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

void TouchComponent(uint8_t formPick, uint8_t compPick) {
    const std::vector<DForm*> open = OpenForms();
    if (open.empty()) return;
    DForm* form = open[formPick % open.size()];
    DComponent* comp = static_cast<DComponent*>(form->pListComp->pItems[compPick % form->pListComp->nCount]);
    const int pix = g_nDFScreenPix > 0 ? g_nDFScreenPix : 1;
    const float x = (float(form->nPosX) + float(comp->nX) + float(comp->nW) / 2) / float(pix);
    const float y = (float(form->nPosY) + float(comp->nY) + float(comp->nH) / 2) / float(pix);
    Touch(x, y, false, 0, 0);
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
    engine::Director::getInstance()->stepFrame();
    g_packetCenter.byLink = 1;
}

void Queue(uint8_t group, uint8_t cmd, const uint8_t* payload, size_t length) {
    if (ZPacket* packet = FuzzPacket(group, cmd, payload, length)) s_queued.push_back(packet);
}

} // namespace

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
        if (op < 4) {
            if (pos + 4 > size) break;
            const uint8_t group = kGroups[data[pos] % sizeof kGroups];
            const uint8_t cmd = data[pos + 1];
            size_t length = size_t(data[pos + 2]) | (size_t(data[pos + 3]) << 8);
            pos += 4;
            if (length > size - pos) length = size - pos;
            Queue(group, cmd, data + pos, length);
            pos += length;
        } else if (op == 4) {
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
