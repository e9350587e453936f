#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "net/PacketCenter.h"
#include "state/UserData.h"
#include "support/FakeGameServer.h"
#include "support/PacketPump.h"
#include "ui/DInterface.h"
#include "windows/hud/MainMenu.h"
#include "world/BarrierFixture.h"
#include "world/MapCommand.h"
#include "world/WorldFixture.h"

// The client's own forms (copied into the test tree, with extra forms appended) and a main
// menu over them, both global while the object lives.
class Hud {
public:
    Hud(const std::string& tree, const std::string& extraForms = "") {
        std::filesystem::create_directories(tree + "/ui");
        std::filesystem::copy_file(DUSKMERE_ASSETS "/ui/Interface.IFP", tree + "/ui/Interface.IFP",
                                   std::filesystem::copy_options::overwrite_existing);
        if (!extraForms.empty()) std::ofstream(tree + "/ui/Interface.IFP", std::ios::app) << extraForms;
        ui = std::make_unique<DInterface>("ui/Interface.IFP");
        m_prevUi = pMainInterface;
        pMainInterface = ui.get();
        m_prevMenu = pMainMenu;
        menu = std::make_unique<MainMenu>();
        pMainMenu = menu.get();
    }
    ~Hud() {
        pMainMenu = m_prevMenu;
        menu.reset();
        pMainInterface = m_prevUi;
    }
    std::unique_ptr<DInterface> ui;
    std::unique_ptr<MainMenu> menu;

private:
    DInterface* m_prevUi = nullptr;
    MainMenu* m_prevMenu = nullptr;
};

// The player record on map 60 of the world tree with its own object, a wall across the
// barrier grid and the packet center connected to a loopback server that captures every
// request in order. Map 60 has gate 701 at (300, 400) to map 61 and the gates added below.
class CommandFixture : public WorldFixture {
protected:
    using Walk = std::vector<std::pair<int, int>>;
    static constexpr uint8_t kMarkGroup = 250;   // a request no one else sends: the capture's fence

    // 64 x 64 cells (1024 x 1024 pixels); column 20 (x 320..335) blocked for rows 0..39.
    static std::vector<std::string> WallRows() {
        std::vector<std::string> rows(64, std::string(64, '.'));
        for (int r = 0; r < 40; ++r) rows[size_t(r)][20] = '#';
        return rows;
    }

    void SetUp() override {
        WorldFixture::SetUp();
        Write("Map/65/Barrier.bar", barrierFile(WallRows()));
        WriteText("cfg/extra_gates.txt",
                  "[703]\nsrcmap=60\nsrcx=900\nsrcy=900\nsrcrange=50\ndestmap=61\nlvlimit=30\n"
                  "[704]\nsrcmap=60\nsrcx=100\nsrcy=900\nsrcrange=50\ndestmap=12\nismapcopy=1\n");
        gateTable->LoadFile("cfg/extra_gates.txt");
        WriteText("cfg/extra_npcs.txt",
                  "[601]\nname=a\nmap=60\nposx=600\nposy=800\nshop=1005\n"
                  "[5001]\nname=b\nmap=60\nposx=700\nposy=800\n");
        npcTable->LoadFile("cfg/extra_npcs.txt");
        m_prevChar = pChar;
        player = std::make_unique<UserData>();
        pChar = player.get();
        ASSERT_EQ(map->EnterMap(60, 60), 1);
        own = PlaceOwn(200, 300);

        ASSERT_TRUE(StartAndConnect(server));
    }
    void TearDown() override {
        g_packetCenter.DisConnectServer();
        g_packetCenter.Stop();
        player.reset();
        pChar = m_prevChar;
        WorldFixture::TearDown();
    }

    void Write(const std::string& rel, const std::vector<unsigned char>& bytes) {
        std::ofstream f(tree.path() + "/" + rel, std::ios::binary);
        f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    void WriteText(const std::string& rel, const std::string& text) {
        std::ofstream f(tree.path() + "/" + rel, std::ios::binary);
        f << text;
    }

    MapAIObj* PlaceOwn(int x, int y) {
        MapAIObj* o = AddObj(MAPOBJ_PLAYER, 1);
        o->x = x;
        o->y = y;
        o->camp = 1;
        o->level = 50;
        map->myId = 1;
        map->myKind = MAPOBJ_PLAYER;
        map->myObj = o;
        return o;
    }

    // One frame of the game: the record's update, then the map's (objects move).
    void Frame(uint32_t ms = 33) {
        clock.advanceMs(ms);
        player->Update();
        map->Update();
    }

    // Every request sent since the last call, in order.
    std::vector<FakeGameServer::Request> Sent() {
        player->SendCmd(kMarkGroup, 0);
        ++m_marks;
        EXPECT_TRUE(server.WaitForRequest(kMarkGroup, 0, m_marks));
        std::vector<FakeGameServer::Request> all = server.Requests(), out;
        size_t marks = 0;
        for (const auto& r : all) {
            if (r.group == kMarkGroup) {
                ++marks;
                continue;
            }
            if (marks == m_marks - 1) out.push_back(r);
        }
        return out;
    }
    // The requests of one group and command since the last call, as (u16, u16) pairs for
    // walks or raw payloads otherwise.
    static std::vector<std::pair<int, int>> Walks(const std::vector<FakeGameServer::Request>& sent) {
        std::vector<std::pair<int, int>> out;
        for (const auto& r : sent)
            if (r.group == 101 && r.cmd == 16 && r.payload.size() == 4)
                out.emplace_back(r.payload[0] | (r.payload[1] << 8), r.payload[2] | (r.payload[3] << 8));
        return out;
    }
    static size_t Count(const std::vector<FakeGameServer::Request>& sent, uint8_t group, uint8_t cmd) {
        size_t n = 0;
        for (const auto& r : sent) n += r.group == group && r.cmd == cmd;
        return n;
    }

    FakeGameServer server;
    std::unique_ptr<UserData> player;
    MapAIObj* own = nullptr;

private:
    UserData* m_prevChar = nullptr;
    size_t m_marks = 0;
};
