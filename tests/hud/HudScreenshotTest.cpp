#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "HudFixture.h"
#include "core/DisplayGlobals.h"
#include "data/SkillConfig.h"
#include "engine/resources/Image.h"
#include "state/SkillCenter.h"
#include "support/EngineTest.h"
#include "support/HeadlessRenderer.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/InterfaceLayer.h"
#include "windows/hud/ControlMenu.h"
#include "world/MapAIObj.h"
#include "world/MapControl.h"
#include "world/MapObjManager.h"

namespace {

// The game scene's HUD as the client draws it: its own forms over a running scene with the
// interface layer, the panel and the radar refreshed by the main menu.
class HudScreenshotTest : public HudOver<EngineTest> {
protected:
    void SetUp() override {
        g_nDFScreenWidth = 960;
        g_nDFScreenHeight = 640;
        nowRateW = nowRateH = 0;
        skills = std::make_unique<SkillConfig>();
        skills->LoadFile("cfg/SkillConfig.txt");
        HudOver::SetUp();
        m_prevMap = g_pMapCenter;
        map = std::make_unique<MapControl>();
        g_pMapCenter = map.get();
        own = static_cast<MapAIObj*>(map->players->AddMapObj(7, MAPOBJ_PLAYER));
        own->x = own->targetX = 1000;
        own->y = own->targetY = 1000;
        own->maxHp = 400;
        own->hp = 100;
        map->myObj = own;
        scene = runScene();
        g_pLayerIF = InterfaceLayer::create();
        scene->addChild(g_pLayerIF, 10, 2);
    }
    void TearDown() override {
        director()->setRenderer(nullptr);
        director()->reset();  // the layers go before the forms
        g_pLayerIF = nullptr;
        map->myObj = nullptr;
        map.reset();
        g_pMapCenter = m_prevMap;
        HudOver::TearDown();
        skills.reset();
    }
    static constexpr Rgba kBar = {0xD0, 0x40, 0x30, 255}, kDot = {0xF0, 0x3C, 0x3C, 255};

    // A few frames of the game scene: the main menu's refresh, then the drawing.
    std::unique_ptr<engine::Image> Shot() {
        for (int i = 0; i < 3; i++) {
            clock.advanceMs(100);
            menu->Update();
            stepFrames(1);
        }
        return h_frame();
    }
    std::unique_ptr<engine::Image> h_frame() { return director()->getRenderer()->readFrame(); }
    static bool Same(Rgba got, Rgba want) {
        for (int k = 0; k < 3; k++)
            if (std::abs(got[size_t(k)] - want[size_t(k)]) > 12) return false;
        return true;
    }
    // The rightmost column of a form with a pixel of the colour between two world rows, -1
    // when there is none.
    static int RightEnd(const engine::Image& frame, DForm* form, int yLow, int yHigh, Rgba want) {
        int end = -1;
        for (int x = std::max(0, form->nPosX); x < form->nPosX + form->nWidth && x < frame.width(); x++)
            for (int y = std::max(0, yLow); y <= yHigh && y < frame.height(); y++)
                if (Same(probe(frame, x, y), want)) end = x;
        return end;
    }
    // The lowest-left pixel of the colour inside a form's box.
    static bool Find(const engine::Image& frame, DForm* form, Rgba want, engine::Vec2& at) {
        for (int y = 640 - form->nPosY - form->nHeight; y < 640 - form->nPosY; y++)
            for (int x = form->nPosX; x < form->nPosX + form->nWidth; x++)
                if (x >= 0 && y >= 0 && x < frame.width() && y < frame.height() && Same(probe(frame, x, y), want)) {
                    at = engine::Vec2(float(x), float(y));
                    return true;
                }
        return false;
    }
    // The world point at a fraction of a component's box (interface y runs down).
    engine::Vec2 At(const char* form, const char* comp, float fx, float fy) {
        DForm* f = ui->GetDForm(form);
        DComponent* c = ui->GetComponent(form, comp);
        return engine::Vec2(float(f->nPosX + c->nX) + fx * float(c->nW), float(640 - f->nPosY - c->nY) - fy * float(c->nH));
    }
    // True when a pixel within `radius` of the point has the colour (each channel within 12).
    static bool Near(const engine::Image& frame, engine::Vec2 p, Rgba want, int radius) {
        for (int dy = -radius; dy <= radius; dy++)
            for (int dx = -radius; dx <= radius; dx++) {
                if (Same(probe(frame, int(p.x) + dx, int(p.y) + dy), want)) return true;
            }
        return false;
    }

    std::unique_ptr<SkillConfig> skills;
    std::unique_ptr<MapControl> map;
    MapAIObj* own = nullptr;
    engine::Scene* scene = nullptr;

private:
    MapControl* m_prevMap = nullptr;
};

TEST_F(HudScreenshotTest, ThePanelBarsSkillsAndRadarDrawInTheGameScene) {
    HeadlessRenderer h(960, 640);
    ASSERT_TRUE(h.ok());
    director()->setRenderer(h.renderer.get());
    for (const char* f : {"map", "team", "main4"}) ui->GetDForm(f)->Open(1);
    player->skillCenter->SetActSkill(101, 1, 0, 0);
    menu->pControlMenu->ResetSkill();
    MapAIObj* wolf = static_cast<MapAIObj*>(map->monsters->AddMapObj(5, MAPOBJ_MONSTER));
    wolf->x = own->x + 200;
    wolf->y = own->y;
    std::unique_ptr<engine::Image> quarter = Shot();
    ASSERT_TRUE(quarter);
    own->hp = own->maxHp;
    wolf->x = own->x + 300;
    std::unique_ptr<engine::Image> full = Shot();
    ASSERT_TRUE(full);

    // The health bar ends a quarter along its component, then at its end.
    const int yLow = int(At("team", "hp1", 0.5f, 1.0f).y), yHigh = int(At("team", "hp1", 0.5f, 0.0f).y);
    DComponent* hp = ui->GetComponent("team", "hp1");
    const int left = ui->GetDForm("team")->nPosX + hp->nX;
    EXPECT_NEAR(RightEnd(*quarter, ui->GetDForm("team"), yLow, yHigh, kBar), left + hp->nW / 4, 3);
    EXPECT_NEAR(RightEnd(*full, ui->GetDForm("team"), yLow, yHigh, kBar), left + hp->nW - 1, 6);
    // The first shortcut shows its skill's icon.
    const Rgba skill = ArtPixel("ui/skill/101.png");
    ASSERT_EQ(skill[3], 255);
    EXPECT_TRUE(Near(*full, At("main4", "1", 0.5f, 0.5f), skill, 1));
    // The wolf's dot on the radar moves a tenth of the wolf's 100 pixels east.
    engine::Vec2 before, after;
    ASSERT_TRUE(Find(*quarter, ui->GetDForm("map"), kDot, before));
    ASSERT_TRUE(Find(*full, ui->GetDForm("map"), kDot, after));
    EXPECT_NEAR(after.x - before.x, 10, 1);
    EXPECT_EQ(after.y, before.y);
}

}  // namespace
