#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ItemWindowFixture.h"
#include "ScreenshotFixture.h"
#include "core/xnTime.h"
#include "engine/base/Director.h"
#include "engine/resources/Image.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "windows/hud/DComDisplay.h"
#include "windows/hud/FastEquipMenu.h"

namespace {

// The notice bar over the client's own forms and pictures: the pieces it keeps for the
// quick-equip offer show their icons in its item holders.
class NoticeBarScreenshotTest : public ScreenshotFixture<ItemWindowFixture> {
protected:
    const char* Items() override {
        text = ItemWindowFixture::Items();
        // Pieces of four slots, each better than nothing worn, with the icons the tree draws.
        text += "[110]\nname=Cap\nspr=10002\ntype=2\nslot=3\njob=11111\nlife=100\nFlag=111111111111\n"
                "[120]\nname=Boot\nspr=10001\ntype=2\nslot=4\njob=11111\nlife=100\nFlag=111111111111\n"
                "[121]\nname=Pad\nspr=1001\ntype=2\nslot=5\njob=11111\nlife=100\nFlag=111111111111\n"
                "[122]\nname=Amulet\nspr=2001\ntype=2\nslot=6\njob=11111\nlife=100\nFlag=111111111111\n";
        return text.c_str();
    }
    void SetUp() override {
        ScreenshotFixture<ItemWindowFixture>::SetUp();
        player->enterTick = xnGetTickCount() - 10000;
    }
    void Step(unsigned n) {
        for (unsigned i = 0; i < n; i++) {
            Frame();
            director()->stepFrame();
        }
    }
    std::string text;
};

TEST_F(NoticeBarScreenshotTest, KeptPiecesShowTheirIconsWithinTheirHolders) {
    const struct {
        int index, base;
        const char* holder;
        const char* icon;
    } pieces[] = {{1, 110, "tip1", "ui/item/10002.png"},
                  {2, 120, "tip2", "ui/item/10001.png"},
                  {3, 121, "tip3", "ui/item/1001.png"},
                  {4, 122, "tip4", "ui/item/2001.png"}};
    for (const auto& p : pieces) {
        Give(p.index, p.base, 1, 0, p.index);
        Extend(p.index, {});
    }
    DForm* bar = Form("tips");
    ASSERT_TRUE(bar->bOpened);
    Step(10);
    std::unique_ptr<engine::Image> frame = Shot();
    ASSERT_TRUE(frame);
    for (const auto& p : pieces) {
        DComponent* holder = Comp("tips", p.holder);
        ASSERT_EQ(ItemOfDCom(holder), items->GetItemByIndex(p.index)) << p.holder;
        // The icon is drawn at its natural size: as large as its holder, no larger.
        EXPECT_EQ(holder->nSprWidth, holder->nW) << p.holder;
        EXPECT_EQ(holder->nSprHeight, holder->nH) << p.holder;
        const Rgba icon = ArtPixel(p.icon);
        ASSERT_EQ(icon[3], 255) << p.icon;
        EXPECT_TRUE(Near(At(*frame, bar, holder->nX + holder->nW / 2, holder->nY + holder->nH / 2), icon)) << p.holder;
    }
}

}  // namespace
