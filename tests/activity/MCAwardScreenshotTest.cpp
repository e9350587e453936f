#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "hud/HudFixture.h"
#include "hud/ScreenshotFixture.h"
#include "core/xnList.h"
#include "data/MCopyConfig.h"
#include "engine/base/Director.h"
#include "engine/resources/Image.h"
#include "state/PlayerPacket.h"
#include "state/StatePackets.h"
#include "windows/activity/MCAwardMenu.h"

namespace {

namespace PP = PlayerPacket;

// The dungeon result drawn by the headless renderer on the 960 x 640 design screen.
class MCAwardScreenshotTest : public ScreenshotFixture<HudFixture> {
protected:
    void SetUp() override {
        ScreenshotFixture::SetUp();
        if (HasFatalFailure()) return;
        copy = new MCopyBase();
        copy->nID = 940;
        copy->drops->Add(new MCopyDrop{1001, 100, 0, 1});
        MCopyConfig::GetInstance()->pList->Add(copy);
    }
    void TearDown() override {
        MCopyConfig::GetInstance()->pList->Remove(copy);
        delete copy;
        ScreenshotFixture::TearDown();
    }
    // Frames of 33 ms on the test clock, so the flip's turns run to their end.
    void Step(unsigned n) {
        for (unsigned i = 0; i < n; i++) {
            clock.advanceMs(33);
            menu->Update();
            director()->stepFrame();
        }
    }
    // The screen pixel of a component of an open form, off its middle by (dx, dy).
    static Rgba Middle(const engine::Image& frame, DForm* form, DComponent* c, int dx = 8, int dy = 8) {
        return probe(frame, form->nPosX + c->nX + c->nW / 2 + dx, 640 - 1 - (form->nPosY + c->nY + c->nH / 2 + dy));
    }

    MCopyBase* copy = nullptr;
};

TEST_F(MCAwardScreenshotTest, CardsShowTheirBacksUntilAFlipTurnsOneToItsItem) {
    MCAwardMenu* result = menu->pMCAwardMenu;
    PacketCopy cards(PP::kGroup, PP::CMD_COPY_CARDS, Bytes().u16(940).u8(1));
    player->PacketProcess(cards.packet);
    Step(100);  // past the three seconds before the form opens
    DForm* form = result->pForm;
    ASSERT_TRUE(form->bOpened);
    std::unique_ptr<engine::Image> frame = h->renderer->readFrame();
    ASSERT_TRUE(frame);
    // The pictures' own pixels where Middle looks.
    const std::vector<Rgba> back = {ArtPixel("ui/MB_FB_CARD.png", 8, 8)}, icon = {ArtPixel("ui/item/1001.png", 8, 8)};
    ASSERT_EQ(back[0][3], 255);
    ASSERT_EQ(icon[0][3], 255);
    for (int i = 0; i < MCAwardMenu::kCards; i++) EXPECT_TRUE(NearAny(Middle(*frame, form, result->pBack[i]), back)) << i;

    result->RequestOpenCard(0);
    PacketCopy item(PP::kGroup, PP::CMD_ONE_CARD, Bytes().u32(1001));
    player->PacketProcess(item.packet);
    Step(45);  // the one-second turns and the 500 ms face
    frame = h->renderer->readFrame();
    ASSERT_TRUE(frame);
    EXPECT_FALSE(result->pBack[0]->bVisible);
    // The turned face is drawn a little darker than its picture.
    EXPECT_TRUE(NearAny(Middle(*frame, form, result->pPic[0]), icon, 24));
    EXPECT_FALSE(NearAny(Middle(*frame, form, result->pBack[0]), back));
    EXPECT_TRUE(NearAny(Middle(*frame, form, result->pBack[1]), back));  // the others stay down
}

}  // namespace
