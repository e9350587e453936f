/*
 * Follows news text from the server's news group to the rows held by the client's window. SetUp
 * registers the groups, starts the world, enters a role and makes the main menu; the test then
 * opens the window, runs frames until three rows are there and compares them in order.
 */
#include <gtest/gtest.h>

#include <string>

#include "ActivityGroup.h"
#include "ClientWorldFixture.h"
#include "CopyGroup.h"
#include "state/UserData.h"
#include "support/GbkText.h"
#include "ui/DComponent.h"
#include "ui/DInterface.h"
#include "ui/DToopTipCenter.h"
#include "ui/SpecialTextCenter.h"
#include "windows/activity/NoticeMenu.h"
#include "windows/hud/MainMenu.h"

namespace {

// The activity window's news tab against the test server's news, as a player opens it.
class ActivityNewsTest : public ClientWorldFixture {
protected:
    void SetUp() override {
        MakeTipCentre();
        ClientWorldFixture::SetUp();
        AddEntryGroups();
        AddGroup<ActivityNewsGroup>();
        StartWorld();
        role = AddRole("reader01", "Reader", 20);
        MakeClient(false);
        Enter("reader01", role.id, [] { return pChar->stamina == CopyGroup::kStartStamina; });
        MakeMainMenu();
    }
    // Null when the component is missing; Line does not check for that, so the test asserts it
    // first.
    static SpecialTextCenter* News() {
        DComponent* txt = pMainInterface->GetComponent("hdgx", "txt");
        return txt ? txt->pSText : nullptr;
    }
    // The index must be below the list's nCount. A run without text reads as an empty string.
    static std::string Line(int i) {
        const STextObj* run = static_cast<const STextObj*>(News()->pListSText->pItems[i]);
        return run->szText ? run->szText : "";
    }

    TestStore::Role role;
};

TEST_F(ActivityNewsTest, TheNewsTabShowsTheWorldsLinesOneARow) {
    ASSERT_NE(News(), nullptr);
    pMainMenu->pNoticeMenu->Open(0);
    ASSERT_TRUE(Frames([] { return News()->pListSText->nCount == 3; }));
    EXPECT_EQ(Line(0), GbkText("野外巡逻全天开放，巡视村外的野狼即可领取奖励。"));
    EXPECT_EQ(Line(1), GbkText("答题活动每天12:30开始，答对越多奖励越多。"));
    EXPECT_EQ(Line(2), GbkText("青龙国的青龙祭每晚21:00举行。"));
}

}  // namespace
