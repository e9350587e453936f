/*
 * Puts pets, mounts and items into the client's state from hand-built packets, and records what
 * the client asks of a loopback server in return. AddPet, AddHorse and Give each build a record,
 * pass it straight to the matching listener and run Frame so that the centers and the menu catch
 * up. SetUp already connects, so a test can act on a window and then call Sent for the pet and
 * mount requests that followed. Ids builds payloads to compare them with.
 */
#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "support/ComponentClick.h"
#include "HudFixture.h"
#include "data/CfgObjSkin.h"
#include "data/HorseBaseCfg.h"
#include "data/ItemConfig.h"
#include "data/SkillConfig.h"
#include "data/SlaveBaseCfg.h"
#include "engine/base/FileUtils.h"
#include "net/PacketCenter.h"
#include "net/ZPacket.h"
#include "state/AmzDataManager.h"
#include "state/ClientFlagCenter.h"
#include "state/HorseCCenter.h"
#include "state/ItemCenter.h"
#include "state/SlaveCCenter.h"
#include "state/SlavePacket.h"
#include "support/FakeGameServer.h"
#include "support/PacketPump.h"
#include "support/QuestionBox.h"
#include "support/ScopedResourceRoot.h"
#include "support/TempDir.h"
#include "ui/CCtrlFrame.h"
#include "windows/hud/MyMessageBox.h"

// The HUD fixture with pet, mount, skin, skill and item tables of its own, the packet
// center connected to a loopback server that keeps the requests, and helpers that feed the
// pet, mount and item packets the server would send.
class PetFixture : public HudFixture {
protected:
    // Has to differ from kPetGroup, so that the filter in Sent drops the fence itself.
    static constexpr uint8_t kMarkGroup = 250;
    // The pet and mount group, its records 89 and 70 bytes: the wire's own numbers, not the
    // layout constants the test server shares.
    static constexpr uint8_t kPetGroup = 201;

    void SetUp() override {
        HudFixture::SetUp();
        // Pet 100 names 200 as its exchange target, which exists, while 200 names 999, which has
        // no section. The six pets cover qualities 0 to 4.
        Write("pets.txt",
              "[100]\nname=fox\nhp=100\nquality=1\nskin=1101\nlvlimit=20\nexchangelv=0\nexchangeid=200\nexchangecost=300|300\n"
              "[200]\nname=big fox\nquality=3\nskin=1102\nexchangelv=1\nexchangeid=999\n"
              "[300]\nname=cub\nquality=0\nskin=1101\n"
              "[400]\nname=star\nquality=4\nskin=1101\nexchangelv=3\n"
              "[500]\nname=bird\nquality=2\nskin=1101\nexchangelv=2\n"
              "[600]\nname=owl\nquality=0\nskin=1102\n");
        Write("petlv.txt", "[1]\nexp=100\n[2]\nexp=200\n[3]\nexp=300\n");
        Write("strengthen.txt", "[1]\nparam=2\nparamper=91\nparamgoldneed=10\nparamcostneed=1\nparamlvneed=0\n"
                                "[2]\nparam=4\nparamper=82\nparamgoldneed=20\nparamcostneed=2\nparamlvneed=1\n");
        Write("variat.txt", "[1]\nrlt1=150\ngoldcost=500\nsucper=100\nsupport1=500\nsupport2=750\nsupport3=1000\nsupport4=1500\n"
                            "[2]\nrlt1=250\ngoldcost=900\nsucper=50\nsupport1=100\nsupport2=200\nsupport3=300\nsupport4=400\n");
        // The four skins of mount 10 all have sections in skins.txt; the other mounts have just
        // the first one.
        Write("horses.txt", "[10]\nname=bay\nquality=1\nskin=4001|4002|4003|4004\nlvlimit=80\nspeed=150\n"
                            "[1002]\nname=dun\nquality=2\nskin=4001\n"
                            "[30]\nname=black\nquality=3\nskin=4001\n"
                            "[40]\nname=grey\nquality=0\nskin=4001\n"
                            "[50]\nname=roan\nquality=2\nskin=4001\n");
        Write("horselv.txt", "[1]\nexp=10\n[2]\nexp=20\n[3]\nexp=30\n[4]\nexp=40\n[5]\nexp=50\n");
        // The entries differ on purpose: 4002 points to 4001 through realid and has its own scale,
        // and 4004 has no rectangle at all.
        Write("skins.txt", "[1101]\nhead=1101\nscale=90\n[1102]\nhead=1102\nscale=120\n"
                           "[4001]\nhead=4001\nrctcnt=1\ntop1=10\nheight1=30\n[4002]\nrealid=4001\nhead=4002\nscale=110\nrctcnt=1\ntop1=20\nheight1=40\n"
                           "[4003]\nhead=4003\nrctcnt=1\ntop1=0\nheight1=10\n[4004]\nhead=4004\n");
        Write("skills.txt", "[401]\nname=bite\nico=31\ntype=1\nlvcnt=1\n");
        Write("items.txt", "[20002]\nname=hay\nspr=52\ntype=6\nnum=99\n[20003]\nname=oats\nspr=53\ntype=6\nnum=99\n"
                           "[20004]\nname=stone\nspr=54\ntype=6\nnum=99\n[20006]\nname=pill\nspr=56\ntype=6\nnum=99\n"
                           "[30017]\nname=life\nspr=57\ntype=6\nnum=99\n[40001]\nname=book\nspr=41\ntype=4\nnum=9\n");
        {
            // Relative names are found in the temporary folder only within this block. The pet and
            // mount configs each take two files, the second holding the experience per level.
            ScopedResourceRoot at(dir.path(), {});
            pets.reset(new SlaveBaseCfg());
            pets->LoadFile("pets.txt");
            pets->LoadLvFile("petlv.txt");
            strengthen.reset(new SlaveStrengthenCfg());
            strengthen->LoadFile("strengthen.txt");
            variat.reset(new SlaveVariatCfg());
            variat->LoadFile("variat.txt");
            horseCfg.reset(new HorseBaseCfg());
            horseCfg->LoadFile("horses.txt");
            horseCfg->LoadLvFile("horselv.txt");
            skins.reset(new CfgObjSkin());
            skins->InitFile("skins.txt");
            skills.reset(new SkillConfig());
            skills->LoadFile("skills.txt");
            items.reset(new ItemConfig());
            items->LoadFile("items.txt");
        }
        player->level = 60;
        // Far above the gold costs in the tables, such as goldcost=900, so a test about a shortage
        // has to lower it first.
        player->money = 100000000;
        player->rmb = 10000;
        // If this fails, the test body is skipped but TearDown still runs.
        ASSERT_TRUE(StartAndConnect(server));
    }
    void TearDown() override {
        // The client side is shut down before the server it talks to.
        g_packetCenter.DisConnectServer();
        g_packetCenter.Stop();
        server.Stop();
        // The centers are emptied while the player and the config tables are still there.
        player->slaveCenter->ClearList();
        player->horseCenter->ClearList();
        player->itemCenter->ClearItems();
        player->amzData->ClearData();
        // The base teardown runs before the tables go, so anything it closes can still look up its
        // entries. The tables are then released in the reverse of their loading order.
        HudFixture::TearDown();
        items.reset();
        skills.reset();
        skins.reset();
        horseCfg.reset();
        variat.reset();
        strengthen.reset();
        pets.reset();
    }
    void Write(const char* name, const char* text) { std::ofstream(dir.file(name), std::ios::binary) << text; }

