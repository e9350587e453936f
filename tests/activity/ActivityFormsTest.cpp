/*
 * Constructs the activity windows over the interface file and then checks that none of their
 * lookups failed. Misses are gathered while the constructors run, so no window has to be opened or
 * updated. A window is covered only if it is constructed in the block below, so a new one has to
 * be added there.
 */
#include "social/WindowFixture.h"

#include <cstdio>
#include <memory>

#include "windows/activity/ACBossMenu.h"
#include "windows/activity/ACDegreeMenu.h"
#include "windows/activity/AchievementAwardMenu.h"
#include "windows/activity/AchievementListMenu.h"
#include "windows/activity/AchievementMenu.h"
#include "windows/activity/AchievementOpenMenu.h"
#include "windows/activity/AchievementShowMenu.h"
#include "windows/activity/ActivityJoinMenu.h"
#include "windows/activity/ActivityMenu.h"
#include "windows/activity/AppraiseMenu.h"
#include "windows/activity/FortMenu.h"
#include "windows/activity/GreenAwardMenu.h"
#include "windows/activity/GreenModeMenu.h"
#include "windows/activity/InviteAwardMenu.h"
#include "windows/activity/LoginAwardMenu.h"
#include "windows/activity/LuckBetMenu.h"
#include "windows/activity/LvupAwardMenu.h"
#include "windows/activity/MCAwardMenu.h"
#include "windows/activity/ManorAwardMenu.h"
#include "windows/activity/ManorMenu.h"
#include "windows/activity/ManorRecordMenu.h"
#include "windows/activity/MounthAwardMenu.h"
#include "windows/activity/NoticeMenu.h"
#include "windows/activity/OnlineAwardMenu.h"
#include "windows/activity/RankDamageAwardMenu.h"
#include "windows/activity/RankMenuCenter.h"
#include "windows/activity/RankMenuObj.h"
#include "windows/activity/RechargeAwardMenu.h"
#include "windows/activity/TurntableMenu.h"
#include "windows/activity/WTestMenu.h"
#include "windows/activity/WTestRankMenu.h"
#include "windows/activity/WarRankMenu.h"
#include "windows/activity/WarRankMenuEx.h"
#include "windows/activity/WarRankRewardMenu.h"

namespace {

using ActivityFormsTest = WindowFixture;

// Every form and component the activity windows look up is in the client's interface file.
TEST_F(ActivityFormsTest, EveryLookedUpFormAndComponentExists) {
    {
        // Declared before the boards, so it is destroyed after them.
        RankMenuCenter ranks;
        // A board registers itself with the global center while it is constructed, so the pointer
        // must be set before the loop.
        g_pRankMenuCenter = &ranks;
        std::unique_ptr<RankMenuObj> boards[7];
        for (int n = 1; n <= 7; n++) {
            char name[8];
            // Form names count from 1 and types from 0: bang3 is the board of type 2. The longest
            // name takes six bytes with its terminator.
            std::snprintf(name, sizeof name, "bang%d", n);
            boards[n - 1].reset(new RankMenuObj(name, static_cast<unsigned char>(n - 1)));
        }
        // Reset before the local center goes out of scope, so that the global does not keep a
        // dangling address.
        g_pRankMenuCenter = nullptr;
        LuckBetMenu bet;
        TurntableMenu wheel;
        ActivityMenu activity;
        ActivityJoinMenu join;
        ACDegreeMenu degree;
        ACBossMenu boss;
        AppraiseMenu appraise;
        NoticeMenu notice;
        OnlineAwardMenu online;
        MounthAwardMenu month;
        LvupAwardMenu lvup;
        LoginAwardMenu login;
        InviteAwardMenu invite;
        RechargeAwardMenu recharge;
        RankDamageAwardMenu damage;
        // One tree window for each of the arguments 1 and 2, since each instance looks up
        // components of its own.
        AchievementMenu achieve1(1), achieve2(2);
        AchievementAwardMenu achieveAward;
        AchievementShowMenu achieveShow;
        AchievementListMenu achieveList;
        AchievementOpenMenu achieveOpen;
        WTestMenu quiz;
        WTestRankMenu quizRank;
        FortMenu fort;
        ManorMenu manor;
        ManorAwardMenu manorAward;
        ManorRecordMenu manorRecord;
        WarRankMenu arena;
        WarRankMenuEx arenaTop;
        WarRankRewardMenu arenaShop;
        MCAwardMenu result;
        GreenModeMenu dream;
        GreenAwardMenu dreamAward;
    }
    // Read after the windows are gone: the record of misses does not depend on them. On failure
    // the message names what was not found.
    EXPECT_TRUE(FormLookup::Misses().empty()) << Missing();
}

}  // namespace
