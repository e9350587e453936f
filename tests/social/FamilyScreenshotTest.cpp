#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "hud/HudFixture.h"
#include "hud/ScreenshotFixture.h"
#include "engine/base/Director.h"
#include "engine/resources/Image.h"
#include "state/FamilyCenter.h"
#include "state/FamilyPacket.h"
#include "state/StatePackets.h"
#include "windows/social/FamilyMemberMenu.h"

namespace {

// The member tab drawn by the headless renderer on the 960 x 640 design screen.
class FamilyScreenshotTest : public ScreenshotFixture<HudFixture> {
protected:
    void SetUp() override {
        ScreenshotFixture::SetUp();
        if (HasFatalFailure()) return;
        player->uin = 77;
        m_prevLeague = pLeague;
        pLeague = &guild;
    }
    void TearDown() override {
        pLeague = m_prevLeague;
        ScreenshotFixture::TearDown();
    }
    void Step(unsigned n) {
        for (unsigned i = 0; i < n; i++) {
            menu->Update();
            director()->stepFrame();
        }
    }

    FamilyCenter guild;

private:
    FamilyCenter* m_prevLeague = nullptr;
};

TEST_F(FamilyScreenshotTest, MemberRowsLieElevenApartInTheListAndOnlyTheSelectedOneIsHighlighted) {
    Bytes b;
    b.text("Wolves", 20).u8(2).u32(0).u16(3).text("", 100).u8(0).u32(321).u8(3).u8(0);
    for (uint32_t uin : {77u, 78u, 79u}) b.u8(20).text("m", 16).u32(uin).u8(0).i32(0).u8(1).u8(1);
    PacketCopy info(FamilyPacket::kGroup, FamilyPacket::CMD_INFO, b);
    guild.PacketProcess(info.packet);
    menu->pFamilyMemberMenu->Open(1);
    menu->pFamilyMemberMenu->Select(1);
    Step(20);
    DForm* form = Form("juntuan2");
    ASSERT_TRUE(form->bOpened);
    std::unique_ptr<engine::Image> frame = h->renderer->readFrame();
    ASSERT_TRUE(frame);
    // Rows of 50 from y 190, 11 apart, their pictures centred in the list; the highlight's
    // picture over the selected row, probed above the row's texts. Between and past the
    // rows lies the window's plate, whose fill darkens slowly downwards.
    auto rowAt = [&](int x, int row, int dy) { return At(*frame, form, x, 195 + row * 61 + dy); };
    const Rgba gap = rowAt(650, 0, 55), past = rowAt(650, 3, 25);
    EXPECT_TRUE(Near(gap, past, 8));
    EXPECT_FALSE(Near(rowAt(650, 0, 25), past, 8));
    EXPECT_TRUE(Near(rowAt(650, 2, 25), rowAt(650, 0, 25)));
    EXPECT_GT(rowAt(478, 1, 3)[0], rowAt(478, 0, 3)[0] + 20);
    EXPECT_TRUE(Near(rowAt(478, 0, 3), rowAt(478, 2, 3)));
}

}  // namespace