    // Packets of group 201 as the server sends them.
    void Feed(PacketListener* to, uint8_t cmd, const std::vector<uint8_t>& payload) {
        // The packet bypasses the socket, so there is nothing to wait for. The clone belongs to
        // this method and is freed once the listener returns; callers run Frame themselves.
        std::vector<uint8_t> wire = FakeGameServer::Frame(kPetGroup, cmd, payload);
        ZPacket* p = ZPacket::Clone(wire.data(), wire.size());
        to->PacketProcess(p);
        ZPacket::Free(p);
    }
    static void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
        // Lowest byte first: 300 is written as 2C 01 00 00. The four bytes must already exist in
        // the vector, as nothing here grows it.
        for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(v >> (8 * i));
    }
    std::vector<uint8_t> PetRecord(uint32_t id, int base, int level, int hp = 50, int life = 100, const char* name = "pet") {
        // Bytes that aren't set below stay zero, so a test that needs another field can patch the
        // returned vector before feeding it.
        std::vector<uint8_t> b(89, 0);
        Put32(b, 4, id);
        // The name fills at most bytes 8 to 27. A longer one is cut there, since the base id
        // starts at byte 28, and a name of 20 characters has no closing zero.
        for (size_t i = 0; name[i] && i < 20; ++i) b[8 + i] = uint8_t(name[i]);
        Put32(b, 28, uint32_t(base));
        // The level is a single byte, so 256 would arrive as 0. The fields after it are packed
        // without alignment.
        b[33] = uint8_t(level);
        Put32(b, 39, uint32_t(hp));
        Put32(b, 43, uint32_t(life));
        return b;
    }
    // The name is always the default one; for another, pass a PetRecord to Feed and then call
    // Frame.
    void AddPet(uint32_t id, int base, int level, int hp = 50, int life = 100) {
        Feed(player->slaveCenter, 1, PetRecord(id, base, level, hp, life));
        Frame();
    }
    // The id, base and level sit at the same offsets as in PetRecord, but experience follows the
    // level directly, at byte 34.
    static std::vector<uint8_t> HorseRecord(uint32_t id, int base, int level, int exp = 0, int devour = 0, int potential = 0) {
        std::vector<uint8_t> b(70, 0);
        Put32(b, 4, id);
        b[8] = 'h';
        Put32(b, 28, uint32_t(base));
        b[33] = uint8_t(level);
        Put32(b, 34, uint32_t(exp));
        Put32(b, 38, uint32_t(devour));
        // 42 + 24 is 66, so this value takes the last four of the 70 bytes, and the 24 bytes
        // before it stay zero.
        Put32(b, 42 + 24, uint32_t(potential));
        return b;
    }
    void AddHorse(uint32_t id, int base, int level, int exp = 0, int devour = 0, int potential = 0) {
        Feed(player->horseCenter, 131, HorseRecord(id, base, level, exp, devour, potential));
        Frame();
    }
    // A stack of an item in the bag, through the item records of group 200.
    void Give(int index, int base, int count) {
        // One kind byte and ten 32-bit values make 41 bytes; the 32 counts the eight values after
        // it. The index is also sent as the position, so stacks with different indexes don't share
        // a place.
        std::vector<uint8_t> b{1};
        for (int v : {index, 32, 0, index, base, count, 0, index, 0, 0}) {
            // Room is made first because Put32 only overwrites existing bytes.
            b.resize(b.size() + 4);
            Put32(b, b.size() - 4, uint32_t(v));
        }
        std::vector<uint8_t> wire = FakeGameServer::Frame(AmzDataManager::kGroup, 0, b);
        ZPacket* p = ZPacket::Clone(wire.data(), wire.size());
        player->amzData->PacketProcess(p);
        ZPacket::Free(p);
        Frame();
    }
    // Writes the map directly, without a packet or a frame, and adds the flag if it is absent.
    // Call Frame afterwards if the menu should react.
    void SetFlag(unsigned short id, int value) { player->flagCenter->mapFlag[id] = value; }
    // One frame of the centers and the main menu.
    void Frame() {
        // The synced data comes first because Give delivers its records there, and the menu comes
        // last so that it sees the updated centers.
        player->amzData->Update();
        player->itemCenter->Update();
        player->slaveCenter->Update();
        player->horseCenter->Update();
        menu->Update();
    }
    // A tap on a component of a list part, as the part delivers it.
    void ClickPart(const char* form, int part, const char* name) {
        CCtrlFrame* frame = Form(form)->pFrame;
        // This ends only ClickPart; the calling test goes on with the failure recorded.
        ASSERT_NE(frame, nullptr) << form;
        ClickComponent(frame->GetFPComp(part, name),
                       std::string(form) + " part " + std::to_string(part) + "/" + name);
    }
    // Answers the open question box (1 first button, 0 second); false when none waits.
    bool Answer(int answer) { return AnswerQuestion(answer); }
    std::string Caption(const char* form, const char* name) {
        // An absent component reads the same as an empty caption.
        DComponent* c = Comp(form, name);
        return c && c->szCaption ? c->szCaption : "";
    }
    // The requests of group 201 sent since the last call, as (command, payload).
    std::vector<std::pair<int, std::vector<uint8_t>>> Sent() {
        player->SendCmd(kMarkGroup, 0);
        // Waits for the fence just sent, counted from the start of the test, which shows that the
        // requests before it have arrived as well.
        EXPECT_TRUE(server.WaitForRequest(kMarkGroup, 0, ++m_marks));
        std::vector<std::pair<int, std::vector<uint8_t>>> out;
        // A copy, so the loop and the new m_seen below refer to the same set of requests.
        const std::vector<FakeGameServer::Request> all = server.Requests();
        // Starts where the last call stopped: with 5 requests already seen, it begins at index 5.
        // The first call also covers whatever was sent while connecting.
        for (size_t i = m_seen; i < all.size(); ++i)
            if (all[i].group == kPetGroup) out.push_back({all[i].cmd, all[i].payload});
        // Moves past requests of other groups too, so those are dropped for good and don't turn up
        // in a later call.
        m_seen = all.size();
        return out;
    }
    // Packs the values as requests carry them: {7, 300} becomes 07 00 00 00 2C 01 00 00.
    static std::vector<uint8_t> Ids(std::initializer_list<uint32_t> values) {
        std::vector<uint8_t> b(values.size() * 4);
        size_t at = 0;
        for (uint32_t v : values) {
            Put32(b, at, v);
            at += 4;
        }
        return b;
    }

    TempDir dir;
    FakeGameServer server;
    std::unique_ptr<SlaveBaseCfg> pets;
    std::unique_ptr<SlaveStrengthenCfg> strengthen;
    std::unique_ptr<SlaveVariatCfg> variat;
    std::unique_ptr<HorseBaseCfg> horseCfg;
    std::unique_ptr<CfgObjSkin> skins;
    std::unique_ptr<SkillConfig> skills;
    std::unique_ptr<ItemConfig> items;

private:
    size_t m_marks = 0;
    // An index into the server's full request list, fences included, so it is not the number of
    // requests returned.
    size_t m_seen = 0;
};
