/*
 * Sets up a player and three small tables for tests of trade windows, then lets a test feed server
 * records in and look at what the client sends back. SetUp writes the tables to a temporary folder
 * and loads them after the base fixture is ready. Give and Extend build record packets and hand
 * them to the player's amzData, and Frame carries them on to the item and equipment centers. A
 * test then fires handlers through Click or ClickPart and reads the outcome through Caption or
 * Requests.
 */
#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "data/EquipConfig.h"
#include "data/ItemConfig.h"
#include "engine/base/FileUtils.h"
#include "state/AmzDataManager.h"
#include "state/EquipCenter.h"
#include "state/CenterFixture.h"
#include "state/ItemCenter.h"
#include "state/ItemObj.h"
#include "state/UserData.h"
#include "support/ScopedResourceRoot.h"
#include "support/TempDir.h"
#include "ui/CCtrlFrame.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"

// The main menu over the client's forms, a player record on a loopback server and small
// item, star and refining tables of the trade windows' own.
class TradeFixture : public CenterFixture {
protected:
    // Items: a potion stack, gear of two slots, a fashion piece, gems, the stones and tools.
    static constexpr int kPotion = 1001, kRed = 1003, kSword = 10001, kHelmet = 10002, kFashion = 10009;
    // These numbers must match the sections SetUp writes. Section 205 has dura=206, the next gem,
    // while 207 has dura=999, a number without a section in the table.
    static constexpr int kGem = 205, kGemNext = 206, kGemLost = 207;
    static constexpr int kStarStone = 20000, kBoreTool = 20001, kTransferStone = 20005;

    void SetUp() override {
        CenterFixture::SetUp();
        write("items.txt",
              "[1001]\nname=Potion\ntype=6\nnum=99\nspr=3\n"
              "[1003]\nname=Red\ntype=6\nnum=1\nquatity=5\n"
              "[10001]\nname=Sword\ntype=2\nslot=0\nquatity=1\njob=01000\nlv=12\nad=150\nlife=40\nhit=9\n"
              "[10002]\nname=Helmet\ntype=2\nslot=3\nquatity=2\njob=00100\nadDef=30\n"
              "[10003]\nname=Boots\ntype=2\nslot=4\nquatity=3\nadDef=20\n"
              "[10004]\nname=Plain\ntype=2\nslot=0\nquatity=0\nad=5\n"
              "[10005]\nname=Axe\ntype=2\nslot=0\nquatity=1\nad=150\n"
              "[10009]\nname=Gown\ntype=2\nslot=9\nquatity=2\nlife=10\n"
              "[205]\nname=Ruby1\ntype=5\nad=7\ndura=206\n"
              "[206]\nname=Ruby2\ntype=5\nad=12\nhit=2\n"
              "[207]\nname=Odd\ntype=5\ndura=999\n"
              "[20000]\nname=StarStone\ntype=0\nnum=99\n"
              "[20001]\nname=Drill\ntype=0\nnum=99\n"
              "[20005]\nname=Shift\ntype=0\nnum=99\n");
        // Section 0 asks for two of item 20000, which is kStarStone, so the two tables must change
        // together.
        write("star.txt",
              "[0]\nitemID=20000\nitemCnt=2\n[1]\nper=500\nsuccess=90\ngold=1000\n[2]\nper=1200\nsuccess=70\ngold=3000\n");
        write("eat.txt", "[0]\nsort=011110001\n[1]\nexp=50\ndamage=5\ndefense=3\n[2]\nexp=80\ndamage=9\ndefense=6\n");
        items.reset(new ItemConfig);
        LoadTable(*items, dir.path(), "items.txt");
        star.reset(new EquipStarConfig);
        LoadTable(*star, dir.path(), "star.txt");
        eat.reset(new EquipEatConfig);
        LoadTable(*eat, dir.path(), "eat.txt");
        // Level 50 lies above the Sword's lv of 12, and the money covers both gold values of the
        // star table, 1000 and 3000.
        player->level = 50;
        player->job = 1;
        player->money = 1000000;
        Sent(0);  // nothing of the set-up counts
    }
    // Items and records go while the tables still exist, and the tables go before the base fixture
    // is torn down.
    void TearDown() override {
        player->itemCenter->ClearItems();
        player->amzData->ClearData();
        eat.reset();
        star.reset();
        items.reset();
        CenterFixture::TearDown();
    }
    // The temporary stream closes at the end of the statement, so the file is complete before
    // LoadTable reads it.
    void write(const char* name, const char* text) { std::ofstream(dir.file(name), std::ios::binary) << text; }

