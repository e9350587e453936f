#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "ItemWindowFixture.h"
#include "ScreenshotFixture.h"
#include "engine/base/Director.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/resources/Image.h"
#include "ui/DForm.h"
#include "windows/hud/BagMenu.h"
#include "windows/hud/EquipInfoMenu.h"

namespace {

// The bag and its tooltips over the client's own forms and pictures, on a running scene with
// the interface layer, drawn by the headless renderer on the 960 x 640 design screen.
class BagScreenshotTest : public ScreenshotFixture<ItemWindowFixture> {
protected:
    void Step(unsigned n) {
        for (unsigned i = 0; i < n; i++) {
            Frame();
            director()->stepFrame();
        }
    }
    static engine::Vec2 Point(DForm* form, int x, int y) {
        return engine::Vec2(float(form->nPosX + x), float(640 - 1 - (form->nPosY + y)));
    }
};

TEST_F(BagScreenshotTest, ItemsAndQualityFramesFillTheirCellsAndATapOpensTheTooltip) {
    Give(1, 100, 1, 0, 0);  // equipment of quality 1: icon 1001 in the second frame
    Give(2, 205, 3, 0, 2);  // a gem of quality 2: icon 2001 in the third frame
    menu->pBagTab->Open(1, 0);
    Step(20);
    DForm* bag = Form("bag");
    ASSERT_TRUE(bag->bOpened);
    std::unique_ptr<engine::Image> frame = Shot();
    ASSERT_TRUE(frame);

    // The cells lie in the grid's frame at the template's place; an icon sits in the middle
    // of its cell over its quality frame's tint, which ends inside the cell: past it the
    // cell is as the open one.
    DComponent* origin = Comp("bag", "di3");
    struct Cell {
        int pos;
        const char* icon;   // empty: an open cell with nothing in it
    } cells[] = {{1, ""}, {0, "ui/item/1001.png"}, {2, "ui/item/2001.png"}};
    Rgba openTint{}, openRim{}, tint[3]{};
    for (const Cell& c : cells) {
        DComponent* slot = menu->pBagMenu->GetSlot(c.pos);
        ASSERT_NE(slot, nullptr);
        const int cx = origin->nX + slot->nX + slot->nW / 2, cy = origin->nY + slot->nY + slot->nH / 2;
        const Rgba middle = At(*frame, bag, cx, cy), inner = At(*frame, bag, cx - 20, cy);
        const Rgba rim = At(*frame, bag, cx - 34, cy), outside = At(*frame, bag, cx - 38, cy);
        tint[c.pos] = inner;
        if (!*c.icon) {
            openTint = inner;
            openRim = rim;
            EXPECT_TRUE(Near(middle, inner));
            EXPECT_TRUE(Near(rim, outside));
            continue;
        }
        const Rgba icon = ArtPixel(c.icon);
        ASSERT_EQ(icon[3], 255) << c.icon;
        EXPECT_TRUE(Near(middle, icon)) << c.pos;
        EXPECT_FALSE(Near(inner, openTint, 8)) << c.pos;
        EXPECT_TRUE(Near(rim, openRim)) << c.pos;
        EXPECT_TRUE(Near(outside, openRim)) << c.pos;  // nothing drawn past the frame
    }
    EXPECT_FALSE(Near(tint[0], tint[2], 8));  // each quality its own frame

    // A tap on the equipment's cell opens the equipment tooltip over the bag, drawn at its
    // form's place: its close button at the top right, the item's icon at the top left.
    DComponent* slot = menu->pBagMenu->GetSlot(0);
    const engine::Vec2 tap = Point(bag, origin->nX + slot->nX + slot->nW / 2, origin->nY + slot->nY + slot->nH / 2);
    director()->getTouchDispatcher()->touchBegan(1, tap);
    clock.advanceMs(80);
    director()->getTouchDispatcher()->touchEnded(1, tap);
    Step(20);
    DForm* tip = Form("zb1");
    ASSERT_TRUE(tip->bOpened);
    EXPECT_EQ(menu->pEquipInfoMenu->pItem, items->GetItemByIndex(1));
    frame = Shot();
    ASSERT_TRUE(frame);
    DComponent* close = Comp("zb1", "close");
    const std::vector<Rgba> red = {ArtPixel("ui/BT_CLOSE.png", -close->nW / 2 + 2, 0)};  // its plate
    ASSERT_EQ(red[0][3], 255);
    const int closeY = close->nY + close->nH / 2;
    EXPECT_TRUE(NearAny(At(*frame, tip, close->nX + 2, closeY), red));
    EXPECT_TRUE(NearAny(At(*frame, tip, close->nX + close->nW - 3, closeY), red));
    EXPECT_FALSE(NearAny(At(*frame, tip, close->nX - 3, closeY), red));
    EXPECT_FALSE(NearAny(At(*frame, tip, close->nX + close->nW + 2, closeY), red));
    DComponent* ico = Comp("zb1", "ico");
    EXPECT_TRUE(Near(At(*frame, tip, ico->nX + ico->nW / 2, ico->nY + ico->nH / 2), ArtPixel("ui/item/1001.png")));
}

}  // namespace
