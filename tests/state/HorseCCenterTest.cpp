/*
 * Drives the player's mount center through packets and direct requests, with small config tables
 * written to a temporary folder. Packets change the stored mounts, and Update then works out
 * attributes and skins and drops removed mounts, so tests call it before reading derived values.
 * Requests run their checks in a fixed order and end in a tip, a question or a result of 1. The
 * item count comes from a replaceable function pointer, which lets a test set the bag to any
 * number. The last test repeats the packets as raw bytes.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "StateFixture.h"
#include "StatePackets.h"
#include "TipCapture.h"
#include "data/CfgObjSkin.h"
#include "data/HorseBaseCfg.h"
#include "engine/base/FileUtils.h"
#include "state/BagQuery.h"
#include "state/HorseCCenter.h"
#include "state/SlavePacket.h"
#include "support/ScopedMainMenu.h"
#include "support/ScopedResourceRoot.h"
#include "support/TempDir.h"
#include "ui/DToopTipCenter.h"
#include "ui/ToopTip9Spr.h"
#include "windows/hud/MainMenu.h"
#include "windows/hud/MyMessageBox.h"
#include "world/MapAIObj.h"
#include "world/MapControl.h"

using namespace SlavePacket;

namespace {

// Builds one 70-byte record. The seven cultivated values are 5, -500, four zeros and the
// potential, so index 6 is the one that cultivation requests check. The -500 is there to push mp
// below zero.
Bytes& horseRecord(Bytes& b, uint32_t id, int32_t base, uint8_t level, int32_t exp = 0, int32_t potential = 0,
                   const std::string& name = "horse") {
    b.u32(7).u32(id).text(name, 20).i32(base).u8(0).u8(level).i32(exp).i32(0);
    b.i32(5).i32(-500).i32(0).i32(0).i32(0).i32(0).i32(potential);
    return b;
}

int s_bag = 0;
// Ignores the item asked for: each kind of item appears to be held s_bag times.
int bagCount(int) { return s_bag; }

class HorseCCenterTest : public StateFixture {
protected:
    void SetUp() override {
        StateFixture::SetUp();
        // Each temporary stream closes at its semicolon, so the files are complete before they are
        // loaded. Base 10 has four skins and a limit of 80; base 20 has a single skin and a limit
        // of 3, for the edge cases.
        std::ofstream(dir.path() + "/HorseBaseCfg.txt")
            << "[10]\nhp=100\nmp=50\nhpup=10\nmpup=1\nlvlimit=80\nskin=501|502|503|504\n"
               "[20]\nlvlimit=3\nskin=601\n";
        std::ofstream(dir.path() + "/HorseLv.txt") << "[1]\nexp=100\n[2]\nexp=200\n[3]\nexp=300\n";
        std::ofstream(dir.path() + "/Skin.txt") << "[500]\n[501]\n[502]\n[503]\n[504]\n[601]\n";
        {
            // The resource root is switched only while the tables load; the file names below are
            // relative to it.
            ScopedResourceRoot at(dir.path());
            base = std::make_unique<HorseBaseCfg>();
            base->LoadFile("HorseBaseCfg.txt");
            base->LoadLvFile("HorseLv.txt");
            skins = std::make_unique<CfgObjSkin>();
            skins->InitFile("Skin.txt");
        }
        center = player->horseCenter;
        // Held in an optional so that the menus are built after the base fixture is up and
        // destroyed before it goes down.
        menus.emplace();
        prevCount = BagQuery::pfnCount;
        prevType = BagQuery::pfnType;
        BagQuery::pfnCount = bagCount;
        s_bag = 0;
        player->level = 10;
    }
    void TearDown() override {
        BagQuery::pfnCount = prevCount;
        // Mounts point into the skin table through pNextSkin, so the list is emptied before the
        // tables are freed.
        center->ClearList();
        menus.reset();
        skins.reset();
        base.reset();
        StateFixture::TearDown();
    }
    int Send(uint8_t cmd, const std::vector<uint8_t>& payload) {
        PacketCopy copy(kGroup, cmd, payload);
        return center->PacketProcess(copy.packet);
    }
    // Update follows at once because skinId, pNextSkin and attrs are derived there and not while
    // the packet is read. Sending an id again gives that mount its new values.
    void AddHorse(uint32_t id, int32_t base, uint8_t level, int32_t exp = 0, int32_t potential = 0) {
        Bytes b;
        Send(CMD_HORSE_ONE, horseRecord(b, id, base, level, exp, potential));
        center->Update();
    }
    // Reading a tip also takes it away, so an empty string afterwards means that no new tip was
    // raised since the last look.
    std::string LastTip() { return TakeLastTip(); }
    MainMenu::AskFn AskHandler() const { return pMainMenu->pMessageBox->pfnCallback; }
    // Called before a request that should ask something, so that a handler left by an earlier
    // question cannot satisfy the check.
    void ClearAsk() { pMainMenu->pMessageBox->pfnCallback = nullptr; }

    TempDir dir;
    BagQuery::CountFn prevCount = nullptr;
    BagQuery::TypeFn prevType = nullptr;
    std::unique_ptr<HorseBaseCfg> base;
    std::unique_ptr<CfgObjSkin> skins;
    HorseCCenter* center = nullptr;
    std::optional<ScopedMainMenu> menus;
};

TEST_F(HorseCCenterTest, PacketsBuildTheList) {
    Bytes b;
    b.u32(3);
    horseRecord(b, 1, 10, 1);
    horseRecord(b, 2, 10, 1);
    EXPECT_EQ(Send(CMD_HORSE_LIST, b), 1);  // count 3, two whole records
    EXPECT_EQ(center->pList->nCount, 2);
    Bytes c;
    c.u32(1);
    // The cut leaves the count and 69 of the 70 bytes. No mount is added, and the two already
    // listed stay.
    horseRecord(c, 3, 10, 1).cut(4 + kHorseRecordSize - 1);
    Send(CMD_HORSE_LIST, c);
    EXPECT_EQ(center->pList->nCount, 2);
    Bytes d;
    // The name fills all 20 bytes and leaves no room for a terminator; the reader must stop at the
    // field's end and still return 20 characters.
    Send(CMD_HORSE_ONE, horseRecord(d, 9, 10, 2, 0, 0, std::string(20, 'h')).cut(kHorseRecordSize - 1));
    EXPECT_EQ(center->GetHorse(9), nullptr);
    Bytes e;
    Send(CMD_HORSE_ONE, horseRecord(e, 9, 10, 2, 0, 0, std::string(20, 'h')));
    ASSERT_NE(center->GetHorse(9), nullptr);
    EXPECT_EQ(center->GetHorse(9)->name, std::string(20, 'h'));
    center->Update();
    // hp: 100 + 10 + 5 cultivated; mp: 50 + 1 - 500 stays 0.
    EXPECT_EQ(center->GetHorse(9)->attrs[0], 115);
    EXPECT_EQ(center->GetHorse(9)->attrs[1], 0);
    // The packet carries the level as well as the experience. Level 30 is where the second skin
    // begins, hence 502 after Update.
    Send(CMD_HORSE_EXP, Bytes().u32(9).i32(40).u8(30));
    center->Update();
    EXPECT_EQ(center->GetHorse(9)->skinId, 502);
    // The full payload is 32 bytes, an id and seven values. With 27 none of it is taken, not even
    // the values that arrived whole.
    Send(CMD_HORSE_CULT, Bytes().u32(9).i32(1).i32(2).i32(3).i32(4).i32(5).i32(6).cut(27));  // short
    EXPECT_EQ(center->GetHorse(9)->pending[0], 0);
    Send(CMD_HORSE_CULT, Bytes().u32(9).i32(1).i32(2).i32(3).i32(4).i32(5).i32(6).i32(1));
    EXPECT_EQ(center->GetHorse(9)->pending[6], 1);
    Send(CMD_HORSE_REMOVE, Bytes().u32(9));
    center->Update();
    EXPECT_EQ(center->GetHorse(9), nullptr);
    // Both belong to the right group, so the 0 comes from the command and not from the group
    // number.
    EXPECT_EQ(Send(CMD_LIST, {}), 0);  // the pet commands are not the mount center's
    EXPECT_EQ(Send(CMD_HORSE_FEED, {}), 0);
}

TEST_F(HorseCCenterTest, StageSkinsByLevel) {
    // Each pair sits on both sides of a boundary: the skin changes at levels 30, 50 and 70. In the
    // last stage the next skin is the current one, so pNextSkin is never null in these cases.
    struct Case { uint8_t level; int skin; int next; } cases[] = {
        {0, 501, 502}, {29, 501, 502}, {30, 502, 503}, {49, 502, 503}, {50, 503, 504}, {69, 503, 504},
        {70, 504, 504}, {80, 504, 504}};
    for (const Case& c : cases) {
        AddHorse(1, 10, c.level);
        HorseCData* h = center->GetHorse(1);
        EXPECT_EQ(h->skinId, c.skin) << int(c.level);
        ASSERT_NE(h->pNextSkin, nullptr);
        EXPECT_EQ(h->pNextSkin->nID, c.next) << int(c.level);
    }
    AddHorse(2, 20, 40);  // a one-skin list repeats its first skin
    EXPECT_EQ(center->GetHorse(2)->skinId, 601);
}

TEST_F(HorseCCenterTest, ExperiencePreview) {
    AddHorse(1, 10, 1, 50);
    HorseCData* h = center->GetHorse(1);
    // Level 1 needs 100 and the mount holds 50, so 49 more stops at 99 and 50 more reaches level
    // 2.
    EXPECT_EQ(h->AddExp(49, false), 1);
    EXPECT_EQ(h->AddExp(50, false), 2);
    // 50 held plus 549 makes 599; taking off 100 and then 200 leaves 299, one short of the 300
    // that level 3 needs.
    EXPECT_EQ(h->AddExp(50 + 200 + 299, false), 3);
    EXPECT_EQ(h->level, 1);  // a preview stores nothing
    EXPECT_EQ(h->exp, 50);
    // 50 + 60 = 110, less 100 for level 1: the mount is stored at level 2 with 10 left over.
    EXPECT_EQ(h->AddExp(60, true), 2);
    EXPECT_EQ(h->level, 2);
    EXPECT_EQ(h->exp, 10);
    AddHorse(2, 20, 3, 7);   // at its lvlimit: no gain, exp kept
    HorseCData* top = center->GetHorse(2);
    EXPECT_EQ(top->AddExp(1000, true), 3);
    EXPECT_EQ(top->exp, 7);
}

TEST_F(HorseCCenterTest, EquipAndRide) {
    AddHorse(1, 10, 1);
    AddHorse(2, 10, 40);
    // The second argument turns tips on. With nothing equipped both calls fail, but only the
    // second one says so.
    EXPECT_EQ(center->RequestRide(true, false), 0);
    EXPECT_EQ(LastTip(), "");
    EXPECT_EQ(center->RequestRide(true, true), 0);
    EXPECT_EQ(LastTip(), "\xCE\xB4\xD7\xB0\xB1\xB8\xD7\xF8\xC6\xEF");
    // The payload is the mount id and then the riding byte. Mount 2 is at level 40, in the second
    // stage, which is why skin 502 appears on the map object once it is ridden.
    Send(CMD_HORSE_EQUIP, Bytes().u32(2).u8(0));
    ASSERT_EQ(center->pEquip, center->GetHorse(2));

    MapControl* prevMap = g_pMapCenter;
    auto map = std::make_unique<MapControl>();
    g_pMapCenter = map.get();
    MapAIObj* me = new MapAIObj();
    map->myObj = me;
    player->bans[6] = 1;
    EXPECT_EQ(center->RequestRide(true, false), 0);  // the ban tips whatever tips says
    EXPECT_EQ(LastTip(), "\xB5\xB1\xC7\xB0\xD7\xB4\xCC\xAC\xB2\xBB\xC4\xDC\xC9\xCF\xD7\xF8\xC6\xEF");
    player->bans[6] = 0;
    // Body skin 2001 refuses the ride and 2000 lets it through. Unlike the ban, this refusal stays
    // silent when tips are off.
    me->skins[MSKIN_BODY] = 2001;
    EXPECT_EQ(center->RequestRide(true, false), 0);
    EXPECT_EQ(LastTip(), "");
    EXPECT_EQ(center->RequestRide(true, true), 0);
    EXPECT_NE(LastTip(), "");
    me->skins[MSKIN_BODY] = 2000;
    EXPECT_EQ(center->RequestRide(true, true), 1);
    EXPECT_EQ(center->byRide, 1);
    EXPECT_EQ(me->skins[MSKIN_HORSE], 502);
    EXPECT_EQ(center->RequestRide(true, true), 0);  // already riding
    EXPECT_EQ(center->RequestRide(false, true), 1);
    EXPECT_EQ(me->skins[MSKIN_HORSE], 0);
    // Cleared before the delete, so that the map destroyed next holds no pointer to the freed
    // object.
    map->myObj = nullptr;
    delete me;
    map.reset();
    g_pMapCenter = prevMap;

    // The equipped mount's id, or 0, unequips; the ride byte is taken either way.
    Send(CMD_HORSE_EQUIP, Bytes().u32(2).u8(1));
    EXPECT_EQ(center->pEquip, nullptr);
    EXPECT_EQ(center->byRide, 1);
    Send(CMD_HORSE_EQUIP, Bytes().u32(1).u8(0));
    // Id 0 also clears the equipped mark on mount 1, not just the center's pointer to it.
    Send(CMD_HORSE_EQUIP, Bytes().u32(0).u8(0));
    EXPECT_EQ(center->pEquip, nullptr);
    EXPECT_EQ(center->GetHorse(1)->equipped, 0);
    Send(CMD_HORSE_RIDING, Bytes().u8(1));
    EXPECT_EQ(center->byRide, 1);
    // byRide is 1 here from the packet, yet getting off still fails, because the request needs an
    // equipped mount first.
    EXPECT_EQ(center->RequestRide(false, true), 0);  // nothing equipped
}

TEST_F(HorseCCenterTest, RequestChecksInOrder) {
    AddHorse(1, 10, 1, 0, 0);
    // Base 20 has its limit at 3, so this mount is already full for feeding, while its potential
    // of 20 leaves it usable for cultivation.
    AddHorse(2, 20, 3, 0, 20);
    EXPECT_EQ(center->RequestEquipHorse(0), 0);
    EXPECT_EQ(LastTip(), "\xD7\xF8\xC6\xEF\xB2\xBB\xB4\xE6\xD4\xDA");
    EXPECT_EQ(center->RequestEquipHorse(3), 0);
    EXPECT_EQ(center->RequestEquipHorse(1), 1);

    // Feeding.
    EXPECT_EQ(center->RequestFeedHorse(2, false, 1), 0);  // at its lvlimit
    EXPECT_EQ(LastTip(), "\xB8\xC3\xD7\xF8\xC6\xEF\xD2\xD1\xB4\xEF\xB5\xBD\xD7\xEE\xB8\xDF\xBC\xB6");
    player->level = 1;
    // Player level 1 and mount level 6: five levels above the player is already refused.
    center->GetHorse(1)->level = 6;
    EXPECT_EQ(center->RequestFeedHorse(1, false, 1), 0);
    // The literal is split before the 5 because a hex escape takes in every hex digit that
    // follows; joined, the 5 would become part of the last byte.
    EXPECT_EQ(LastTip(), "\xD7\xF8\xC6\xEF\xB5\xC8\xBC\xB6\xB2\xBB\xC4\xDC\xB3\xAC\xB9\xFD\xC8\xCB\xCE\xEF\xB5\xC8\xBC\xB6" "5\xBC\xB6");
    player->level = 10;
    center->GetHorse(1)->level = 1;
    ClearAsk();
    EXPECT_EQ(center->RequestFeedHorse(1, true, 0), 0);
    EXPECT_EQ(AskHandler(), &HorseCCenter::GoMallEvent3);
    s_bag = 3;
    ClearAsk();
    EXPECT_EQ(center->RequestFeedHorse(1, false, 4), 0);
    EXPECT_EQ(AskHandler(), &HorseCCenter::GoMallEvent3);
    // With false each item gives 5 experience, so three give 15, far below the 100 needed for
    // level 2. No question is needed and nothing is left in pPending.
    EXPECT_EQ(center->RequestFeedHorse(1, false, 3), 1);  // 15 exp: level 1, sent at once
    EXPECT_EQ(center->pPending, nullptr);
    // 100 + 200 + ... past level 14: held for the question; cancelling drops it.
    s_bag = 1000;
    ClearAsk();
    base->pLvList->Clear();
    // Every level now costs 10, which makes levels easy to count: with true each item gives 20, so
    // seven items are 14 levels. This table also applies to the devouring further down.
    for (int i = 0; i < 80; ++i) xnListAddInt(base->pLvList, 10);
    EXPECT_EQ(center->RequestFeedHorse(1, true, 7), 0);  // 140 exp: 14 levels, level 15
    ASSERT_NE(center->pPending, nullptr);
    EXPECT_EQ(AskHandler(), &HorseCCenter::MsgboxFeedhorse);
    HorseCCenter::MsgboxFeedhorse(center, 0);
    EXPECT_EQ(center->pPending, nullptr);
    // 120 experience is 12 levels, from 1 to 13. The player is at level 10, so the question comes
    // only when the mount would reach 15.
    EXPECT_EQ(center->RequestFeedHorse(1, true, 6), 1);  // 120 exp: level 13, below 15

    // Cultivation.
    EXPECT_EQ(center->RequestCultivateHorse(1, 4), 0);
    EXPECT_EQ(LastTip(), "");  // mode 4: nothing at all
    EXPECT_EQ(center->RequestCultivateHorse(1, 0), 0);
    EXPECT_EQ(LastTip(), "\xC7\xB1\xC1\xA6\xD6\xB5\xB2\xBB\xD7\xE3");
    center->GetHorse(2)->cult[6] = 9;
    EXPECT_EQ(center->RequestCultivateHorse(2, 2), 0);
    EXPECT_EQ(LastTip(), "\xC7\xB1\xC1\xA6\xD6\xB5\xB2\xBB\xD7\xE3");
    // With 10 potential the check that failed at 9 passes, and the next one, money, stops the
    // request at 99999.
    center->GetHorse(2)->cult[6] = 10;
    player->money = 99999;
    EXPECT_EQ(center->RequestCultivateHorse(2, 2), 0);
    EXPECT_EQ(LastTip(), "\xBD\xF0\xB1\xD2\xB2\xBB\xD7\xE3");
    // Mode 3 checks the potential, then rmb, then the bag. 39 falls short of 40 in each of the
    // last two, and the handler shows which check stopped it. Money is still 99999 and does not
    // block this mode.
    player->rmb = 39;
    ClearAsk();
    EXPECT_EQ(center->RequestCultivateHorse(2, 3), 0);
    EXPECT_EQ(AskHandler(), &HorseCCenter::RechargeReturn5Event);
    player->rmb = 40;
    s_bag = 39;
    ClearAsk();
    EXPECT_EQ(center->RequestCultivateHorse(2, 3), 0);
    EXPECT_EQ(AskHandler(), &HorseCCenter::GoMallEvent3);
    s_bag = 40;
    EXPECT_EQ(center->RequestCultivateHorse(2, 3), 1);
    // The request above returned 1, but pending is filled only by the server's packet, so there is
    // no result to accept yet.
    EXPECT_EQ(center->RequestCultivateRlt(2, true), 0);
    EXPECT_EQ(LastTip(), "\xC7\xEB\xCF\xC8\xB6\xD4\xB8\xC3\xD7\xF8\xC6\xEF\xBD\xF8\xD0\xD0\xC5\xE0\xD1\xF8");
    // One nonzero pending value is enough to count as an unanswered result: another cultivation is
    // refused until it is accepted or declined.
    center->GetHorse(2)->pending[6] = 1;
    EXPECT_EQ(center->RequestCultivateHorse(2, 3), 0);
    EXPECT_EQ(LastTip(), "\xC7\xEB\xD1\xA1\xD4\xF1\xCA\xC7\xB7\xF1\xBD\xD3\xCA\xDC\xB4\xCB\xB4\xCE\xC5\xE0\xD1\xF8");
    EXPECT_EQ(center->RequestCultivateRlt(2, false), 1);

    // Devouring and release.
    int ids[5] = {2, 0, 0, 0, 0};
    EXPECT_EQ(center->RequestEatHorse(1, ids, 0), 0);
    EXPECT_EQ(LastTip(), "\xC7\xEB\xCF\xC8\xD1\xA1\xD4\xF1\xCA\xB3\xD3\xC3\xB5\xC4\xD7\xF8\xC6\xEF");
    EXPECT_EQ(center->RequestEatHorse(1, ids, 5), 1);  // level 3 and no exp: 20, level 3
    // Mount 1 passed RequestEquipHorse earlier, but only this packet equips anything. So mount 2
    // is the one that cannot be released, and mount 1 can.
    Send(CMD_HORSE_EQUIP, Bytes().u32(2).u8(0));
    EXPECT_EQ(center->RequestReleaseHorse(2), 0);
    EXPECT_EQ(LastTip(), "\xD7\xB0\xB1\xB8\xD6\xD0\xB5\xC4\xD7\xF8\xC6\xEF\xA3\xAC\xB2\xBB\xC4\xDC\xB2\xD9\xD7\xF7");
    EXPECT_EQ(center->RequestReleaseHorse(1), 1);
}

} // namespace

// The group's numbers and the 70-byte mount record written out as bytes, not through the
// layout constants the test server shares: a slip in those constants shows here.
TEST_F(HorseCCenterTest, TheWireMatchesTheGroupsOwnBytes) {
    // Writes the low byte first: 10000 becomes 10 27 00 00 in hex, the same bytes the experience
    // packet below spells out.
    auto put32 = [](std::vector<uint8_t>& b, size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(v >> (8 * i));
    };
    // owner 0, id 4, name 8 (20 bytes), base 28, spare 32, level 33, exp 34, devoured 38,
    // cultivated 42 (7 x 4).
    std::vector<uint8_t> rec(70, 0);
    put32(rec, 0, 7);
    put32(rec, 4, 21);
    rec[8] = 'b', rec[9] = 'a', rec[10] = 'y';
    put32(rec, 28, 10);
    rec[32] = 1, rec[33] = 4;
    put32(rec, 34, 40);
    put32(rec, 38, 3);
    put32(rec, 42, 5);
    // The seventh cultivated value starts at 42 + 24 = 66 and fills the last four bytes, so a
    // record size that is too small would lose it.
    put32(rec, 42 + 4 * 6, 8);
    std::vector<uint8_t> list = {2, 0, 0, 0};
    list.insert(list.end(), rec.begin(), rec.end());
    // The same buffer serves for the second mount, and later for a third; only the id changes, so
    // a wrong stride between records would show up in the ids.
    put32(rec, 4, 22);
    list.insert(list.end(), rec.begin(), rec.end());
    list.push_back(0);  // a byte past the second record: still two
    auto feed = [&](uint8_t cmd, const std::vector<uint8_t>& payload) {
        PacketCopy p(201, cmd, payload);
        return center->PacketProcess(p.packet);
    };
    ASSERT_EQ(feed(130, list), 1);
    ASSERT_EQ(center->pList->nCount, 2);
    const HorseCData* horse = center->GetHorse(21);
    ASSERT_NE(horse, nullptr);
    EXPECT_EQ(horse->owner, 7u);
    EXPECT_EQ(horse->name, "bay");
    EXPECT_EQ(horse->baseId, 10);
    EXPECT_EQ(horse->spare, 1);
    EXPECT_EQ(horse->level, 4);
    EXPECT_EQ(horse->exp, 40);
    EXPECT_EQ(horse->devour, 3);
    EXPECT_EQ(horse->cult[0], 5);
    EXPECT_EQ(horse->cult[6], 8);

    // 131 one record, 132 experience, 135 a cultivation, 134 the worn mount, 143 riding, 133 removal.
    put32(rec, 4, 23);
    feed(131, rec);
    ASSERT_NE(center->GetHorse(23), nullptr);
    feed(132, {21, 0, 0, 0, 0x10, 0x27, 0, 0, 30});
    EXPECT_EQ(center->GetHorse(21)->exp, 10000);
    EXPECT_EQ(center->GetHorse(21)->level, 30);
    // 32 bytes: the id, then seven values from pending[0] to pending[6].
    feed(135, {22, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0, 5, 0, 0, 0, 6, 0, 0, 0, 1, 0, 0, 0});
    EXPECT_EQ(center->GetHorse(22)->pending[0], 1);
    EXPECT_EQ(center->GetHorse(22)->pending[6], 1);
    feed(134, {22, 0, 0, 0, 1});
    EXPECT_EQ(center->GetHorse(22)->equipped, 1);
    EXPECT_EQ(center->byRide, 1);
    feed(143, {0});
    EXPECT_EQ(center->byRide, 0);
    feed(133, {23, 0, 0, 0});
    // Removal only marks the mount; without an Update it can still be found, in the removed state.
    EXPECT_EQ(center->GetHorse(23)->state, HorseCData::STATE_REMOVED);
}
