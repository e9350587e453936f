// Packets with valid headers of every handled group and random payloads, through the whole
// listener list as the game has it after entering: the login scene, the player record and
// its centers, the guild center, the main menu and the map control.
// Input: a run of packets, each {group index u8, command u8, length u16, length bytes}; the
// group index picks one of the handled groups, the length is cut to the bytes that are left.
#include <cstddef>
#include <cstdint>

#include "FuzzPacket.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/FileUtils.h"
#include "login/LoginScene.h"
#include "net/PacketCenter.h"
#include "net/ZPacket.h"
#include "state/FamilyCenter.h"
#include "state/UserData.h"
#include "ui/DForm.h"
#include "ui/DInterface.h"
#include "ui/InterfaceLayer.h"
#include "windows/hud/MainMenu.h"
#include "windows/social/FamilyBuildMenu.h"
#include "windows/social/FamilyInfoMenu.h"
#include "windows/social/FamilyJoinMenu.h"
#include "windows/social/FamilyListMenu.h"
#include "windows/social/FamilyMemberMenu.h"
#include "windows/social/FamilySkillMenu.h"
#include "windows/social/ChatMenu.h"
#include "windows/social/SystemMessageMenu.h"
#include "windows/social/WarMessageMenu.h"
#include "world/MapControl.h"

namespace {

const uint8_t kGroups[] = {1, 50, 51, 52, 53, 101, 200, 201, 202, 203, 204, 205, 206, 207};

LoginScene* s_login = nullptr;  // kept for the process, as the first login scene's listener

void BuildGame() {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setResourceRoot(DUSKMERE_ASSETS);
    files->setPopupNotify(false);
    g_pLayerIF = InterfaceLayer::create();
    if (g_pLayerIF) g_pLayerIF->retain();
    // The first login scene of a process listens before everything the game makes.
    s_login = LoginScene::create();
    if (s_login) s_login->retain();
    pChar = new UserData();
    pLeague = new FamilyCenter();
    pMainMenu = new MainMenu();
    g_pMapCenter = new MapControl();
    g_packetCenter.byLink = 1;
}

// The guild windows stay open and redraw from whatever the guild center took in.
void OpenGuildWindows() {
    MainMenu* m = pMainMenu;
    for (DForm* form : {m->pFamilyInfoMenu->pForm, m->pFamilyMemberMenu->pForm, m->pFamilySkillMenu->pForm,
                        m->pFamilyBuildMenu->pForm, m->pFamilyListMenu->pForm, m->pFamilyJoinMenu->pForm})
        if (form) form->Open(0);
}

void UpdateGuildWindows() {
    MainMenu* m = pMainMenu;
    m->pFamilyInfoMenu->Update();
    m->pFamilyMemberMenu->Update();
    m->pFamilySkillMenu->Update();
    m->pFamilyBuildMenu->Update();
    m->pFamilyListMenu->Update();
    m->pFamilyJoinMenu->Update();
    m->pFamilyMemberMenu->Select(0);
    m->pFamilyListMenu->Select(0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool built = false;
    if (!built) {
        BuildGame();
        OpenGuildWindows();
        built = true;
    }
    size_t pos = 0;
    while (pos + 4 <= size) {
        const uint8_t group = kGroups[data[pos] % sizeof kGroups];
        const uint8_t cmd = data[pos + 1];
        size_t length = size_t(data[pos + 2]) | (size_t(data[pos + 3]) << 8);
        pos += 4;
        if (length > size - pos) length = size - pos;
        ZPacket* packet = FuzzPacket(group, cmd, data + pos, length);
        pos += length;
        if (!packet) continue;
        g_packetCenter.PacketProcess(packet);
        ZPacket::Free(packet);
    }
    g_packetCenter.byLink = 1;
    if (pMainInterface) pMainInterface->Update();
    if (pChar) pChar->Update();
    UpdateGuildWindows();
    // The chat pages, the compact box and the banners draw what the chat lines brought.
    if (pMainMenu && pMainMenu->pChatMenu) pMainMenu->pChatMenu->Update();
    if (pMainMenu && pMainMenu->pSystemMessageMenu) pMainMenu->pSystemMessageMenu->Update();
    if (pMainMenu && pMainMenu->pWarMessageMenu) pMainMenu->pWarMessageMenu->Update();
    engine::AutoreleasePool::current()->clear();
    return 0;
}
