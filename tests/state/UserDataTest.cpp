/*
 * Checks the player record by feeding it packets and calls and reading its fields back. The plain
 * tests build a bare UserData and hand packets straight to PacketProcess: a result of 1 means the
 * record took the packet, 0 that it left it for another listener. The fixture tests also need a
 * running scene, because entering the game, returning to login and accepting the resource pack
 * each set the Director's next scene. Those tests pair Fill, which moves fields off their starting
 * values, with ExpectEmptied, which expects them back. The packet center and the reconnect model
 * are shared by the whole process, so tests set the model's state before they rely on it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "net/PacketCenter.h"
#include "net/ReconnectModel.h"
#include "state/ACDegreeCenter.h"
#include "state/AmzDataManager.h"
#include "state/CAchievementCenter.h"
#include "state/ChatCenter.h"
#include "state/FortCenter.h"
#include "state/GameActivityCenter.h"
#include "state/HorseCCenter.h"
#include "state/ItemCenter.h"
#include "state/MarryClient.h"
#include "state/MentoringClient.h"
#include "state/MounthAwardCenter.h"
#include "state/OnlineAwardCenter.h"
#include "state/RankCenter.h"
#include "state/SlaveCCenter.h"
#include "state/TurntableCenter.h"
#include "state/UserData.h"
#include "state/WorldTestCenter.h"
#include "StatePackets.h"
#include "support/TestClock.h"

TEST(UserDataTest, ConstructionCreatesTheListeningCentersInDispatchOrder) {
    UserData player;
    EXPECT_EQ(player.level, 1);
    EXPECT_EQ(player.enterTick, 0u);
    EXPECT_EQ(player.noReconnect, 1);
    EXPECT_EQ(player.tablesLoaded, 1);
    EXPECT_EQ(player.expRate, 100);
    EXPECT_EQ(player.atkRange, 120);
    EXPECT_EQ(player.fishIdle, 1);
    const std::vector<PacketListener*> order = {
        &player, player.amzData, player.itemCenter, player.onlineAward, player.monthAward, player.mentoring,
        player.achievement, player.marryClient, player.slaveCenter, player.horseCenter, player.chatCenter,
        player.testCenter, player.fortCenter, player.rankCenter, player.degreeCenter, player.activityCenter,
        player.turntableCenter};
    // Starting at -1 lets the first listener sit at index 0; from there each index must be greater
    // than the one before. Gaps are allowed, except between the record and amzData, which the last
    // check wants adjacent.
    int previous = -1;
    for (size_t i = 0; i < order.size(); ++i) {
        const int at = g_packetCenter.ListenerIndex(order[i]);
        EXPECT_GT(at, previous) << "listener " << i;
        previous = at;
    }
    EXPECT_EQ(g_packetCenter.ListenerIndex(player.amzData), g_packetCenter.ListenerIndex(&player) + 1);
}

TEST(UserDataTest, EnteringTheGameStoresLegionNameAndTick) {
    // The clock is set before the record is built, so the tick stored on entering is exactly
    // 777000.
    TestClock clock(777000);
    UserData player;
    // A name filling its field is kept to 19 bytes.
    PacketCopy entered(1, 6, Bytes().u32(5).u16(0).u16(0x1234).u8(3).u8(0).text(std::string(20, 'n'), 20));
    EXPECT_EQ(player.PacketProcess(entered.packet), 1);
    EXPECT_EQ(player.homeID, 0x1234u);
    EXPECT_EQ(player.homeDuty, 3u);
    EXPECT_EQ(std::string(player.name), std::string(19, 'n'));
    EXPECT_EQ(player.enterTick, 777000u);

    PacketCopy other(1, 2, {0});
    EXPECT_EQ(player.PacketProcess(other.packet), 0);  // the login scene's and the model's
}

// The fixed part is ten bytes, with the home id at offset 6, the duty at 8 and the name from 10.
// Eight bytes already hold the home id 9, yet it must stay 0: a packet without the whole fixed
// part is taken but stores nothing.
TEST(UserDataTest, EnterPacketCutShortKeepsWhatArrived) {
    TestClock clock(5000);
    UserData player;
    PacketCopy head(1, 6, Bytes().u32(0).u16(0).u16(9).cut(8));
    EXPECT_EQ(player.PacketProcess(head.packet), 1);
    EXPECT_EQ(player.enterTick, 0u);
    EXPECT_EQ(player.homeID, 0u);
    // The name ends with the payload and is terminated.
    PacketCopy cut(1, 6, Bytes().u32(0).u16(0).u16(9).u8(1).u8(0).raw("abc"));
    EXPECT_EQ(player.PacketProcess(cut.packet), 1);
    EXPECT_EQ(player.homeID, 9u);
    EXPECT_STREQ(player.name, "abc");
}

TEST(UserDataTest, KicksBarTheAutomaticReconnect) {
    for (uint8_t cmd : {14, 20, 26}) {
        UserData player;
        // A new record starts with noReconnect at 1, so it is cleared first; otherwise the check
        // below would pass without the kick doing anything.
        player.noReconnect = 0;
        theReconnectModel.SetModelWorked(true);
        PacketCopy kick(1, cmd);
        EXPECT_EQ(player.PacketProcess(kick.packet), 1) << int(cmd);
        EXPECT_EQ(player.noReconnect, 1) << int(cmd);
        EXPECT_FALSE(theReconnectModel.GetModelWorked()) << int(cmd);
    }
}

#include "core/GameLoadScene.h"
#include "core/GameScene.h"
#include "core/IosThirdPlat.h"
#include "engine/base/Director.h"
#include "engine/base/FileUtils.h"
#include "login/LoginScene.h"
#include "state/ClientQuestCenter.h"
#include "state/SkillCenter.h"
#include "support/EngineTest.h"
#include "support/ScopedResourceRoot.h"
#include "support/TempDir.h"

// Return to login, a second login in the same process and the resource-pack answer, on a
// record built over an empty resource tree (every table file and script missing).
class UserDataLifeTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto* fu = engine::FileUtils::getInstance();
        // The empty root must be in place before the record is built, since its constructor loads
        // the tables.
        m_root.emplace(empty.path());
        fu->setPopupNotify(false);
        runScene();
        player = new UserData();
        pChar = player;
    }
    void TearDown() override {
        // The record goes first, while the empty root and the Director's scene it was built over
        // still stand.
        delete player;
        pChar = nullptr;
        m_root.reset();
        EngineTest::TearDown();
    }
    void Enter(const char* name) {
        // The packet goes straight to the record and no frame is stepped, so the scene it asks for
        // can still be read as the Director's next scene.
        PacketCopy entered(1, 6, Bytes().u32(1).u16(0).u16(7).u8(1).u8(0).text(name, 20));
        ASSERT_EQ(player->PacketProcess(entered.packet), 1);
    }
    // Each value differs from what a new record holds, so a field that was not emptied shows.
    // Clearing noReconnect also lets ReConnect act; a test that wants it barred must set it after
    // this call.
    void Fill() {
        player->level = 30;
        player->money = 500;
        player->rmb = 9;
        player->vipLvl = 2;
        player->noReconnect = 0;
        player->expRate = 300;
        player->loginDays = 4;
        player->mails[1].byState = 1;
        player->friendOnline[3] = true;
        player->amzData->AddAmzData(8, 1, 5);
    }
    // Emptied means as constructed, not all zero: level returns to 1, expRate to 100 and
    // noReconnect to 1.
    void ExpectEmptied() {
        EXPECT_EQ(player->level, 1);
        EXPECT_EQ(player->money, 0u);
        EXPECT_EQ(player->rmb, 0u);
        EXPECT_EQ(player->vipLvl, 0);
        EXPECT_EQ(player->noReconnect, 1);
        EXPECT_EQ(player->expRate, 100);
        EXPECT_EQ(player->loginDays, 0u);
        EXPECT_FALSE(player->IsNewMail());
        EXPECT_FALSE(player->CheckFriendOnline(3));
        EXPECT_EQ(player->amzData->GetAmzData(1, 5), nullptr);
    }

    TempDir empty;
    UserData* player = nullptr;

private:
    // Optional, so that the root can be swapped in SetUp and restored in TearDown rather than with
    // the fixture's own lifetime. Declared after the temp dir, it is also destroyed before it.
    std::optional<ScopedResourceRoot> m_root;
};

TEST_F(UserDataLifeTest, MissingTablesAndScriptsStillEnterTheGame) {
    EXPECT_EQ(player->tablesLoaded, 1);
    Enter("first");
    EXPECT_EQ(player->enterTick, clock.tickMs());
    EXPECT_NE(dynamic_cast<GameScene*>(director()->getNextScene()), nullptr);
    // Skills missing from the (empty) table are not kept.
    PacketCopy skills(50, 37, Bytes().u8(1).u16(101).u8(1));
    EXPECT_EQ(player->PacketProcess(skills.packet), 1);
    EXPECT_EQ(player->skillCenter->pListSkill->nCount, 0);
}

TEST_F(UserDataLifeTest, ReturnLoginEmptiesTheRecordAndASecondLoginEntersAgain) {
    Enter("first");
    Fill();
    // Set to true so that finding it false afterwards proves ReturnLogin stopped the model.
    theReconnectModel.SetModelWorked(true);
    player->ReturnLogin();
    ExpectEmptied();
    EXPECT_FALSE(theReconnectModel.GetModelWorked());
    auto* login = dynamic_cast<LoginScene*>(director()->getNextScene());
    ASSERT_NE(login, nullptr);
    // A login scene made later listens after the record's centers.
    EXPECT_GT(g_packetCenter.ListenerIndex(login), g_packetCenter.ListenerIndex(player->turntableCenter));
    EXPECT_STREQ(player->name, "first");  // identity stays until the server overwrites it

    // Moving the clock makes a tick left from the first login differ from the one expected after
    // the second.
    clock.advanceMs(5000);
    Enter("second");
    EXPECT_STREQ(player->name, "second");
    EXPECT_EQ(player->enterTick, clock.tickMs());
    EXPECT_NE(dynamic_cast<GameScene*>(director()->getNextScene()), nullptr);
}

// ReConnect has two guards, tried one at a time: noReconnect at 1, then a model that already
// works. Money staying at 500 shows that a call did nothing.
TEST_F(UserDataLifeTest, ReconnectEmptiesOnceAndOnlyAfterAMapEntry) {
    Fill();
    player->noReconnect = 1;
    player->ReConnect();
    EXPECT_EQ(player->money, 500u);  // before the first map entry a drop is left alone
    EXPECT_FALSE(theReconnectModel.GetModelWorked());
    player->noReconnect = 0;
    player->ReConnect();
    ExpectEmptied();
    EXPECT_TRUE(theReconnectModel.GetModelWorked());
    Fill();
    player->noReconnect = 0;  // as after the next map entry: only the working model holds it back
    player->ReConnect();      // the model already works: nothing again
    EXPECT_EQ(player->money, 500u);
    // The model outlives this test, so it is switched off again for the ones that follow.
    theReconnectModel.SetModelWorked(false);
}

TEST_F(UserDataLifeTest, ResourcePackAnswer) {
    IosThirdPlat tp;
    IosThirdPlat* saved = g_pTPObj;
    // The global points at a local object for the length of the test and is put back before that
    // object goes away; the EXPECT checks between do not return early, so the last line is
    // reached.
    g_pTPObj = &tp;
    tp.nUpdateLock = IosThirdPlat::kUpdateLockHeld;
    Fill();
    // Answer 0 changes nothing: the money stays and no scene is waiting, as the fixture's own
    // scene was already entered. Answer 1 empties the record, queues the loading scene and clears
    // the update lock.
    UserData::ResUrlAskMsg(player, 0);
    EXPECT_EQ(player->money, 500u);
    EXPECT_EQ(director()->getNextScene(), nullptr);
    UserData::ResUrlAskMsg(player, 1);
    ExpectEmptied();
    EXPECT_NE(dynamic_cast<GameLoadScene*>(director()->getNextScene()), nullptr);
    EXPECT_EQ(tp.nUpdateLock, 0);
    EXPECT_FALSE(theReconnectModel.GetModelWorked());
    g_pTPObj = saved;
}
