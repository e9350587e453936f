#include <gtest/gtest.h>

#include <vector>

#include "ControlFixture.h"
#include "ScreenshotFixture.h"
#include "core/CSoundCenter.h"
#include "data/AchievementCfg.h"
#include "engine/audio/AudioEngine.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/storage/UserDefaults.h"
#include "support/TempDir.h"
#include "state/CAchievementCenter.h"
#include "state/StatePackets.h"
#include "state/LoginAwardCenter.h"
#include "ui/CCtrlFrame.h"
#include "ui/CCtrlSlide.h"
#include "ui/TabMenuCtrl.h"
#include "windows/hud/MiniMapMenu.h"
#include "windows/hud/SettingMenu.h"

namespace {

// The play HUD of the game scene on a running scene with the interface layer, the player on
// open ground in the village, the windows reached only by touches on the screen as a player
// makes them, and a settings store of the test's own.
class HudTouchTest : public ScreenshotFixture<ControlFixture> {
protected:
    void SetUp() override {
        engine::UserDefaults::getInstance()->setFilePath(dir.file(engine::UserDefaults::kFileName));
        g_pSoundCenter = new CSoundCenter();
        ScreenshotFixture<ControlFixture>::SetUp();
        map->myObj = nullptr;
        ASSERT_EQ(map->EnterMap(1, 1), 1);
        own = Add(MAPOBJ_PLAYER, 7);
        own->x = own->targetX = 1000;
        own->y = own->targetY = 1000;
        own->hp = own->maxHp = 100;
        map->myObj = own;
        // The game scene's HUD, opened before any window.
        for (const char* hud : {"map", "main5", "main7"}) Form(hud)->Open(1);
        Step(3);
    }
    void TearDown() override {
        ScreenshotFixture<ControlFixture>::TearDown();
        delete g_pSoundCenter;
        g_pSoundCenter = nullptr;
        engine::UserDefaults::getInstance()->setFilePath("");
    }
    // Frames of the game: the record (its command executor), the windows, the engine.
    void Step(unsigned n) {
        for (unsigned i = 0; i < n; i++) {
            clock.advanceMs(33);
            player->Update();
            menu->Update();
            director()->stepFrame();
        }
    }
    // The screen point of an interface point of a form.
    static engine::Vec2 At(DForm* form, int x, int y) {
        return engine::Vec2(float(form->nPosX + x), float(640 - (form->nPosY + y)));
    }
    static engine::Vec2 Middle(DForm* form, DComponent* c) { return At(form, c->nX + c->nW / 2, c->nY + c->nH / 2); }
    engine::TouchDispatcher* touches() { return director()->getTouchDispatcher(); }
    void Tap(const engine::Vec2& p) {
        touches()->touchBegan(1, p);
        clock.advanceMs(80);
        touches()->touchEnded(1, p);
        clock.advanceMs(600);
    }
    // The walk requests sent since the last call, as map points.
    std::vector<std::pair<int, int>> Walks() {
        std::vector<std::pair<int, int>> out;
        for (const auto& r : Sent())
            if (r.group == 101 && r.cmd == 16 && r.payload.size() == 4)
                out.emplace_back(r.payload[0] | (r.payload[1] << 8), r.payload[2] | (r.payload[3] << 8));
        return out;
    }

    TempDir dir;
};

}  // namespace

TEST_F(HudTouchTest, ATapOnTheRadarOpensTheBigMapAndATapOnTheMapWalksThere) {
    DForm* hud = Form("map");
    Tap(Middle(hud, Comp("map", "radar")));
    Step(3);
    DForm* big = Form("bigmap");
    ASSERT_TRUE(big->bOpened);
    ASSERT_NE(big->pLayer, nullptr);
    MiniMapMenu* mini = menu->pMiniMapMenu;
    ASSERT_EQ(mini->nShowMap, 1);
    Sent();

    // The picture shows the map at one eighth from its corner. A touch area reaches 5 points
    // beyond its component on every side and a touch is measured from the area's corner.
    DComponent* show = Comp("bigmap", "show");
    const int goalX = 1320, goalY = 1000;
    Tap(At(big, show->nX - 5 + goalX / MiniMapMenu::kBigScale, show->nY - 5 + goalY / MiniMapMenu::kBigScale));
    EXPECT_EQ(g_pMapCommand->goalX, goalX);
    EXPECT_EQ(g_pMapCommand->goalY, goalY);
    Step(6);
    const auto walks = Walks();
    ASSERT_FALSE(walks.empty());
    EXPECT_EQ(walks.front(), std::make_pair(goalX, goalY));

    // A drag over the map moves nothing and walks nowhere.
    g_pMapCommand->Reset(false);
    g_pMapCommand->goalX = g_pMapCommand->goalY = -1;
    const engine::Vec2 from = At(big, show->nX + 60, show->nY + 60);
    touches()->touchBegan(1, from);
    touches()->touchMoved(1, engine::Vec2(from.x + 40, from.y));
    touches()->touchEnded(1, engine::Vec2(from.x + 40, from.y));
    EXPECT_EQ(g_pMapCommand->goalX, -1);
}

