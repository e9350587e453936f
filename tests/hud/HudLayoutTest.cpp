#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "core/DisplayGlobals.h"
#include "engine/resources/Image.h"
#include "support/ClientResTree.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/DInterface.h"

namespace {

struct Box {
    int x0, y0, x1, y1;  // interface pixels of the 960x640 design screen, right and bottom open
};

bool Overlaps(const Box& a, const Box& b) { return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1; }

// The forms the game scene shows over the world: the ones it opens on entry, the ones the
// portrait's switch and the tracker's fold exchange, and the target frame.
const char* const kHudForms[] = {"map",  "team", "main7", "main5",   "liaotian2", "main4",
                                 "gonggao1", "tips", "main", "main6", "renwuxs",   "mubiaotx"};
// Where the own figure stands in the middle of the view, and the joystick in the lower left
// (its centre at 150, 510 with the touch radius about it). The main button column may cover
// the joystick: it hides the joystick while open.
constexpr Box kFigure{230, 150, 620, 410};
constexpr Box kJoystick{80, 440, 220, 580};

// The client's forms on the design screen as the game places them (480x320 points, two
// interface pixels a point).
class HudLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved = {g_nDFScreenWidth, g_nDFScreenHeight, g_nDFScreenPix};
        g_nDFScreenWidth = 480;
        g_nDFScreenHeight = 320;
        g_nDFScreenPix = 2;
        ui.reset(new DInterface("ui/Interface.IFP"));
    }
    void TearDown() override {
        ui.reset();
        g_nDFScreenWidth = saved[0];
        g_nDFScreenHeight = saved[1];
        g_nDFScreenPix = saved[2];
    }
    static Box FormBox(const DForm* f) { return {f->nPosX, f->nPosY, f->nPosX + f->nWidth, f->nPosY + f->nHeight}; }

    ClientResTree res;
    std::unique_ptr<DInterface> ui;
    std::array<int, 3> saved{};
};

TEST_F(HudLayoutTest, HudFormsSitOnTheEdgesAndLeaveTheWorldFree) {
    for (const char* name : kHudForms) {
        SCOPED_TRACE(name);
        DForm* form = ui->GetDForm(name);
        ASSERT_NE(form, nullptr);
        const Box b = FormBox(form);
        EXPECT_GE(b.x0, 0);
        EXPECT_GE(b.y0, 0);
        EXPECT_LE(b.x1, 960);
        EXPECT_LE(b.y1, 640);
        // A locked form takes every touch of the screen, wherever it lies.
        EXPECT_FALSE(form->bLock);
        if (std::string(name) != "gonggao1") {
            EXPECT_FALSE(Overlaps(b, kFigure));
        }
        if (std::string(name) != "main") {
            EXPECT_FALSE(Overlaps(b, kJoystick));
        }
        for (int i = 0; i < form->pListComp->nCount; ++i) {
            const DComponent* c = static_cast<const DComponent*>(form->pListComp->pItems[i]);
            SCOPED_TRACE(c->szName);
            EXPECT_GE(c->nX, 0);
            EXPECT_GE(c->nY, 0);
            EXPECT_LE(c->nX + c->nW, form->nWidth);
            EXPECT_LE(c->nY + c->nH, form->nHeight);
        }
        // Plates are drawn at their own size: one larger than its form would cover the world.
        if (form->szSprName) {
            auto plate = engine::Image::loadFile(std::string(DUSKMERE_GENERATED_RES) + "/ui/" + form->szSprName);
            ASSERT_TRUE(plate) << form->szSprName;
            EXPECT_LE(plate->width(), form->nWidth) << form->szSprName;
            EXPECT_LE(plate->height(), form->nHeight) << form->szSprName;
        }
    }
}

// The panels of the play HUD that are open together never lie over each other; the main
// button panels take the place of the function buttons and the tracker while they are open.
TEST_F(HudLayoutTest, PanelsOpenTogetherDoNotOverlap) {
    const char* const play[] = {"map", "team", "main7", "main5", "liaotian2", "main4", "tips", "mubiaotx"};
    const char* const switched[] = {"map", "team", "main", "main6", "liaotian2", "main4", "tips", "mubiaotx"};
    for (const auto& set : {play, switched}) {
        for (size_t i = 0; i < 8; ++i)
            for (size_t k = i + 1; k < 8; ++k) {
                const DForm* a = ui->GetDForm(set[i]);
                const DForm* b = ui->GetDForm(set[k]);
                ASSERT_TRUE(a && b);
                EXPECT_FALSE(Overlaps(FormBox(a), FormBox(b))) << set[i] << " and " << set[k];
            }
    }
}

} // namespace
