/*
 * Loads small config tables from a temporary folder and lets tests change item state the way the
 * server would. Give, Extend and Remove pack bytes into a group 200 packet, hand it to the synced
 * data and run Frame, which carries the change on to the centers and the menu. Requests go the
 * other way: after Connect, Sent closes the current batch with a fence request and returns what
 * the server recorded since the previous fence. Runs, Effect and Caption then read back what the
 * windows show.
 */
#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "HudFixture.h"
#include "data/EquipConfig.h"
#include "data/ItemConfig.h"
#include "data/MallConfig.h"
#include "engine/base/FileUtils.h"
#include "net/PacketCenter.h"
#include "state/AmzDataManager.h"
#include "state/EquipCenter.h"
#include "state/ItemCenter.h"
#include "state/ItemObj.h"
#include "state/StatePackets.h"
#include "state/TipCapture.h"
#include "support/FakeGameServer.h"
#include "support/PacketPump.h"
#include "support/ScopedResourceRoot.h"
#include "support/TempDir.h"
#include "ui/SpecialTextCenter.h"

// The HUD fixture with small item tables, items given through the synced records and the
// packet center connected to a loopback server that keeps every request in order.
class ItemWindowFixture : public HudFixture {
protected:
    static constexpr uint8_t kMarkGroup = 250;  // a request no one else sends: the capture's fence

    // Equipment 100 (weapon, set 5), 101 (clothes, quality 2), 102 (fashion), 103 (weapon,
    // quality 2); gems 205 and 207; potions 300 and 303; a gift pack 400; a country card;
    // a quality the colour table lacks (600); an expiring item (700); a stone-less gem 208;
    // fashion with a skin at the full-body bound (170) and above it (171).
    virtual const char* Items() {
        // The result is a bare pointer, so an override that assembles its text has to keep the
        // string alive, for instance in a member, until SetUp has written it out.
        return "[100]\nname=Blade\nspr=1001\ntype=2\nslot=0\nquatity=1\njob=11111\nFlag=111111111111\nlife=100\nad=50\n"
               "dura=100\nprice=30\ngroup=5\n"
               "[101]\nname=Coat\nspr=1002\ntype=2\nslot=1\nquatity=2\njob=00110\nFlag=100000000000\nadDef=40\nlv=10\n"
               "dura=80\n"
               "[102]\nname=Gown\ntype=2\nslot=9\nquatity=3\nFlag=111111111111\n"
               "[103]\nname=Axe\nlv=10\nbindtype=0\ntype=2\nslot=0\nquatity=2\njob=11111\nFlag=111111111111\nlife=80\nad=70\ndura=100\n"
               "[205]\nname=Ruby\ndesc=Red\nspr=2001\ntype=5\nad=7\ndura=206\nnum=99\nquatity=2\nFlag=111111111111\n"
               "[207]\nname=Opal\ntype=5\nhit=9\nnum=99\nFlag=111111111111\n"
               "[208]\nname=Glass\ntype=5\nnum=99\n"
               "[300]\nname=Potion\ntype=6\nnum=20\nFlag=111111111111\ncdpos=3\nitemcd=1000\n"
               "[303]\nname=Elixir\ntype=6\nnum=20\nlv=60\nFlag=111111111111\n"
               "[400]\nname=Pack\ntype=3\nnum=20\nFlag=111111111111\n"
               "[45015]\nname=Card\ntype=1\nnum=1\nFlag=111111111111\n"
               "[600]\nname=Odd\ntype=0\nquatity=9\n"
               "[700]\nname=Lamp\ntype=1\ntimelimit=1\nFlag=111111111111\n"
               "[170]\nname=Suit\ntype=2\nslot=9\nskin=1500\n"
               "[171]\nname=Cape\ntype=2\nslot=9\nskin=1501\n";
    }

