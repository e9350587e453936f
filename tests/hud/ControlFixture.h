#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "HudFixture.h"
#include "data/ItemConfig.h"
#include "data/SkillConfig.h"
#include "data/StateConfig.h"
#include "data/UserConfig.h"
#include "net/PacketCenter.h"
#include "net/PacketWriter.h"
#include "state/AmzDataManager.h"
#include "state/ItemCenter.h"
#include "state/TipCapture.h"
#include "support/FakeGameServer.h"
#include "support/PacketPump.h"
#include "world/MapAIObj.h"
#include "world/MapCommand.h"
#include "world/MapControl.h"
#include "world/MObjActCtrl.h"
#include "world/MapObjManager.h"
#include "world/MapSprObj.h"

// The HUD fixture with the client's item, skill and state tables, a map control holding the
// player's own object, a selection to point at map objects and a loopback server that
// records the requests the windows send.
class ControlFixture : public HudFixture {
protected:
    static constexpr uint8_t kMarkGroup = 250;

    void SetUp() override {
        HudFixture::SetUp();
        items = std::make_unique<ItemConfig>();
        items->LoadFile("cfg/itemcfg.txt");
        skills = std::make_unique<SkillConfig>();
        skills->LoadFile("cfg/SkillConfig.txt");
        states = std::make_unique<StateConfig>();
        states->LoadFile("cfg/StateConfig.txt");
        levels = std::make_unique<UserConfig>();
        levels->LoadFile("cfg/playerCfg.txt");
        m_prevMap = g_pMapCenter;
        map = std::make_unique<MapControl>();
        g_pMapCenter = map.get();
        own = Add(MAPOBJ_PLAYER, 7);
        own->x = 1000;
        own->y = 1000;
        own->hp = own->maxHp = 500;
        own->level = 30;
        own->camp = 1;
        map->myObj = own;
        map->myId = 7;
        map->myKind = MAPOBJ_PLAYER;
        player->uin = 7;
        player->country = 1;
        player->level = 30;
        ASSERT_TRUE(StartAndConnect(server));
        TakeLastTip();
    }
    void TearDown() override {
        g_packetCenter.Stop();
        server.Stop();
        g_packetCenter.dwLastRecvTick = g_packetCenter.dwLastMapRecvTick = 0;
        map->selected = nullptr;
        map->myObj = nullptr;
        if (g_pMapCommand) g_pMapCommand->Reset(false);
        map.reset();
        g_pMapCenter = m_prevMap;
        levels.reset();
        states.reset();
        skills.reset();
        items.reset();
        HudFixture::TearDown();
    }

    MapAIObj* Add(uint8_t kind, uint32_t id) {
        MapObjManager* m = kind == MAPOBJ_PLAYER ? static_cast<MapObjManager*>(map->players)
                           : kind == MAPOBJ_PET  ? static_cast<MapObjManager*>(map->pets)
                           : kind == MAPOBJ_NPC  ? static_cast<MapObjManager*>(map->npcs)
                                                 : static_cast<MapObjManager*>(map->monsters);
        return static_cast<MapAIObj*>(m->AddMapObj(id, kind));
    }
    // The view record of an object, its copy of the object's values brought up to date.
    MapSprObj* Rec(MapAIObj* obj) {
        map->actCtrl->Update();
        xnList* l = map->actCtrl->linkedRecords;
        for (int i = 0; i < l->nCount; i++)
            if (static_cast<MapSprObj*>(l->pItems[i])->obj == obj) return static_cast<MapSprObj*>(l->pItems[i]);
        return nullptr;
    }
    // The object becomes the map's selection, as a tap on it makes it; hostile objects are
    // those of another country.
    MapSprObj* Select(MapAIObj* obj) {
        map->selected = obj ? Rec(obj) : nullptr;
        return map->selected;
    }
    // An item record of the bag, as the server's item group sends it.
    void GiveItem(int index, int base, int count) {
        const int32_t values[] = {index, 32, 0, index, base, count, 0, 0, 0, 0};
        PacketWriter w(200, 0, 1 + 4 * 10);
        w.PutU8(0, 1);
        for (int i = 0; i < 10; i++) w.PutU32(size_t(1 + 4 * i), uint32_t(values[i]));
        player->amzData->PacketProcess(w.Packet());
        player->amzData->Update();
        player->itemCenter->Update();
    }
    void Click(const char* form, const char* name, uint8_t kind = INTERFACE_EVENT_CLICK) {
        DComponent* c = Comp(form, name);
        ASSERT_NE(c, nullptr) << form << "/" << name;
        ASSERT_NE(c->pfnEvent, nullptr) << form << "/" << name;
        InterfaceEvent ev{0, 0, kind, c};
        c->pfnEvent(&ev, c->pEventParam);
    }
    // Every request sent since the last call, in order (a marker request fences them).
    std::vector<FakeGameServer::Request> Sent() {
        PacketWriter mark(kMarkGroup, 0, 0);
        g_packetCenter.Socket().SendPacket(mark.Packet());
        EXPECT_TRUE(server.WaitForRequest(kMarkGroup, 0, ++m_marks));
        std::vector<FakeGameServer::Request> all = server.Requests(), out;
        for (size_t i = m_seen; i < all.size(); i++)
            if (all[i].group != kMarkGroup) out.push_back(all[i]);
        m_seen = all.size();
        return out;
    }
    // The sent requests as "group/cmd" words, for comparing sequences.
    std::vector<std::string> SentCmds() {
        std::vector<std::string> out;
        for (const auto& r : Sent()) out.push_back(std::to_string(r.group) + "/" + std::to_string(r.cmd));
        return out;
    }

    std::unique_ptr<ItemConfig> items;
    std::unique_ptr<SkillConfig> skills;
    std::unique_ptr<StateConfig> states;
    std::unique_ptr<UserConfig> levels;
    std::unique_ptr<MapControl> map;
    MapAIObj* own = nullptr;
    FakeGameServer server;

private:
    MapControl* m_prevMap = nullptr;
    size_t m_marks = 0;
    size_t m_seen = 0;
};