TEST_F(HudTouchTest, DraggingTheMusicKnobSetsTheVolumeAsItGoesAndKeepsIt) {
    DForm* music = Form("music");
    music->Open(2);
    Step(12);  // the zoom ends
    ASSERT_NE(music->pLayer, nullptr);
    SettingMenu* settings = menu->pSettingMenu;
    DComponent* track = Comp("music", "kuang1");
    DComponent* knob = Comp("music", "k1");
    ASSERT_EQ(settings->pSlideMusic->GetSlide(), 50);

    // The knob's centre follows the finger along the track (measured from the touch area's
    // corner, 5 points before the track): 55 points in, it stands at a fifth of 300.
    const engine::Vec2 grab = Middle(music, knob);
    touches()->touchBegan(1, grab);
    touches()->touchMoved(1, At(music, track->nX + 55, knob->nY + knob->nH / 2));
    Step(1);
    EXPECT_EQ(settings->pSlideMusic->GetSlide(), 20);
    EXPECT_EQ(settings->nMusicVal, 20);
    EXPECT_FLOAT_EQ(engine::AudioEngine::getInstance()->getBackgroundMusicVolume(), 0.1f);
    // Past the end of the track it stops at full volume.
    touches()->touchMoved(1, At(music, track->nX + track->nW + 40, knob->nY + knob->nH / 2));
    touches()->touchEnded(1, At(music, track->nX + track->nW + 40, knob->nY + knob->nH / 2));
    Step(1);
    EXPECT_EQ(settings->nMusicVal, 100);
    EXPECT_EQ(knob->nX + knob->nW / 2, track->nX + track->nW);
    EXPECT_FLOAT_EQ(engine::AudioEngine::getInstance()->getBackgroundMusicVolume(), 0.5f);
    engine::UserDefaults::getInstance()->reload();
    EXPECT_EQ(engine::UserDefaults::getInstance()->getIntegerForKey("set_music", -1), 100);
    EXPECT_EQ(engine::UserDefaults::getInstance()->getIntegerForKey("set_sound", -1), -1);  // untouched
}

namespace {
void CountClick(InterfaceEvent* ev, void* param) {
    if (ev && ev->byEvent == INTERFACE_EVENT_CLICK) ++*static_cast<int*>(param);
}
}  // namespace

// The guild windows' lists fill the window's middle: a tap on the middle of a button under
// them must reach the button, not the list laid over the form.
TEST_F(HudTouchTest, TheGuildWindowsButtonsTakeATapOnTheirMiddle) {
    const struct {
        const char* form;
        std::vector<const char*> buttons;
    } kForms[] = {{"juntuan6", {"jl", "join", "qx"}}, {"juntuan8", {"ok", "no"}}};
    for (const auto& f : kForms) {
        DForm* form = Form(f.form);
        form->Open(2);
        Step(12);  // the zoom ends
        ASSERT_NE(form->pLayer, nullptr) << f.form;
        ASSERT_NE(form->pFrame, nullptr) << f.form;
        for (const char* name : f.buttons) {
            DComponent* button = Comp(f.form, name);
            button->SetVisible(true);
            int clicks = 0;
            button->SetEvent(CountClick, &clicks);
            Tap(Middle(form, button));
            Step(1);
            EXPECT_EQ(clicks, 1) << f.form << "." << name;
            button->SetEvent(nullptr, nullptr);
        }
        form->Close();
        Step(12);
    }
}

// The login gifts' window opened before the day count came: the first row's claim waits and
// a tap on it sends nothing. Once the count says its day has come the same tap claims it.
TEST_F(HudTouchTest, TheFirstLoginGiftTakesATapOnceItsDayHasCome) {
    player->loginDays = 0;
    player->loginAward->RefreshFlag();
    menu->pAwardTab->Open(2, 5);
    Step(12);  // the zoom ends
    DForm* form = Form("jiangli7");
    ASSERT_TRUE(form->bOpened);
    ASSERT_NE(form->pLayer, nullptr);
    CCtrlFrame* list = form->pFrame;
    ASSERT_NE(list, nullptr);
    ASSERT_GT(list->GetFPCnt(), 0);
    DComponent* get = list->GetFPComp(0, "get");
    ASSERT_NE(get, nullptr);
    EXPECT_TRUE(get->bNoTouch);
    const engine::Vec2 at = At(form, list->nX + get->nX + get->nW / 2, list->nY + get->nY + get->nH / 2);
    auto claims = [&] {
        std::vector<std::vector<uint8_t>> out;
        for (const auto& r : Sent())
            if (r.group == 205 && r.cmd == 7) out.push_back(r.payload);
        return out;
    };
    claims();
    Tap(at);
    Step(1);
    EXPECT_TRUE(claims().empty());

    player->loginDays = 1;
    player->loginAward->RefreshFlag();
    Step(1);
    EXPECT_FALSE(get->bNoTouch);
    Tap(at);
    Step(1);
    EXPECT_EQ(claims(), (std::vector<std::vector<uint8_t>>{{0, 0, 0, 0}}));
}

// The banner of a completed achievement only shows: a tap meant for the login gifts under it
// closes them while it is up.
TEST_F(HudTouchTest, TheAchievementBannerLeavesTouchesToTheWindowsUnderIt) {
    AchievementCfg achievements;
    achievements.LoadFile("cfg/AchievementCfg.txt");
    ASSERT_NE(achievements.GetObj(1001), nullptr);
    menu->pAwardTab->Open(2, 5);
    PacketCopy done(CAchievementCenter::kGroup, CAchievementCenter::CMD_COMPLETED, Bytes().i32(1001));
    ASSERT_EQ(player->achievement->PacketProcess(done.packet), 1);
    Step(12);  // the zoom ends
    DForm* gifts = Form("jiangli7");
    DForm* banner = Form("chengjiu5");
    ASSERT_TRUE(gifts->bOpened);
    ASSERT_TRUE(banner->bOpened);
    ASSERT_NE(banner->pLayer, nullptr);
    Tap(Middle(gifts, Comp("jiangli7", "close")));
    Step(1);
    EXPECT_FALSE(gifts->bOpened);
    EXPECT_TRUE(banner->bOpened);
}
