#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "HudFixture.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/render/TextureCache.h"
#include "support/EngineTest.h"
#include "ui/DForm.h"
#include "ui/InterfaceLayer.h"
#include "windows/hud/WindowAheadCenter.h"

namespace {

// The main menu over the client's own forms and pictures, with the texture loader running:
// the pictures of a window about to open are decoded before it opens and let go after.
class WindowAheadCenterTest : public HudOver<EngineTest> {
protected:
    void SetUp() override {
        HudOver::SetUp();
        ahead = menu->pWindowAhead;
        ASSERT_NE(ahead, nullptr);
        runScene();
    }
    void TearDown() override {
        HudOver::TearDown();
        textures()->removeUnusedTextures();
    }
    engine::TextureCache* textures() { return engine::TextureCache::getInstance(); }
    // The texture of a form's background once what was asked for has arrived and nothing
    // but the holds keeps textures: null when it was not decoded or not held.
    engine::Texture2D* Background(const char* name) {
        EXPECT_TRUE(finishAsyncLoads());
        textures()->removeUnusedTextures();
        return textures()->textureForKey(std::string("ui/") + Form(name)->szSprName);
    }

    WindowAheadCenter* ahead = nullptr;
};

// A panel just shown, or its notice icon, decodes the window one touch on it opens; the hold
// lasts while the window opens and goes once it has closed.
TEST_F(WindowAheadCenterTest, APanelShownDecodesItsWindowUntilThatWindowHasClosed) {
    struct Case {
        const char* panel;
        const char* icon;
        const char* window;
    } cases[] = {{"main6", nullptr, "haoyou"},
                 {"haoyou", nullptr, "juntuan6"},
                 {"tips", "tip5", "juntuan8"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.panel);
        ASSERT_EQ(Background(c.window), nullptr);
        DComponent* icon = c.icon ? Form(c.panel)->GetComponent(c.icon) : nullptr;
        if (c.icon) {
            ASSERT_NE(icon, nullptr);
            icon->SetVisible(false);
        }
        Form(c.panel)->Open(1);
        ahead->Update();
        if (icon) {
            EXPECT_FALSE(ahead->Holds(c.window));  // the panel without its icon
            icon->SetVisible(true);
            ahead->Update();
        }
        EXPECT_TRUE(ahead->Holds(c.window));
        engine::Texture2D* back = Background(c.window);
        ASSERT_NE(back, nullptr);
        // Shown for as long as it stays: asked once.
        ahead->Update();
        Form(c.panel)->Close();
        Form(c.window)->Open(1);
        ahead->Update();
        EXPECT_EQ(Background(c.window), back);
        Form(c.window)->Close();
        ahead->Update();
        EXPECT_FALSE(ahead->Holds(c.window));
        EXPECT_EQ(Background(c.window), nullptr);
        // What the windows opened here asked for in turn goes after its wait.
        clock.advanceMs(WindowAheadCenter::kWaitMs + 1);
        ahead->Update();
    }
}

// The same with the interface layer on the 960 x 640 design screen, its buttons pressed by
// touches on the screen.
class WindowAheadPressTest : public WindowAheadCenterTest {
protected:
    void SetUp() override {
        g_nDFScreenWidth = 960;  // the forms take their places from the screen as they load
        g_nDFScreenHeight = 640;
        nowRateW = nowRateH = 0;
        WindowAheadCenterTest::SetUp();
        director()->setFrameSize(engine::Size(960, 640));
        g_pLayerIF = InterfaceLayer::create();
        director()->getRunningScene()->addChild(g_pLayerIF, 10, 2);
    }
    void TearDown() override {
        director()->reset();  // the layers go before the forms
        g_pLayerIF = nullptr;
        WindowAheadCenterTest::TearDown();
    }
    engine::TouchDispatcher* touches() { return director()->getTouchDispatcher(); }
    // The screen point of a component's middle.
    static engine::Vec2 Middle(DForm* form, DComponent* c) {
        return engine::Vec2(float(form->nPosX + c->nX + c->nW / 2), float(640 - (form->nPosY + c->nY + c->nH / 2)));
    }
    // The game's frame: the engine's (the layers, the touches' views), then the menu's.
    void Frame() {
        clock.advanceMs(33);
        director()->stepFrame();
        ahead->Update();
    }
};

// A button that opens a window from a panel that shows most of the time has the window's
// pictures decoded from its press on, not while the panel merely shows; a press that ends
// without opening the window lets them go after the wait.
TEST_F(WindowAheadPressTest, PressingAButtonDecodesTheWindowItOpens) {
    struct Case {
        const char* form;
        const char* button;
        const char* window;
    } cases[] = {{"main5", "fb", "fuben"},
                 {"main5", "hd", "huodong"},
                 {"liaotian2", "chat", "liaotian"},
                 {"liaotian", "wupin", "xuanbag"},
                 {"map", "mail", "youjian1"},
                 {"bag", "page3", "youjian1"},
                 {"youjian1", "xx", "youjian2"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        DForm* form = Form(c.form);
        DComponent* button = form->GetComponent(c.button);
        ASSERT_NE(button, nullptr);
        button->SetVisible(true);
        form->Open(1);
        for (int i = 0; i < 3; i++) Frame();
        EXPECT_FALSE(ahead->Holds(c.window));
        touches()->touchBegan(1, Middle(form, button));
        Frame();
        EXPECT_TRUE(ahead->Holds(c.window));
        ASSERT_NE(Background(c.window), nullptr);
        touches()->touchCancelled(1);
        clock.advanceMs(WindowAheadCenter::kWaitMs);
        Frame();
        EXPECT_FALSE(ahead->Holds(c.window));
        EXPECT_EQ(Background(c.window), nullptr);
        form->Close();
        Frame();
    }
}

// A tap on the HUD panel's dungeon button: the list opens on the frame the touch is lifted,
// its pictures decoded from the frame before, and lets them go once it has closed.
TEST_F(WindowAheadPressTest, TheDungeonListTappedOpensOnPicturesDecodedFromThePress) {
    DForm* panel = Form("main5");
    DComponent* button = panel->GetComponent("fb");
    ASSERT_NE(button, nullptr);
    panel->Open(1);
    for (int i = 0; i < 3; i++) Frame();
    touches()->touchBegan(1, Middle(panel, button));
    Frame();
    engine::Texture2D* back = Background("fuben");
    ASSERT_NE(back, nullptr);
    touches()->touchEnded(1, Middle(panel, button));
    ASSERT_TRUE(Form("fuben")->bOpened);
    Frame();
    EXPECT_EQ(textures()->textureForKey(std::string("ui/") + Form("fuben")->szSprName), back);
    Form("fuben")->Close();
    Frame();
    EXPECT_FALSE(ahead->Holds("fuben"));
}

// The social windows' guild tab lists the guilds only to a player without one.
TEST_F(WindowAheadCenterTest, TheGuildListIsDecodedAheadOnlyForAPlayerWithoutAGuild) {
    for (uint32_t home : {0u, 7u}) {
        SCOPED_TRACE(home);
        player->homeID = home;
        Form("haoyou")->Open(1);
        ahead->Update();
        EXPECT_EQ(ahead->Holds("juntuan6"), home == 0);
        Form("haoyou")->Close();
        ahead->Update();
        clock.advanceMs(WindowAheadCenter::kWaitMs + 1);
        ahead->Update();
    }
}

// A notice icon's window stays decoded while the icon shows, and goes after the wait once it
// no longer does.
TEST_F(WindowAheadCenterTest, ANoticeIconKeepsItsWindowDecodedWhileItShows) {
    DComponent* icon = Form("tips")->GetComponent("tip5");
    ASSERT_NE(icon, nullptr);
    Form("tips")->Open(1);
    icon->SetVisible(true);
    ahead->Update();
    clock.advanceMs(WindowAheadCenter::kWaitMs + 1);
    ahead->Update();
    EXPECT_TRUE(ahead->Holds("juntuan8"));
    icon->SetVisible(false);
    ahead->Update();
    clock.advanceMs(WindowAheadCenter::kWaitMs);
    ahead->Update();
    EXPECT_TRUE(ahead->Holds("juntuan8"));
    clock.advanceMs(1);
    ahead->Update();
    EXPECT_FALSE(ahead->Holds("juntuan8"));
}

// A window asked for that does not open is let go after the wait; asking again restarts
// it; an open window or an unknown form asks for nothing.
TEST_F(WindowAheadCenterTest, AWindowThatDoesNotOpenIsLetGoAfterTheWait) {
    ahead->Ask("fuben2");
    clock.advanceMs(WindowAheadCenter::kWaitMs - 1);
    ahead->Update();
    EXPECT_TRUE(ahead->Holds("fuben2"));
    ahead->Ask("fuben2");
    clock.advanceMs(WindowAheadCenter::kWaitMs);
    ahead->Update();
    EXPECT_TRUE(ahead->Holds("fuben2"));
    ASSERT_NE(Background("fuben2"), nullptr);
    clock.advanceMs(1);
    ahead->Update();
    EXPECT_FALSE(ahead->Holds("fuben2"));
    EXPECT_EQ(Background("fuben2"), nullptr);

    Form("fuben2")->Open(1);
    ahead->Ask("fuben2");
    ahead->Ask("nosuchform");
    EXPECT_FALSE(ahead->Holds("fuben2"));
    EXPECT_FALSE(ahead->Holds("nosuchform"));
    Form("fuben2")->Close();
}

// Let go before its pictures arrived (the menu gone with the scene), nothing stays held.
TEST_F(WindowAheadCenterTest, PicturesArrivingAfterTheMenuWentAreNotHeld) {
    ahead->Ask("juntuan1");
    pMainMenu = nullptr;
    menu.reset();
    EXPECT_EQ(Background("juntuan1"), nullptr);
}

}  // namespace