    void SetUp() override {
        HudFixture::SetUp();
        // Called from SetUp and not from a constructor, so a derived fixture's Items() is the one
        // that runs.
        Write("items.txt", Items());
        // Section 5 matches group=5 of item 100, and its id list ties 100 and 101 together, with a
        // text for one piece and another for two.
        Write("group.txt", "[5]\nname=Set\nid=100,101\ncount=2\nneedcnt1=1\ntxt1=One\nneedcnt2=2\ntxt2=Two\n");
        Write("eat.txt", "[header]\nsort=010000000\n[1]\ndamage=5\ndefense=3\n[2]\ndamage=9\ndefense=6\n");
        Write("attach.txt", "[7]\nbaseatr=10|0|20|30\nrandomatr=5|0|4|0\n");
        Write("shop.txt", "[3]\nitemcount=1\nitemid1=300\nitemprice1=40\n");
        {
            // The bare file names below resolve against the temporary folder only while this
            // object lives, so every load has to stay inside the block.
            ScopedResourceRoot at(tables.path(), {});
            itemTable.reset(new ItemConfig);
            itemTable->LoadFile("items.txt");
            groups.reset(new EquipGroupConfig);
            groups->LoadFile("group.txt");
            eat.reset(new EquipEatConfig);
            eat->LoadFile("eat.txt");
            attach.reset(new EquipAttrConfig);
            attach->LoadFile("attach.txt");
            shops.reset(new ShopConfig);
            shops->LoadFile("shop.txt");
        }
        // Borrowed from the player, which exists only once the base SetUp has run; the fixture
        // empties it in TearDown but doesn't own it.
        items = player->itemCenter;
        player->job = 1;
        player->sex = 1;
        player->level = 50;
        // The result is dropped on purpose, so that a tip raised during setup isn't mistaken for
        // one the test caused.
        TakeLastTip();
    }
    void TearDown() override {
        // Tests that never connected leave the packet center alone.
        if (connected) {
            g_packetCenter.DisConnectServer();
            g_packetCenter.Stop();
        }
        // Items and synced records go first, while the tables that describe them still exist; the
        // tables then go in the reverse of their loading order.
        items->ClearItems();
        player->amzData->ClearData();
        shops.reset();
        attach.reset();
        eat.reset();
        groups.reset();
        itemTable.reset();
        HudFixture::TearDown();
    }
    void Write(const char* name, const char* text) { std::ofstream(tables.file(name), std::ios::binary) << text; }

    void Connect() {
        // A failed assertion leaves only this method, not the calling test, and the flag stays
        // false.
        ASSERT_TRUE(StartAndConnect(server));
        connected = true;
    }
    // Every request sent since the last call, as group, command and payload, in order.
    std::vector<std::vector<uint8_t>> Sent() {
        // The fence follows all earlier requests on the same connection, so once the server has
        // it, they have arrived too.
        player->SendCmd(kMarkGroup, 0);
        ++marks;
        // The count is cumulative because the server keeps old fences. A timeout is recorded as a
        // failure, but the method still returns what it finds.
        EXPECT_TRUE(server.WaitForRequest(kMarkGroup, 0, marks));
        std::vector<std::vector<uint8_t>> out;
        size_t seen = 0;
        for (const auto& r : server.Requests()) {
            if (r.group == kMarkGroup) {
                ++seen;
                continue;
            }
            // Keeps only the batch between the last two fences: on the third call marks is 3, so
            // requests are taken while seen is 2. On the first call that means everything before
            // the first fence.
            if (seen != marks - 1) continue;
            std::vector<uint8_t> b{r.group, r.cmd};
            b.insert(b.end(), r.payload.begin(), r.payload.end());
            out.push_back(b);
        }
        return out;
    }
    // Lays the bytes out as Sent does, so the two can be compared directly.
    static std::vector<uint8_t> Req(uint8_t group, uint8_t cmd, const std::vector<uint8_t>& payload) {
        std::vector<uint8_t> b{group, cmd};
        b.insert(b.end(), payload.begin(), payload.end());
        return b;
    }
    // A bare command: eleven zero bytes of payload.
    static std::vector<uint8_t> Bare(uint8_t group, uint8_t cmd) { return Req(group, cmd, std::vector<uint8_t>(11, 0)); }

