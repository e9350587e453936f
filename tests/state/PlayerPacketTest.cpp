/*
 * Feeds hand-built payloads to the player's packet handler and checks what each one leaves behind:
 * plain fields, flag maps, skills, quests, script variables and tips. Most tests hand a table of
 * cases to one runner, which sends them in order to the same player, so a short or unknown packet
 * is checked by a value that an earlier case stored. One test builds packets from the named
 * constants and another repeats much of the group with literal numbers and bytes. Times come from
 * the fixture's clock, which the tests advance by hand to reach exact limits.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "data/TitleConfig.h"
#include "ui/DToopTipCenter.h"
#include "ui/ToopTip9Spr.h"
#include "windows/hud/MainMenu.h"
#include "world/MapAIObj.h"
#include "world/MapControl.h"

#include "script/ClientLuaManager.h"
#include "state/ClientFlagCenter.h"
#include "state/ClientQuestCenter.h"
#include "state/PlayerPacket.h"
#include "state/SkillCenter.h"
#include "state/SkillObj.h"
#include "StateFixture.h"
#include "StatePackets.h"
#include "TipCapture.h"
#include "support/GbkText.h"
#include "support/ScopedMainMenu.h"

using namespace PlayerPacket;

namespace {

// One packet and what must hold after it. The name goes into the failure trace, since the cases of
// a table share one loop.
struct Case {
    const char* what;
    uint8_t cmd;
    std::vector<uint8_t> payload;
    // Many checks capture locals of their test by reference, so a case must run before that test
    // returns; Run does so within the call.
    std::function<void(UserData&)> check;
};

} // namespace

class PlayerPacketTest : public StateFixture {
protected:
    // Wraps the payload as a packet of the group under test and returns the handler's answer. The
    // copy is gone once this returns, so a check can look only at what the player kept.
    int Send(uint8_t cmd, const std::vector<uint8_t>& payload) {
        PacketCopy p(kGroup, cmd, payload);
        return player->PacketProcess(p.packet);
    }
    // Expects the answer 1 from each case, short and unknown ones included: a packet of this group
    // counts as taken even when nothing in it could be used. A failed ASSERT inside a check leaves
    // only that check, and the loop goes on to the next case.
    void Run(const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            EXPECT_EQ(Send(c.cmd, c.payload), 1);
            c.check(*player);
        }
    }
};

// The name field is 20 bytes, so 30 letters come out as 19 and a terminator. A name that stops
// with the payload is kept as far as it goes ("ab"), but an identity that ends before the name
// changes nothing: uin is still the 2 of the case before.
TEST_F(PlayerPacketTest, IdentityAndValuesByKind) {
    // Values travel as 32 bits and are narrowed to their field: skill points 0x10005 become 5, and
    // level 0x10A (266) becomes 10. Money uses 70000 because it does not fit 16 bits, and the
    // unknown kind and the short value then expect that same 70000. Cases with an empty check ask
    // only that the packet is taken, whatever percent signs its text holds.
    Run({
        {"identity", CMD_IDENTITY, Bytes().u32(4242).u8(3).u8(1).u8(2).text("hero", 20),
         [](UserData& u) {
             EXPECT_EQ(u.uin, 4242u);
             EXPECT_EQ(u.job, 3);
             EXPECT_EQ(u.sex, 1);
             EXPECT_EQ(u.country, 2);
             EXPECT_STREQ(u.name, "hero");
         }},
        {"over-long name", CMD_IDENTITY, Bytes().u32(1).u8(1).u8(0).u8(1).raw(std::string(30, 'x')),
         [](UserData& u) { EXPECT_EQ(std::string(u.name), std::string(19, 'x')); }},
        {"name cut by the payload", CMD_IDENTITY, Bytes().u32(2).u8(1).u8(0).u8(1).raw("ab"),
         [](UserData& u) { EXPECT_STREQ(u.name, "ab"); }},
        {"identity short", CMD_IDENTITY, Bytes().u32(9).u8(1).u8(1),
         [](UserData& u) { EXPECT_EQ(u.uin, 2u); }},
        {"rmb", CMD_VALUE, Bytes().u8(VAL_RMB).u32(500), [](UserData& u) { EXPECT_EQ(u.rmb, 500u); }},
        {"money", CMD_VALUE, Bytes().u8(VAL_MONEY).u32(70000), [](UserData& u) { EXPECT_EQ(u.money, 70000u); }},
        {"exp", CMD_VALUE, Bytes().u8(VAL_EXP).u32(12), [](UserData& u) { EXPECT_EQ(u.exp, 12u); }},
        {"stamina", CMD_VALUE, Bytes().u8(VAL_STAMINA).u32(30), [](UserData& u) { EXPECT_EQ(u.stamina, 30u); }},
        {"skill points low 16 bits", CMD_VALUE, Bytes().u8(VAL_SKILL_POINTS).u32(0x10005),
         [](UserData& u) { EXPECT_EQ(u.skillPoints, 5); }},
        {"vip level", CMD_VALUE, Bytes().u8(VAL_VIP_LEVEL).u32(0x103),
         [](UserData& u) {
             // Only the low byte counts: 0x103 is 259, and 259 - 256 leaves 3. The same packet
             // raises the dirty mark.
             EXPECT_EQ(u.vipLvl, 3);
             EXPECT_EQ(u.vipDirty, 1);
         }},
        {"vip points", CMD_VALUE, Bytes().u8(VAL_VIP_POINTS).u32(77), [](UserData& u) { EXPECT_EQ(u.vipPoints, 77u); }},
        {"pets today", CMD_VALUE, Bytes().u8(VAL_PETS_TODAY).u32(4), [](UserData& u) { EXPECT_EQ(u.petsToday, 4u); }},
        {"honor and titles", CMD_VALUE, Bytes().u8(VAL_HONOR).u32(150),
         [](UserData& u) {
             // Honor also picks the titles: 150 reaches the title with index 1, and index 2 is the
             // next one to earn. Both pointers are checked before they are followed.
             EXPECT_EQ(u.honor, 150u);
             ASSERT_NE(u.title, nullptr);
             EXPECT_EQ(u.title->nIndex, 1);
             ASSERT_NE(u.nextTitle, nullptr);
             EXPECT_EQ(u.nextTitle->nIndex, 2);
         }},
        {"star level", CMD_VALUE, Bytes().u8(VAL_STAR_LEVEL).u32(0x20009), [](UserData& u) { EXPECT_EQ(u.starLv, 9); }},
        {"bound rmb", CMD_VALUE, Bytes().u8(VAL_BIND_RMB).u32(8), [](UserData& u) { EXPECT_EQ(u.bindRmb, 8u); }},
        {"level", CMD_VALUE, Bytes().u8(VAL_LEVEL).u32(0x10A), [](UserData& u) { EXPECT_EQ(u.level, 10); }},
        {"unknown kind", CMD_VALUE, Bytes().u8(99).u32(1), [](UserData& u) { EXPECT_EQ(u.money, 70000u); }},
        {"value short", CMD_VALUE, Bytes().u8(VAL_MONEY).u16(1), [](UserData& u) { EXPECT_EQ(u.money, 70000u); }},
        {"unlisted command taken", 99, {}, [](UserData&) {}},
        {"nothing", CMD_NOTHING, Bytes().u32(1), [](UserData&) {}},
        {"notice without end", CMD_NOTICE_BOX, Bytes().raw("%s%n%s"), [](UserData&) {}},
        {"tip with formats", CMD_TIP, Bytes().raw("%s%n%x"), [](UserData&) {}},
    });
}

TEST_F(PlayerPacketTest, CombatValuesAndScore) {
    Bytes b;
    // Stat i holds i + 1, so a value read from the wrong slot shows up. Thirteen 4-byte values
    // make 52 bytes, which is why 51 below is the longest short packet.
    for (int i = 0; i < 13; ++i) b.i32(i + 1);
    player->job = 7;
    EXPECT_EQ(Send(CMD_STATS, b), 1);
    EXPECT_EQ(player->stats[12], 13);
    // The score weighs the first nine stats and leaves the last four out. With the values 1 to 9
    // the sum is 4 + 12 + 36 + 48 + 75 + 90 + 140 + 240 + 360 = 1005, which job 7 keeps as it is.
    EXPECT_EQ(player->GetScore(), 4 * 1 + 6 * 2 + 12 * 3 + 12 * 4 + 15 * 5 + 15 * 6 + 20 * 7 + 30 * 8 + 40 * 9);
    player->job = 1;
    // Job 1 divides the same sum: 1005 / 30.5 is about 32.95, and the fraction is cut, giving 32.
    EXPECT_EQ(player->GetScore(), int(1005 / 30.5));
    player->job = 0;
    // Job 0 scores 0 although the stats are still set.
    EXPECT_EQ(player->GetScore(), 0);
    EXPECT_EQ(Send(CMD_STATS, Bytes(b).cut(51)), 1);  // short: the old values stay
    EXPECT_EQ(player->stats[0], 1);
}

TEST_F(PlayerPacketTest, FlagsSwitchesQuestFlagsAndLimits) {
    ClientFlagCenter& f = *player->flagCenter;
    // The order of the cases matters: the lists that replace a map and the switches that overwrite
    // only a part are told apart by what earlier cases stored.
    Run({
        {"all flags, count beyond the payload", CMD_ALL_FLAGS, Bytes().u16(3).u16(5).i32(-7).u16(6).i32(8).u16(7),
         [&](UserData&) {
             // The count says 3, but the payload holds two whole records of 6 bytes and then an id
             // without a value. The handler stops at the last whole record, and an id that is not
             // stored reads as 0.
             EXPECT_EQ(f.mapFlag.size(), 2u);
             EXPECT_EQ(f.GetFlag(5), -7);
             EXPECT_EQ(f.GetFlag(6), 8);
             EXPECT_EQ(f.GetFlag(7), 0);
         }},
        {"one flag", CMD_ONE_FLAG, Bytes().u16(19).i32(3), [&](UserData&) { EXPECT_EQ(f.GetFlag(19), 3); }},
        {"all flags replace", CMD_ALL_FLAGS, Bytes().u16(1).u16(1).i32(1),
         [&](UserData&) {
             // A full list replaces the map instead of merging into it, so flag 5 from the first
             // case and flag 19 from the second are not carried over.
             EXPECT_EQ(f.GetFlag(5), 0);
             EXPECT_EQ(f.GetFlag(1), 1);
         }},
        {"40 switches cut to 32", CMD_ALL_SWITCHES, Bytes().u16(40).raw(std::string(40, '\x07')),
         [&](UserData&) {
             // There are 32 switches, numbered 0 to 31. The packet's other 8 bytes are dropped,
             // and asking for index 32 gives 0.
             EXPECT_EQ(f.GetSLimitF(31), 7);
             EXPECT_EQ(f.GetSLimitF(32), 0);
         }},
        {"switch count beyond the payload", CMD_ALL_SWITCHES, Bytes().u16(20).raw("\x01\x02"),
         [&](UserData&) {
             // Switches are overwritten in place, unlike the flag map: only the two bytes that
             // arrived change, and switch 2 keeps the 7 of the case before. The single-switch
             // cases that follow keep the low byte of the value (0x1FF becomes 0xFF) and ignore
             // index 32, so switch 0 is still 1.
             EXPECT_EQ(f.GetSLimitF(0), 1);
             EXPECT_EQ(f.GetSLimitF(1), 2);
             EXPECT_EQ(f.GetSLimitF(2), 7);
         }},
        {"one switch", CMD_ONE_SWITCH, Bytes().u16(31).i32(0x1FF), [&](UserData&) { EXPECT_EQ(f.GetSLimitF(31), 0xFF); }},
        {"switch index 32 ignored", CMD_ONE_SWITCH, Bytes().u16(32).i32(5), [&](UserData&) { EXPECT_EQ(f.bySLimit[0], 1); }},
        {"quest flags a=2 b=5", CMD_QUEST_FLAGS,
         Bytes().u16(2).u16(5).u16(1).u8(4).u16(2).u8(5).u16(30).u8(1).u16(31).u8(2).u16(32).u8(3),
         [&](UserData&) {
             // The first number counts the quest steps and the second counts steps and day counts
             // together, so 2 and 5 mean two steps followed by 5 - 2 = 3 day counts. Each record
             // is a 2-byte id and one byte.
             EXPECT_EQ(f.mapQLineStep.size(), 2u);
             EXPECT_EQ(f.GetQLineStep(2), 5);
             EXPECT_EQ(f.mapQDayTime.size(), 3u);
             EXPECT_EQ(f.GetQDayTime(32), 3);
         }},
        {"quest flags beyond the payload", CMD_QUEST_FLAGS, Bytes().u16(1).u16(60).u16(9).u8(1).u16(40).u8(2).u8(7),
         [&](UserData&) {
             // One step is announced, so id 9 is a step and id 40 a day count; the lone last byte
             // is no whole record and ends the reading long before the announced 60. Step 1 of the
             // earlier packet is gone, as both maps are filled anew.
             EXPECT_EQ(f.GetQLineStep(9), 1);
             EXPECT_EQ(f.GetQLineStep(1), 0);
             EXPECT_EQ(f.mapQDayTime.size(), 1u);
             EXPECT_EQ(f.GetQDayTime(40), 2);
         }},
        {"one quest step", CMD_ONE_QUEST_FLAG, Bytes().u8(0).u16(3).u8(6), [&](UserData&) { EXPECT_EQ(f.GetQLineStep(3), 6); }},
        {"one quest day count", CMD_ONE_QUEST_FLAG, Bytes().u8(1).u16(3).u8(2), [&](UserData&) { EXPECT_EQ(f.GetQDayTime(3), 2); }},
        {"limits", CMD_ALL_CPLIMITS, Bytes().u16(9).u16(1001).u8(2).u16(1002).u8(3),
         [&](UserData&) {
             // Nine records are announced and two are there, so two are stored. The single-limit
             // packet that follows has a 4-byte id of which the low 16 bits count: 0x50000 + 1001
             // addresses limit 1001 and overwrites its 2.
             EXPECT_EQ(f.mapCPLimit.size(), 2u);
             EXPECT_EQ(f.GetCPlimitF(1002), 3);
         }},
        {"one limit, low 16 bits", CMD_ONE_CPLIMIT, Bytes().u32(0x50000 + 1001).u8(9),
         [&](UserData&) { EXPECT_EQ(f.GetCPlimitF(1001), 9); }},
    });
}

TEST_F(PlayerPacketTest, CooldownsServerTimeAndCounters) {
    ClientFlagCenter& f = *player->flagCenter;
    // Read once for the whole table: the exact comparisons below hold only while the clock is not
    // advanced between the cases.
    const uint32_t now = clock.tickMs();
    // Durations arrive in seconds and are stored as end times in milliseconds: 60 seconds to
    // shutdown become now + 60000. The server time reads back 5 seconds later than it was sent. A
    // legion note needs at least its five bytes; the four of "xyzw" leave the old note whole.
    Run({
        {"all cooldowns", CMD_ALL_COOLDOWNS, Bytes().u16(5).u16(1).i32(3).u16(2).i32(0).u16(9),
         [&](UserData&) {
             // The size is checked first because indexing a map adds the missing key. Id 9 comes
             // without its seconds and is not stored, while a cooldown of 0 seconds is stored and
             // ends at now.
             EXPECT_EQ(f.mapCoolDown.size(), 2u);
             EXPECT_EQ(uint32_t(f.mapCoolDown[1]), now + 3000);
             EXPECT_EQ(uint32_t(f.mapCoolDown[2]), now);
         }},
        {"one cooldown", CMD_ONE_COOLDOWN, Bytes().u16(4).i32(10), [&](UserData&) { EXPECT_EQ(uint32_t(f.mapCoolDown[4]), now + 10000); }},
        {"server time", CMD_SERVER_TIME, Bytes().i32(1700000000),
         [&](UserData& u) { EXPECT_EQ(u.GetServerTime(), 1700000005u); }},
        {"rates without a tip request", CMD_EXP_RATES, Bytes().i32(200).i32(150).i32(600).i32(0),
         [&](UserData& u) {
             EXPECT_EQ(u.expRate, 200);
             EXPECT_EQ(u.petExpRate, 150);
         }},
        {"life skill", CMD_LIFE_SKILL, Bytes().u8(6).u32(250),
         [&](UserData& u) {
             // The single byte 6 stands for two skills at once: mining and fishing both pass, and
             // 9 does not.
             EXPECT_EQ(u.lifeSkill, 6);
             EXPECT_EQ(u.vigor, 250u);
             EXPECT_TRUE(u.CheckSkill(MAKE_SKILL_MINE));
             EXPECT_TRUE(u.CheckSkill(MAKE_SKILL_FISH));
             EXPECT_FALSE(u.CheckSkill(9));
         }},
        {"login days", CMD_LOGIN_DAYS, Bytes().u32(6), [&](UserData& u) { EXPECT_EQ(u.loginDays, 6u); }},
        {"shutdown", CMD_SHUTDOWN, Bytes().u32(60), [&](UserData& u) { EXPECT_EQ(u.shutdownTick, now + 60000); }},
        {"contribution ceiling", CMD_CONTRIB_CAP, Bytes().u32(900), [&](UserData& u) { EXPECT_EQ(u.contribCap, 900u); }},
        {"legion note", CMD_LEGION_NOTE, Bytes().raw("abcde"), [&](UserData& u) { EXPECT_EQ(u.legionNote[4], 'e'); }},
        {"legion note short", CMD_LEGION_NOTE, Bytes().raw("xyzw"), [&](UserData& u) { EXPECT_EQ(u.legionNote[0], 'a'); }},
        {"quick potion", CMD_QUICK_POTION, Bytes().u32(20001), [&](UserData& u) { EXPECT_EQ(u.quickItemId, 20001u); }},
        {"country change", CMD_COUNTRY_CHANGE, {}, [&](UserData& u) { EXPECT_EQ(u.backLoginTick, now); }},
    });
    // An asked-for answer uses up the request: the mark falls back to 0 and the rates are stored
    // as in the unasked case.
    player->expTipAsked = 1;
    EXPECT_EQ(Send(CMD_EXP_RATES, Bytes().i32(300).i32(100).i32(0).i32(60)), 1);
    EXPECT_EQ(player->expTipAsked, 0);
    EXPECT_EQ(player->expRate, 300);
}

TEST_F(PlayerPacketTest, SkillsAndQuests) {
    SkillCenter& s = *player->skillCenter;
    Run({
        {"all skills, count beyond the payload", CMD_ALL_SKILLS, Bytes().u8(4).u16(101).u8(2).u16(102).u8(1).u16(999).u8(1).u16(103),
         [&](UserData&) {
             // The size of the list is compared as well as single skills, so a stray entry for 999
             // would show.
             EXPECT_EQ(s.pListSkill->nCount, 2);  // 999 is not in the table; the fourth is cut
             ASSERT_NE(s.GetSkill(101), nullptr);
             EXPECT_EQ(s.GetSkill(101)->byLv, 2);
             EXPECT_EQ(s.GetSkill(103), nullptr);
         }},
        {"one skill level", CMD_ONE_SKILL, Bytes().u16(101).u8(3), [&](UserData&) { EXPECT_EQ(s.GetSkill(101)->byLv, 3); }},
        {"level 0 removes", CMD_ONE_SKILL, Bytes().u16(102).u8(0), [&](UserData&) { EXPECT_EQ(s.GetSkill(102), nullptr); }},
        {"quest accepted", CMD_QUEST_INFO, Bytes().u16(1).u16(4).u16(5).u16(6).u16(7),
         [&](UserData& u) {
             // The first word is the quest id and the rest are progress values in order. Both
             // pointers are checked before the values are read.
             ClientQuest* q = u.questCenter->GetCurQuest(1);
             ASSERT_NE(q, nullptr);
             ASSERT_NE(q->pwProgress, nullptr);
             EXPECT_EQ(q->pwProgress[0], 4);
             EXPECT_EQ(q->pwProgress[2], 6);
             EXPECT_EQ(q->byReceived, 1);
         }},
        {"progress cut by the payload", CMD_QUEST_INFO, Bytes().u16(1).u16(8).u8(1),
         [&](UserData& u) {
             // Works on the quest accepted in the case before. The payload holds one whole
             // progress word and half of another: the first becomes 8 and the second keeps its 5.
             ClientQuest* q = u.questCenter->GetCurQuest(1);
             EXPECT_EQ(q->pwProgress[0], 8);
             EXPECT_EQ(q->pwProgress[1], 5);
         }},
        {"unknown quest", CMD_QUEST_INFO, Bytes().u16(4000), [&](UserData& u) { EXPECT_EQ(u.questCenter->GetCurQuest(4000), nullptr); }},
        {"quest removed", CMD_QUEST_REMOVED, Bytes().u16(1).u8(1), [&](UserData& u) { EXPECT_EQ(u.questCenter->GetCurQuest(1), nullptr); }},
    });
}

TEST_F(PlayerPacketTest, ScriptPacketReachesTheHook) {
    // The leading 32-bit number is not among the five that the script records, so the text starts
    // with the 1 after it.
    EXPECT_EQ(Send(CMD_SCRIPT, Bytes().u32(0xFFFFFFFF).i32(1).i32(2).i32(3).i32(4).i32(5)), 1);
    const char* seen = ClientLuaManager::sharedHD()->getLuaVarString("Script/packet.lua", "lastPacket");
    ASSERT_NE(seen, nullptr);
    EXPECT_STREQ(seen, "1,2,3,4,5");
    // Short: consumed, and the numbers past its end reach the script as 0.
    EXPECT_EQ(Send(CMD_SCRIPT, Bytes().u32(0).i32(9).i32(9).i32(9).i32(9)), 1);
    EXPECT_STREQ(ClientLuaManager::sharedHD()->getLuaVarString("Script/packet.lua", "lastPacket"), "9,9,9,9,0");
    // Two bytes do not even fill the leading number. The hook still runs, with five zeros, which
    // also replaces the text left by the packet before.
    EXPECT_EQ(Send(CMD_SCRIPT, Bytes().u16(1)), 1);
    EXPECT_STREQ(ClientLuaManager::sharedHD()->getLuaVarString("Script/packet.lua", "lastPacket"), "0,0,0,0,0");
}

TEST_F(PlayerPacketTest, OtherGroupsPassAndBansLiftOnMapEntry) {
    // A packet of another group is answered with 0 and not 1, which tells the caller that it was
    // not taken here.
    PacketCopy other(51, 0, {});
    EXPECT_EQ(player->PacketProcess(other.packet), 0);
    player->bans[2] = 1;
    // Entering a map lifts ban 2 and turns the pending ride ban into ban 6, so both are set up
    // before the one call.
    player->rideBanPending = 1;
    player->ChgMapEvent();
    EXPECT_EQ(player->bans[2], 0);
    EXPECT_EQ(player->bans[6], 1);
    // A fight lasts 5000 ms from its last tick: at 4999 the player still counts as fighting, and
    // at exactly 5000 no longer.
    player->fightTick = clock.tickMs();
    clock.advanceMs(4999);
    EXPECT_TRUE(player->CheckInFight());
    clock.advanceMs(1);
    EXPECT_FALSE(player->CheckInFight());
}

// The asked-for rate tip names each card that still runs, its minutes cut down; unasked rates
// tip nothing.
TEST_F(PlayerPacketTest, TheRateTipNamesTheCardsStillRunning) {
    ScopedMainMenu menus;
    struct Case {
        bool asked;
        // Seconds left on each card, shown as whole minutes: 179 / 60 gives 2 and 180 / 60 gives
        // 3. A card with 59 seconds is still named, with 0 minutes, while 0 or a negative rest
        // leaves it out.
        int32_t cardSec, petCardSec;
        // Compared to the last blank, and the blanks between the parts differ with the cards that
        // run. Null means that no tip may appear.
        const char* tip;
    } cases[] = {
        {true, 179, 180, "当前人物经验倍率为300%   2分钟后人物经验卡失效  当前宠物经验倍率为150%   3分钟后宠物经验卡失效"},
        {true, 120, 0, "当前人物经验倍率为300%   2分钟后人物经验卡失效  当前宠物经验倍率为150%"},
        {true, 0, 59, "当前人物经验倍率为300%   当前宠物经验倍率为150%  0分钟后宠物经验卡失效"},
        {true, -60, 0, "当前人物经验倍率为300%  当前宠物经验倍率为150%"},
        {false, 120, 180, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.cardSec) + "/" + std::to_string(c.petCardSec));
        // The result is dropped on purpose: this clears a tip left from before, so that the
        // comparison below sees only what this packet caused.
        TakeLastTip();
        player->expTipAsked = c.asked ? 1 : 0;
        EXPECT_EQ(Send(CMD_EXP_RATES, Bytes().i32(300).i32(150).i32(c.cardSec).i32(c.petCardSec)), 1);
        // The expected text is converted to GBK, the encoding the tip is held in. A null tip
        // becomes the empty string, which is what taking a tip gives when there is none.
        EXPECT_EQ(TakeLastTip(), c.tip ? GbkText(c.tip) : std::string());
        EXPECT_EQ(player->expTipAsked, 0);
    }
}

TEST_F(PlayerPacketTest, ServerTipsAreShownAsTheyCame) {
    ScopedMainMenu menus;
    // Each percent sequence would change or vanish if the text were used as a format string, so
    // getting it back unchanged shows that it was handled as plain data.
    const std::string text = "%s%n%d 100%";
    EXPECT_EQ(Send(CMD_TIP, Bytes().raw(text)), 1);  // no terminator: the text ends with the payload
    // Without a tip the index below would be -1, so the test stops here in that case. The newest
    // tip is the last in the list.
    ASSERT_GT(pMainToopTip->pListTip->nCount, 0);
    auto* tip = static_cast<ToopTip9Spr*>(pMainToopTip->pListTip->pItems[pMainToopTip->pListTip->nCount - 1]);
    ASSERT_NE(tip->szText, nullptr);
    EXPECT_EQ(std::string(tip->szText), text);
}

TEST_F(PlayerPacketTest, LevelUpsShowTheirEffectsOnlyAfterTheFirst8Seconds) {
    g_pMapCenter = new MapControl();
    // Lives on the stack while the global map points to it, so the pointer has to be taken back
    // before the test ends.
    MapAIObj me;
    g_pMapCenter->myObj = &me;
    player->enterTick = clock.tickMs();
    // The limit itself still counts as the entry phase: at 8000 ms a rise shows nothing, and the 1
    // ms added below is enough to show the next one.
    clock.advanceMs(8000);
    EXPECT_EQ(Send(CMD_VALUE, Bytes().u8(VAL_LEVEL).u32(4)), 1);
    EXPECT_EQ(player->level, 4);
    EXPECT_EQ(me.effects->nCount, 0);  // restored with the entry: no show
    clock.advanceMs(1);
    EXPECT_EQ(Send(CMD_VALUE, Bytes().u8(VAL_LEVEL).u32(5)), 1);
    EXPECT_EQ(player->level, 5);
    // A rise from 4 to 5 adds exactly two effects, 22 first and then 23.
    ASSERT_EQ(me.effects->nCount, 2);
    EXPECT_EQ(static_cast<MapObjEff*>(me.effects->pItems[0])->effId, 22);
    EXPECT_EQ(static_cast<MapObjEff*>(me.effects->pItems[1])->effId, 23);
    EXPECT_EQ(Send(CMD_VALUE, Bytes().u8(VAL_LEVEL).u32(5)), 1);  // no rise: nothing more
    EXPECT_EQ(me.effects->nCount, 2);
    // Detached before the map is deleted, so the map's clean-up cannot reach the local object. The
    // global is then set to null so that later code does not find a deleted map.
    g_pMapCenter->myObj = nullptr;
    delete g_pMapCenter;
    g_pMapCenter = nullptr;
}

// The group's command numbers, value kinds and offsets written out as bytes rather than taken
// from the layout the test server shares: a slip in those constants shows here.
TEST_F(PlayerPacketTest, TheWireMatchesTheGroupsOwnBytes) {
    using B = std::vector<uint8_t>;
    ClientFlagCenter& f = *player->flagCenter;
    SkillCenter& s = *player->skillCenter;
    const uint32_t now = clock.tickMs();
    // Thirteen numbers of four bytes, lowest byte first: the value i followed by three zeros.
    auto stats = [] {
        B b;
        for (uint8_t i = 1; i <= 13; ++i) b.insert(b.end(), {i, 0, 0, 0});
        return b;
    };
    // The lowest byte comes first: 0x92, 0x10 is 0x1092, which is 4242.
    B identity = {0x92, 0x10, 0, 0, 3, 1, 2, 'h', 'e', 'r', 'o'};  // uin 4242, job, sex, country, name at 7
    // 7 bytes before the name and 20 for the name make 27; the zeros also end the name.
    identity.resize(27, 0);
    // Each case name starts with its command number. In command 22 the first byte chooses between
    // step (0) and day count (1). The ids in command 84 take 2 bytes and the one in command 85
    // takes 4, so 0xEA, 0x03, 0, 0 is 1002.
    Run({
        {"0 identity", 0, identity,
         [](UserData& u) {
             EXPECT_EQ(u.uin, 4242u);
             EXPECT_EQ(u.job, 3);
             EXPECT_EQ(u.sex, 1);
             EXPECT_EQ(u.country, 2);
             EXPECT_STREQ(u.name, "hero");
         }},
        {"13 stats", 13, stats(), [](UserData& u) { EXPECT_EQ(u.stats[12], 13); }},
        {"17 all flags", 17, B{1, 0, 5, 0, 0xF9, 0xFF, 0xFF, 0xFF}, [&](UserData&) { EXPECT_EQ(f.GetFlag(5), -7); }},
        {"18 one flag", 18, B{19, 0, 3, 0, 0, 0}, [&](UserData&) { EXPECT_EQ(f.GetFlag(19), 3); }},
        {"19 all switches", 19, B{2, 0, 1, 2}, [&](UserData&) { EXPECT_EQ(f.GetSLimitF(1), 2); }},
        {"20 one switch", 20, B{31, 0, 0xFF, 1, 0, 0}, [&](UserData&) { EXPECT_EQ(f.GetSLimitF(31), 0xFF); }},
        {"21 quest flags", 21, B{1, 0, 2, 0, 2, 0, 5, 30, 0, 1},  // a = 1 steps, b = 2 records in all
         [&](UserData&) {
             // Id 2 is the one announced step, and the remaining 2 - 1 = 1 record is the day count
             // for id 30.
             EXPECT_EQ(f.GetQLineStep(2), 5);
             EXPECT_EQ(f.GetQDayTime(30), 1);
         }},
        {"22 one quest step", 22, B{0, 3, 0, 6}, [&](UserData&) { EXPECT_EQ(f.GetQLineStep(3), 6); }},
        {"22 one quest day count", 22, B{1, 3, 0, 2}, [&](UserData&) { EXPECT_EQ(f.GetQDayTime(3), 2); }},
        {"23 kind 0 rmb", 23, B{0, 0xF4, 1, 0, 0}, [](UserData& u) { EXPECT_EQ(u.rmb, 500u); }},
        {"23 kind 1 money", 23, B{1, 0x70, 0x11, 1, 0}, [](UserData& u) { EXPECT_EQ(u.money, 70000u); }},
        {"23 kind 2 level", 23, B{2, 10, 0, 0, 0}, [](UserData& u) { EXPECT_EQ(u.level, 10); }},
        {"23 kind 3 exp", 23, B{3, 12, 0, 0, 0}, [](UserData& u) { EXPECT_EQ(u.exp, 12u); }},
        {"23 kind 4 stamina", 23, B{4, 30, 0, 0, 0}, [](UserData& u) { EXPECT_EQ(u.stamina, 30u); }},
        {"23 kind 5 skill points", 23, B{5, 5, 0, 0, 0}, [](UserData& u) { EXPECT_EQ(u.skillPoints, 5); }},
        {"23 kind 6 vip level", 23, B{6, 3, 0, 0, 0}, [](UserData& u) { EXPECT_EQ(u.vipLvl, 3); }},
        {"23 kind 7 vip points", 23, B{7, 77, 0, 0, 0}, [](UserData& u) { EXPECT_EQ(u.vipPoints, 77u); }},
        {"23 kind 8 pets today", 23, B{8, 4, 0, 0, 0}, [](UserData& u) { EXPECT_EQ(u.petsToday, 4u); }},
        {"23 kind 9 honor", 23, B{9, 150, 0, 0, 0}, [](UserData& u) { EXPECT_EQ(u.honor, 150u); }},
        {"23 kind 10 star level", 23, B{10, 9, 0, 0, 0}, [](UserData& u) { EXPECT_EQ(u.starLv, 9); }},
        {"23 kind 11 bound rmb", 23, B{11, 8, 0, 0, 0}, [](UserData& u) { EXPECT_EQ(u.bindRmb, 8u); }},
        {"37 all skills", 37, B{1, 101, 0, 2}, [&](UserData&) {
             ASSERT_NE(s.GetSkill(101), nullptr);
             EXPECT_EQ(s.GetSkill(101)->byLv, 2);
         }},
        {"36 one skill", 36, B{101, 0, 3}, [&](UserData&) { EXPECT_EQ(s.GetSkill(101)->byLv, 3); }},
        {"24 quest info", 24, B{1, 0, 4, 0},
         [](UserData& u) {
             // Four bytes suffice to accept a quest: the id 1 and a single progress word, 4. The
             // removal that follows needs the quest to be there.
             ClientQuest* q = u.questCenter->GetCurQuest(1);
             ASSERT_NE(q, nullptr);
             ASSERT_NE(q->pwProgress, nullptr);
             EXPECT_EQ(q->pwProgress[0], 4);
         }},
        {"25 quest removed", 25, B{1, 0, 1}, [](UserData& u) { EXPECT_EQ(u.questCenter->GetCurQuest(1), nullptr); }},
        {"42 legion note", 42, B{'a', 'b', 'c', 'd', 'e'}, [](UserData& u) { EXPECT_EQ(u.legionNote[4], 'e'); }},
        {"48 server time", 48, B{0x00, 0xF1, 0x53, 0x65}, [](UserData& u) { EXPECT_EQ(u.GetServerTime(), 1700000000u + 5u); }},
        {"61 quick potion", 61, B{0x21, 0x4E, 0, 0}, [](UserData& u) { EXPECT_EQ(u.quickItemId, 20001u); }},
        {"75 all cooldowns", 75, B{1, 0, 4, 0, 10, 0, 0, 0}, [&](UserData&) { EXPECT_EQ(uint32_t(f.mapCoolDown[4]), now + 10000); }},
        {"76 one cooldown", 76, B{6, 0, 3, 0, 0, 0}, [&](UserData&) { EXPECT_EQ(uint32_t(f.mapCoolDown[6]), now + 3000); }},
        {"84 all limits", 84, B{1, 0, 0xE9, 0x03, 2}, [&](UserData&) { EXPECT_EQ(f.GetCPlimitF(1001), 2); }},
        {"85 one limit", 85, B{0xEA, 0x03, 0, 0, 9}, [&](UserData&) { EXPECT_EQ(f.GetCPlimitF(1002), 9); }},
        {"87 rates", 87, B{200, 0, 0, 0, 150, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         [](UserData& u) {
             // All 16 bytes of the four numbers are sent; the two card times are 0, and only the
             // rates are checked.
             EXPECT_EQ(u.expRate, 200);
             EXPECT_EQ(u.petExpRate, 150);
         }},
        {"100 life skill", 100, B{6, 0xFA, 0, 0, 0},
         [](UserData& u) {
             // One byte for the skills, then the vigor as four bytes, unaligned: 0xFA is 250.
             EXPECT_EQ(u.lifeSkill, 6);
             EXPECT_EQ(u.vigor, 250u);
         }},
        {"113 login days", 113, B{6, 0, 0, 0}, [](UserData& u) { EXPECT_EQ(u.loginDays, 6u); }},
        {"114 country change", 114, B{}, [&](UserData& u) { EXPECT_EQ(u.backLoginTick, now); }},
        {"122 shutdown", 122, B{60, 0, 0, 0}, [&](UserData& u) { EXPECT_EQ(u.shutdownTick, now + 60000); }},
        {"124 contribution ceiling", 124, B{0x84, 0x03, 0, 0}, [](UserData& u) { EXPECT_EQ(u.contribCap, 900u); }},
    });
}
