/*
 * Checks that the settings window loads its values from the stored settings, applies changes to
 * the sound and writes them back. The window reads the store while it is built, so the fixture
 * prepares the store, the sound centre and the platform host before the menu exists. Taps and
 * slider moves change only the controls; the menu's Update takes them over while the form is open
 * and flushes the store. The tests then reload the store, so they compare what was written and not
 * what was left in memory.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "support/ComponentClick.h"
#include "HudFixture.h"
#include "core/CSoundCenter.h"
#include "core/IosThirdPlat.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/render/TextureCache.h"
#include "engine/storage/UserDefaults.h"
#include "support/TempDir.h"
#include "ui/CCtrlCheck.h"
#include "ui/CCtrlSlide.h"
#include "windows/hud/SettingMenu.h"

namespace {

// A host whose platform id the test picks and whose user-centre and event calls it counts.
class FakePlat : public IosThirdPlat {
public:
    int TP_GetPlat() override { return plat; }
    void TP_OPenCenter() override { ++centre; }
    // Keeps the codes in order of arrival and ignores the text.
    void TP_OtherEvent(int code, const char*) override { events.push_back(code); }
    int plat = 0;
    int centre = 0;
    std::vector<int> events;
};

// The main menu built over an empty settings store in a folder of the test's own.
class SettingMenuTest : public HudFixture {
protected:
    void SetUp() override {
        // This and the two globals below must be in place before the base builds the menu, or the
        // window would start from other settings.
        store()->setFilePath(dir.file(engine::UserDefaults::kFileName));
        g_pSoundCenter = new CSoundCenter();
        g_pTPObj = &host;
        HudFixture::SetUp();
        settings = menu->pSettingMenu;
    }
    void TearDown() override {
        // The menu goes first, while the sound centre and the host it was built with still exist.
        HudFixture::TearDown();
        // The host is a member of the fixture, so the global is only cleared, not deleted.
        g_pTPObj = nullptr;
        delete g_pSoundCenter;
        g_pSoundCenter = nullptr;
        store()->setFilePath("");
    }
    static engine::UserDefaults* store() { return engine::UserDefaults::getInstance(); }
    static float Music() { return engine::AudioEngine::getInstance()->getBackgroundMusicVolume(); }
    static float Effects() { return engine::AudioEngine::getInstance()->getEffectsVolume(); }
    void Tap(const char* name) { ClickComponent(Comp("music", name), name); }

    TempDir dir;
    FakePlat host;
    SettingMenu* settings = nullptr;
};

TEST_F(SettingMenuTest, AnEmptyStorePlaysMusicAtAQuarterAndEffectsAtHalf) {
    // Both sliders stand at 50, yet music plays at 0.25 and effects at 0.5: the same position
    // gives music half the volume.
    EXPECT_FLOAT_EQ(Music(), 0.25f);
    EXPECT_FLOAT_EQ(Effects(), 0.5f);
    EXPECT_EQ(settings->pSlideMusic->GetSlide(), 50);
    EXPECT_EQ(settings->pSlideSound->GetSlide(), 50);
    for (int i = 0; i < SettingMenu::kSwitches; i++) EXPECT_EQ(settings->bySwitch[i], 0) << i;
    // Counted after the window is built, so only a write by the open window's frame would show.
    const unsigned flushes = store()->flushCount();
    Form("music")->Open(2);
    menu->Update();  // nothing moved: nothing written
    EXPECT_EQ(store()->flushCount(), flushes);
}

TEST_F(SettingMenuTest, TheMusicSliderAtZeroSilencesAtOnceAndIsKept) {
    Form("music")->Open(2);
    settings->pSlideMusic->SetSlide(0);
    settings->pSlideSound->SetSlide(100);
    const unsigned flushes = store()->flushCount();
    menu->Update();
    EXPECT_FLOAT_EQ(Music(), 0.f);
    EXPECT_FLOAT_EQ(Effects(), 1.f);
    // Two sliders moved in one frame cost a single flush.
    EXPECT_EQ(store()->flushCount(), flushes + 1);
    store()->reload();
    // The default of -1 cannot be a slider position, so a key that was never written would show.
    EXPECT_EQ(store()->getIntegerForKey("set_music", -1), 0);
    EXPECT_EQ(store()->getIntegerForKey("set_sound", -1), 100);
}

TEST_F(SettingMenuTest, TwoSwitchesInOneFrameWriteBothKeysAndFlushOnce) {
    Form("music")->Open(2);
    Tap("g1");
    Tap("g3");
    const unsigned flushes = store()->flushCount();
    menu->Update();
    EXPECT_EQ(store()->flushCount(), flushes + 1);
    // Box "g1" belongs to index 0 and "g3" to index 2.
    EXPECT_EQ(settings->bySwitch[0], 1);
    EXPECT_EQ(settings->bySwitch[2], 1);
    store()->reload();
    EXPECT_TRUE(store()->getBoolForKey("set_hideuser", false));
    EXPECT_FALSE(store()->getBoolForKey("set_hidetitle", false));
    EXPECT_TRUE(store()->getBoolForKey("set_hideteam", false));
    EXPECT_FALSE(store()->getBoolForKey("set_hideskill", false));

    // A closed form takes nothing from its boxes.
    Form("music")->Close();
    Tap("g2");
    menu->Update();
    EXPECT_EQ(settings->bySwitch[1], 0);

    // The next window built reads them back and shows them ticked.
    SettingMenu again;
    // Built while the first window still exists, so these values must come from the store.
    EXPECT_EQ(again.bySwitch[0], 1);
    EXPECT_EQ(again.bySwitch[2], 1);
    EXPECT_TRUE(again.pCheck[0]->GetCheck());
    // This box was tapped while the form was closed; that tap never reached the store, so it reads
    // as off.
    EXPECT_FALSE(again.pCheck[1]->GetCheck());
}

TEST_F(SettingMenuTest, TheUserCentreButtonFollowsThePlatform) {
    struct Case {
        int plat;
        bool shown;
        bool ownPicture;
    } cases[] = {
        {21, false, false}, {15, true, false}, {52, true, true}, {36, true, true},
        {10, false, false}, {39, false, false}, {30, true, false}, {0, false, false},
    };
    DComponent* yh = Comp("music", "yh");
    for (const Case& c : cases) {
        host.plat = c.plat;
        // Back to a neutral picture each time, so the one set for 52 or 36 cannot carry over into
        // the next case.
        yh->SetViewSpr("BT_SLOT.png");
        // The platform is read as the window is built, so each case needs a window of its own.
        SettingMenu built;
        EXPECT_EQ(yh->bVisible, c.shown) << c.plat;
        EXPECT_EQ(std::string(yh->szSprName) == "BT_YONGHU1.png", c.ownPicture) << c.plat;
    }
}

TEST_F(SettingMenuTest, PlatformAndHelpButtons) {
    Tap("yh");
    EXPECT_EQ(host.centre, 1);
    Tap("gl");
    EXPECT_EQ(host.events, std::vector<int>{3});
    Tap("bz");
    EXPECT_TRUE(Form("bangzhu")->bOpened);
}

TEST_F(SettingMenuTest, WhileOpenTheWindowHoldsTheLoginBackdropDecoded) {
    engine::TextureCache* textures = engine::TextureCache::getInstance();
    // Frames of the texture loader; each frame's end empties the autorelease pool.
    auto settle = [&] {
        // Several rounds, because a picture may need more than one frame to get from request to
        // finished texture.
        for (int i = 0; i < 4; i++) {
            engine::AutoreleasePool::current()->clear();
            ASSERT_TRUE(textures->waitForLoader(std::chrono::seconds(10)));
            textures->update();
        }
    };
    const char* const pictures[] = {"other/SKY.jpg", "other/TREE.png", "other/YUN.png"};
    menu->Update();  // closed: asks for nothing
    settle();
    // Drops textures that nothing holds, so one that is still found afterwards is held by someone.
    textures->removeUnusedTextures();
    for (const char* p : pictures) EXPECT_EQ(textures->textureForKey(p), nullptr) << p;

    Form("music")->Open(2);
    menu->Update();
    settle();
    textures->removeUnusedTextures();
    for (const char* p : pictures) EXPECT_NE(textures->textureForKey(p), nullptr) << p;

    Form("music")->Close();
    menu->Update();
    // References waiting in the pool would still count as use, so it is emptied before the unused
    // textures are dropped.
    engine::AutoreleasePool::current()->clear();
    textures->removeUnusedTextures();
    for (const char* p : pictures) EXPECT_EQ(textures->textureForKey(p), nullptr) << p;
}

}  // namespace