    // An item record through the synced records and one frame of the centers.
    ItemObj* Give(int index, int base, int count, int place = 0, int pos = 0, int expire = 0) {
        Bytes b;
        // The 32 is the byte size of the eight values after it, four bytes each; adding a value
        // means raising it too.
        b.u8(1).i32(index).i32(32).i32(0).i32(index).i32(base).i32(count).i32(place).i32(pos).i32(expire).i32(0);
        PacketCopy p(200, 0, b);
        player->amzData->PacketProcess(p.packet);
        Frame();
        // Looked up only after Frame, since the centers take the record in during their updates.
        return items->GetItemByIndex(index);
    }
    // The equipment extension of an item: values 0 to 11 (3 star, 8 sockets, 9 and 10 stones,
    // 11 refining); value 2 names the item.
    void Extend(int index, const std::vector<int32_t>& values) {
        Bytes b;
        b.u8(2).i32(index).i32(48);
        // Values not given are sent as zero, and value 2 is always the index, whatever the caller
        // passed: Extend(7, {1, 2, 3, 4}) sends 1, 2, 7, 4 and eight zeros.
        for (int i = 0; i < 12; ++i) b.i32(i == ItemObj::EX_ITEM ? index : i < int(values.size()) ? values[i] : 0);
        PacketCopy p(200, 0, b);
        player->amzData->PacketProcess(p.packet);
        Frame();
    }
    // Uses command 2 where Give uses 0, and sends just the record kind and the index, with no size
    // or values. The extension that Extend stores under kind 2 isn't named here.
    void Remove(int index) {
        Bytes b;
        b.u8(1).i32(index);  // the item's record
        PacketCopy p(200, 2, b);
        player->amzData->PacketProcess(p.packet);
        Frame();
    }
    // The synced data updates first and the menu last, so a record fed before the call can reach
    // the windows within one frame.
    void Frame() {
        player->amzData->Update();
        items->Update();
        player->equipCenter->Update();
        menu->Update();
    }
    // The text runs of a rich-text component, joined.
    static std::string Runs(DComponent* c) {
        std::string s;
        if (!c || !c->pSText) return s;
        xnList* runs = c->pSText->pListSText;
        for (int i = 0; i < runs->nCount; i++) {
            STextObj* run = static_cast<STextObj*>(runs->pItems[i]);
            // A line break becomes a bar, but not at the very start: "One" followed by "Two" on a
            // new line gives "One|Two".
            if (run->bNewLine && !s.empty()) s += "|";
            s += run->szText ? run->szText : "";
        }
        return s;
    }
    // Returns the first effect found in the slot, or 0 when there is none. Unlike Runs, it needs a
    // component that isn't null.
    static int Effect(DComponent* c, int slot) {
        for (int i = 0; i < c->pListEffect->nCount; i++) {
            DCompEffect* e = static_cast<DCompEffect*>(c->pListEffect->pItems[i]);
            if (e->nSlot == slot) return e->nEffectID;
        }
        return 0;
    }
    // A missing component and a missing caption both give an empty string, so comparing with ""
    // doesn't prove that the component exists.
    std::string Caption(const char* form, const char* name) {
        DComponent* c = Comp(form, name);
        return c && c->szCaption ? c->szCaption : "";
    }

    TempDir tables;
    std::unique_ptr<ItemConfig> itemTable;
    std::unique_ptr<EquipGroupConfig> groups;
    std::unique_ptr<EquipEatConfig> eat;
    std::unique_ptr<EquipAttrConfig> attach;
    std::unique_ptr<ShopConfig> shops;
    ItemCenter* items = nullptr;
    FakeGameServer server;
    bool connected = false;
    // Fences sent so far in this test; it must grow by one with each fence, or Sent picks the
    // wrong batch.
    size_t marks = 0;
};
