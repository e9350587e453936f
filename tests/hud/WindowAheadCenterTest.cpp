#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "HudFixture.h"
#include "engine/render/TextureCache.h"
#include "support/EngineTest.h"
#include "ui/DForm.h"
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
                 {"main5", nullptr, "fuben"},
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