    // An item record through group 200 and one pass of the centers.
    ItemObj* Give(int index, int base, int count, int place = ItemObj::PLACE_BAG, int pos = 0, int bound = 0) {
        Bytes b;
        // The 32 is the byte length of the eight 32-bit values after it; adding a value means
        // raising it by 4.
        b.u8(1).i32(index).i32(32).i32(0).i32(index).i32(base).i32(count).i32(place).i32(pos).i32(0).i32(bound);
        PacketCopy p(AmzDataManager::kGroup, 0, b);
        player->amzData->PacketProcess(p.packet);
        Frame();
        return player->itemCenter->GetItemByIndex(index);
    }
    // The equipment extension of an item (values by extension index, star state at 3); value
    // 2 names the item.
    void Extend(int index, std::vector<int32_t> values) {
        // The list is padded with zeros or cut to 12 values, which the length 48 below relies on.
        // Extend(7, {0, 0, 0, 4}) sends record 10007 with 7 at value 2, 4 at value 3 and zeros
        // elsewhere.
        values.resize(12, 0);
        values[ItemObj::EX_ITEM] = index;
        Bytes b;
        b.u8(2).i32(10000 + index).i32(48);
        for (int32_t v : values) b.i32(v);
        PacketCopy p(AmzDataManager::kGroup, 0, b);
        player->amzData->PacketProcess(p.packet);
        Frame();
    }
    // One pass in the order the data travels; Give looks its item up right after it.
    void Frame() {
        player->amzData->Update();
        player->itemCenter->Update();
        player->equipCenter->Update();
    }
    // Calls the handler directly, without a touch or hit test. A failed ASSERT leaves only this
    // helper, and the calling test runs on.
    void Click(DComponent* c) {
        ASSERT_NE(c, nullptr);
        ASSERT_NE(c->pfnEvent, nullptr) << c->szName;
        InterfaceEvent ev{0, 0, INTERFACE_EVENT_CLICK, c};
        c->pfnEvent(&ev, c->pEventParam);
    }
    void Click(const char* form, const char* name) { Click(ui->GetComponent(form, name)); }
    DForm* Form(const char* name) { return ui->GetDForm(name); }
    static void ClickPart(CCtrlFrame* frame, int row, const char* part) {
        ASSERT_NE(frame, nullptr);
        ASSERT_NE(frame->pfnEventEx, nullptr);
        frame->pfnEventEx(row, const_cast<char*>(part), frame->pParam);
    }
    // A null component and a missing caption both give an empty string, so a test for an empty
    // caption should check the component too.
    static std::string Caption(DComponent* c) { return c && c->szCaption ? c->szCaption : ""; }
    std::string Caption(const char* form, const char* name) { return Caption(ui->GetComponent(form, name)); }
    // Requests of a group as (command, payload) pairs.
    std::vector<std::pair<int, std::vector<uint8_t>>> Requests(uint8_t group) {
        std::vector<std::pair<int, std::vector<uint8_t>>> out;
        for (const auto& r : Sent(group)) out.push_back({r.cmd, r.payload});
        return out;
    }

    TempDir dir;
    std::unique_ptr<ItemConfig> items;
    std::unique_ptr<EquipStarConfig> star;
    std::unique_ptr<EquipEatConfig> eat;
};
