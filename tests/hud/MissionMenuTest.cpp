/*
 * Checks the quest tracker, the quest log and the quest dialog of a MissionMenu against small
 * in-memory tables, looking both at what the components show and at the requests that leave. A
 * test fills the quest center with current quests and offers, has the menu rebuild its rows
 * through Update or SetViewQuest, then reads captions, tags and markers or taps components.
 * Tracker rows depend on the center's byChanged flag, which the helpers raise, so a test that
 * alters state directly must raise it too. Requests are gathered with Sent() and compared by
 * command and payload.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "QuestSkillFixture.h"
#include "state/AmzDataManager.h"
#include "state/ItemCenter.h"
#include "state/ItemObj.h"
#include "state/PlayerPacket.h"
#include "support/GbkText.h"
#include "ui/CCtrlFrame.h"
#include "ui/SpecialTextCenter.h"
#include "windows/hud/MissionMenu.h"
#include "net/ZPacket.h"
#include "world/MapCommand.h"

namespace {

namespace PP = PlayerPacket;

// The wire's own numbers and offsets, written out rather than taken from the layout
// constants the test server shares: a slip in those constants shows here.
namespace wire {
constexpr uint8_t REQ_QUEST_ACCEPT = 26;
constexpr uint8_t REQ_QUEST_COMPLETE = 27;
constexpr uint8_t REQ_QUEST_GIVEUP = 28;
// The payload of a quest request is the 16-bit quest id and nothing more.
constexpr uint16_t kQuestReqSize = 2;
}  // namespace wire

class MissionMenuTest : public QuestSkillFixture {
protected:
    std::string QuestTable() override {
        return "[1]\nline=1\ntype=0\nname=MainA\nlvneed=5\nnpcsrc=1\nnpcend=2\ndestcnt=2\n"
               "desttype1=1\ndestid1=101\ndestnum1=10\ndesttxt1=Wolf\ndesttype2=1\ndestid2=102\ndestnum2=1\ndesttxt2=King\n"
               "dlgsrccnt=1\ndlgsrc1=Help us\ndlgendcnt=1\ndlgend1=Thanks\n"
               "[2]\nline=2\ntype=0\nname=MainB\nnpcsrc=1\nnpcend=2\n"
               "[3]\nline=3\ntype=1\nname=Side\nnpcsrc=3\n"
               "[4]\nline=3\ntype=1\nname=SideNext\nnpcsrc=3\n"
               "[5]\nline=0\ntype=0\nname=Loose\n"
               "[6]\nline=4\ntype=4\nname=Event\nnpcsrc=2\n"
               "[7]\nline=5\ntype=2\nname=Guild\n"
               "[8]\nline=6\ntype=3\nname=Daily\n"
               "[9]\nline=7\ntype=0\nname=Pelts\nnpcend=2\ndestcnt=2\n"
               "desttype1=2\ndestid1=2001\ndestnum1=10\ndesttxt1=Pelt\ndesttype2=2\ndestid2=2002\ndestnum2=10\ndesttxt2=Fang\n"
               "chgmoncnt=1\nchgmonster1=101\nchgmonitem1=2001\n"
               "[5150]\nline=8\ntype=1\nname=Shape\nnpcend=4\n";
    }
    // There is no NPC 3, although quests 3 and 4 name it as npcsrc. NPC 4 is the hand-in NPC of
    // quest 5150 alone.
    std::string NpcTable() override {
        return "[1]\nname=Elder\nmap=1\nposx=900\nposy=700\nskin=1201\n"
               "[2]\nname=Hunter\nmap=1\nposx=1600\nposy=760\nskin=1202\n"
               "[4]\nname=Sage\nmap=1\nposx=500\nposy=500\nskin=1203\n";
    }
    // These are the two kill goals of quest 1; monster 101 is also the one tied to item 2001 in
    // quest 9.
    std::string MonsterTable() override {
        return "[101]\nname=Wolves\nmap=2\nposx=1000\nposy=900\n[102]\nname=King\nmap=2\nposx=1600\nposy=1500\n";
    }

    void SetUp() override {
        QuestSkillFixture::SetUp();
        center = player->questCenter;
        mission = menu->pMissionMenu;
        ASSERT_NE(mission, nullptr);
        ASSERT_NE(mission->pTrackFrame, nullptr);
        ASSERT_NE(mission->pLogFrame, nullptr);
        // Level 30 is above both limits the tests probe, the lvneed of 5 of quest 1 and the level
        // 20 of the log pages. Tests of those limits set their own level.
        player->level = 30;
    }
    QuestObj* Q(int id) { return quests->GetQuestByID(uint16_t(id)); }
    // Replaces the whole offer list and keeps the order given, which the expected row orders
    // depend on. An empty list is useful too: it removes the offers and still raises the flag for
    // the next Update.
    void Acceptable(std::initializer_list<int> ids) {
        center->pListCanAcc->Clear();
        for (int id : ids) center->pListCanAcc->Add(Q(id));
        center->byChanged = 1;
    }
    // Makes a quest current through the same call that delivers progress. The met flag is then
    // overwritten, so the complete argument alone decides whether the quest counts as complete,
    // whatever the counts say: {10, 1} without complete stays incomplete.
    ClientQuest* Current(int id, std::vector<unsigned short> counts = {}, bool complete = false) {
        center->RecvQuestInfo(uint16_t(id), counts.data(), int(counts.size()));
        ClientQuest* cur = center->GetCurQuest(uint16_t(id));
        if (cur) cur->byAllMet = complete ? 1 : 0;
        center->byChanged = 1;
        return cur;
    }
    // Puts a stack straight into the bag list, with no packet. The record is keyed by 900 + base,
    // so item 2001 gets index 2901 and differs from item 2002. The caller has to take the object
    // out of the list and delete it.
    void BagItem(int base, int count) {
        auto* rec = new AmzDataBase(8, 1, 900 + base);
        rec->SetVal(1, 900 + base);
        rec->SetVal(2, base);
        rec->SetVal(3, count);
        rec->SetVal(4, 0);
        player->itemCenter->pListItems->Add(new ItemObj(rec, nullptr, true));
    }
    // Names come in row order, so comparing with a vector checks the order and the number of rows
    // as well.
    std::vector<std::string> TrackerNames() {
        std::vector<std::string> out;
        for (int r = 0; r < mission->pTrackFrame->GetFPCnt(); r++) out.push_back(Caption(mission->pTrackFrame->GetFPComp(r, "name1")));
        return out;
    }
    std::vector<std::string> LogNames() {
        std::vector<std::string> out;
        for (int r = 0; r < mission->pLogFrame->GetFPCnt(); r++) out.push_back(Caption(mission->pLogFrame->GetFPComp(r, "zi2")));
        return out;
    }
    std::string Row(int r, const char* part) { return Caption(mission->pTrackFrame->GetFPComp(r, part)); }
    // Touches the row's "t1" component, the same one whose caption the tests read as "" or " ".
    void TouchRow(int r, uint8_t kind = INTERFACE_EVENT_CLICK) { Touch(mission->pTrackFrame->GetFPComp(r, "t1"), kind); }

    ClientQuestCenter* center = nullptr;
    MissionMenu* mission = nullptr;
};

// Quest 3 becomes current before quest 1, yet MainA comes first, so the kind of a quest outranks
// its arrival. Of the six offers, 4 drops out through its line, and 7 and 8 through their kinds.
TEST_F(MissionMenuTest, TrackerListsCurrentThenAcceptableWithMainLineOffersReversed) {
    Current(3);       // a current side quest of line 3 hides the other offer of that line
    Current(1, {2, 0});
    Acceptable({2, 5, 4, 6, 7, 8});
    mission->Update();
    // Current main line, offers of the main line newest first (5 before 2), current others,
    // offers of kinds 1 and 4 in order; kinds 2 and 3 are never offered in the tracker.
    EXPECT_EQ(TrackerNames(), (std::vector<std::string>{"MainA", "Loose", "MainB", "Side", "Event"}));
    // Update consumes the flag, so a later Update rebuilds the list only after it is raised again.
    EXPECT_EQ(center->byChanged, 0);
    EXPECT_EQ(Row(0, "wc1"), "Wolf:2/10");
    EXPECT_EQ(Row(1, "wc1"), GbkText("(可接)"));
    EXPECT_EQ(Caption(mission->pTrackFrame->GetFPComp(0, "q1")) , "");
    // Row 4 is the Event quest, the only one of type 4 in the list.
    DComponent* icon = mission->pTrackFrame->GetFPComp(4, "q1");
    ASSERT_NE(icon, nullptr);
    EXPECT_STREQ(icon->szSprName, "MB_RW5.png");

    // Markers: the offering NPC of a listed offer, the goal area of the current goal.
    EXPECT_EQ(npcs->GetNpcPath(1)->byMark, 1);
    EXPECT_EQ(monsters->GetPathObj(101)->byMark, 3);
    // With 2 of 10 wolves the first goal is still the current one, so the area of the second goal
    // stays unmarked.
    EXPECT_EQ(monsters->GetPathObj(102)->byMark, 0);
}

// The limit is inclusive: with lvneed=5, level 4 shows the level needed and level 5 shows the
// plain offer.
TEST_F(MissionMenuTest, OfferBelowItsLevelNamesTheLevel) {
    player->level = 4;
    Acceptable({1});
    mission->Update();
    EXPECT_EQ(Row(0, "wc1"), GbkText("(等级5可接)"));
    player->level = 5;
    // Writing the level field leaves byChanged as it was, so the flag has to be raised by hand.
    center->byChanged = 1;
    mission->Update();
    EXPECT_EQ(Row(0, "wc1"), GbkText("(可接)"));
}

// Kill goals take their counts from the quest packet, item goals from the bag. A goal is left
// behind only when its count is exceeded: 10 of 10 still shows Wolf, 11 of 10 shows King. Item
// counts are capped in the text, so 11 fangs read 10/10.
TEST_F(MissionMenuTest, GoalProgressStopsAtTheFirstGoalNotPastItsCount) {
    struct Case {
        int quest;
        std::vector<unsigned short> counts;
        int pelts, fangs;
        const char* shown;
        int path;  // monster area the row walks to, 0 none
    } cases[] = {
        {1, {9, 0}, 0, 0, "Wolf:9/10", 101},
        {1, {10, 0}, 0, 0, "Wolf:10/10", 101},   // exactly the count still stops: King never shows
        {1, {11, 0}, 0, 0, "King:0/1", 102},     // past the count moves on
        {9, {}, 12, 0, "Fang:0/10", 0},          // 12 of 10 items moves on; no place for fangs
        {9, {}, 12, 11, "Fang:10/10", 0},        // no goal left: the last one at its count
        {9, {}, 10, 0, "Pelt:10/10", 101},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        // Each case starts without current quests, and the empty offer list below leaves exactly
        // one row in the tracker.
        center->ClearQuest();
        player->itemCenter->pListItems->Clear();
        if (c.pelts) BagItem(2001, c.pelts);
        if (c.fangs) BagItem(2002, c.fangs);
        Current(c.quest, c.counts);
        Acceptable({});
        mission->Update();
        ASSERT_EQ(mission->pTrackFrame->GetFPCnt(), 1);
        EXPECT_EQ(Row(0, "wc1"), c.shown);
        EXPECT_EQ(Row(0, "t1"), "");
        // The tag is the place the row walks to. Item 2001 leads to area 101 because quest 9 ties
        // it to that monster; item 2002 has no such tie, so the tag is null and counts as 0.
        PathObj* tag = static_cast<PathObj*>(mission->pTrackFrame->GetFPTag(0));
        EXPECT_EQ(tag ? int(tag->nID) : 0, c.path);
        // The pointers are copied out before Clear empties the list, because the objects made by
        // BagItem are deleted here afterwards.
        std::vector<ItemObj*> items;
        for (int i = 0; i < player->itemCenter->pListItems->nCount; i++)
            items.push_back(static_cast<ItemObj*>(player->itemCenter->pListItems->pItems[i]));
        player->itemCenter->pListItems->Clear();
        for (ItemObj* item : items) delete item;
    }
}

TEST_F(MissionMenuTest, ProgressPacketRewritesOnlyTheProgressOfItsRow) {
    Current(1, {1, 0});
    mission->Update();
    EXPECT_EQ(Row(0, "wc1"), "Wolf:1/10");
    // The server's progress: no list change, only the row's text.
    const unsigned short counts[] = {4, 0};
    center->RecvQuestInfo(1, counts, 2);
    // Progress for a quest that is already current must not count as a list change. If the flag
    // were set, the Update below would rebuild the list and prove nothing about the rewrite of a
    // single row.
    ASSERT_EQ(center->byChanged, 0);
    mission->Update();
    EXPECT_EQ(Row(0, "wc1"), "Wolf:4/10");
    // Update clears the mark of received progress once the row's text is written.
    EXPECT_EQ(center->GetCurQuest(1)->byReceived, 0);
}

// A complete quest takes one of two routes. With a hand-in NPC the row's tag is that NPC's PathObj
// and "t1" is empty; without one the tag is the quest itself and "t1" holds a single space.
TEST_F(MissionMenuTest, CompletedQuestPointsAtItsHandInNpc) {
    Current(1, {10, 1}, true);
    Current(3, {}, true);  // no hand-in NPC: the row opens the quest itself
    Acceptable({});
    mission->Update();
    EXPECT_EQ(Row(0, "wc1"), GbkText("(完成)"));
    EXPECT_EQ(Row(0, "t1"), "");
    PathObj* hunter = npcs->GetNpcPath(2);
    EXPECT_EQ(mission->pTrackFrame->GetFPTag(0), hunter);
    EXPECT_EQ(hunter->byMark, 2);
    // The NPC's path object also carries the id of the quest to hand in, the slot that the
    // transformation test overwrites.
    EXPECT_EQ(hunter->wQuest, 1);
    EXPECT_EQ(Row(1, "t1"), " ");
    EXPECT_EQ(mission->pTrackFrame->GetFPTag(1), Q(3));

    // The guide point is global, so it is cleared first; otherwise an old value could satisfy the
    // check below.
    g_pMapCommand->guidePoint = nullptr;
    // Pressing only shows the highlight picture; the guide point is checked after the click that
    // follows the release.
    TouchRow(0, INTERFACE_EVENT_DOWN);
    EXPECT_STREQ(mission->pTrackFrame->GetFPComp(0, "t1")->szSprName, "MB_XUANZHONG_RW.png");
    TouchRow(0, INTERFACE_EVENT_UP);
    TouchRow(0);
    EXPECT_EQ(g_pMapCommand->guidePoint, hunter);

    // Quest 3 has no NPC to show, so the dialog opens with its model hidden, and its button sends
    // the completion for id 3.
    TouchRow(1);
    EXPECT_TRUE(Form("renwu")->bOpened);
    EXPECT_FALSE(mission->pDlgModel->bVisible);
    EXPECT_STREQ(mission->pDlgBtn->szSprName, "BT_WANCHENG_RW.png");
    Touch(mission->pDlgBtn);
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].cmd, wire::REQ_QUEST_COMPLETE);
    EXPECT_EQ(sent[0].payload, Bytes16(3));
}

// The current quest is 5150 in every pass; only the slot of its NPC varies. The values 5099 and
// 5200 lie just outside the range and lead to a plain walk, while 5100 and 5199 are the inclusive
// ends.
TEST_F(MissionMenuTest, TransformationQuestsWithoutTheirStateAreGivenUp) {
    // The hand-in NPC's quest slot decides; the range is 5100 to 5199.
    for (int quest : {5099, 5100, 5150, 5199, 5200}) {
        SCOPED_TRACE(quest);
        PathObj* sage = npcs->GetNpcPath(4);
        center->ClearQuest();
        Current(5150, {}, true);
        Acceptable({});
        mission->Update();
        // This has to come after Update, which fills the slot with the id of the complete quest.
        sage->wQuest = uint16_t(quest);
        g_pMapCommand->guidePoint = nullptr;
        TouchRow(0);
        auto sent = Sent();
        if (quest >= 5100 && quest <= 5199) {
            ASSERT_EQ(sent.size(), 1u);
            EXPECT_EQ(sent[0].cmd, wire::REQ_QUEST_GIVEUP);
            // The request names the quest in the NPC's slot and not the row's own quest: with 5100
            // in the slot, 5100 is given up.
            EXPECT_EQ(sent[0].payload, Bytes16(uint16_t(quest)));
            EXPECT_EQ(TakeLastTip(), GbkText("任务变身失效，任务失败"));
            EXPECT_EQ(g_pMapCommand->guidePoint, nullptr);
        } else {
            EXPECT_TRUE(sent.empty());
            EXPECT_EQ(g_pMapCommand->guidePoint, sage);
        }
    }
}

// Type 0 belongs to page 0 and type 4 to page 2; types 1, 2 and 3 appear on both other pages. The
// red channel tells the chosen page button (255) from the rest (127).
TEST_F(MissionMenuTest, LogPagesShowTheirKinds) {
    for (int id : {1, 3, 6, 7, 8}) Current(id);
    Acceptable({});
    struct Case {
        int page;
        std::vector<std::string> names;
    } cases[] = {
        {0, {"MainA"}},
        {1, {"Side", "Guild", "Daily"}},
        {2, {"Event"}},
        {3, {"Side", "Guild", "Daily"}},  // the second and fourth buttons share every other kind
    };
    for (const Case& c : cases) {
        mission->SetViewQuest(uint8_t(c.page), true);
        EXPECT_EQ(LogNames(), c.names) << "page " << c.page;
        for (int i = 0; i < MissionMenu::kPages; i++)
            EXPECT_EQ(mission->pPageBtn[i]->nColorR, i == c.page ? 255 : 127) << "page " << c.page;
    }
}

TEST_F(MissionMenuTest, LogOffersOneQuestPerLineAndNoneWithoutALine) {
    Acceptable({5, 1, 3, 4, 2});
    mission->SetViewQuest(0, false);
    EXPECT_EQ(LogNames(), (std::vector<std::string>{"MainA", "MainB"}));
    // The level prefix comes from lvneed. MainB sets none, so its prefix is empty.
    EXPECT_EQ(Caption(mission->pLogFrame->GetFPComp(0, "zi")), GbkText("[5级]"));
    EXPECT_EQ(Caption(mission->pLogFrame->GetFPComp(1, "zi")), "");
    mission->SetViewQuest(1, false);
    EXPECT_EQ(LogNames(), (std::vector<std::string>{"Side"}));
    // The second offer of a line stays out even when another line's offer came between.
    Acceptable({3, 5150, 4});
    mission->SetViewQuest(1, false);
    EXPECT_EQ(LogNames(), (std::vector<std::string>{"Side", "Shape"}));
    EXPECT_EQ(mission->pTabCanAcc->nColorR, 255);
    EXPECT_EQ(mission->pTabAcc->nColorR, 127);
}

// Open chooses the view itself: offers when nothing is current, accepted quests as soon as there
// is one. The window is closed in between so that the second Open makes the choice anew.
TEST_F(MissionMenuTest, OpenShowsAcceptedOnlyWithACurrentQuest) {
    mission->Open();
    EXPECT_EQ(mission->byAccepted, 0);
    mission->Close();
    Current(1);
    mission->Open();
    EXPECT_EQ(mission->byAccepted, 1);
    EXPECT_EQ(LogNames(), (std::vector<std::string>{"MainA"}));
}

// The button names count from 1 and byPage from 0, so "page3" leads to page 2. Level 19 is refused
// with a tip, level 20 is enough.
TEST_F(MissionMenuTest, PageButtonsPastTheFirstOpenAtLevelTwenty) {
    mission->Open();
    for (int level : {19, 20, 21}) {
        player->level = uint8_t(level);
        // Going back to page 0 keeps the result of level 20 from passing as the result of level
        // 21.
        mission->SetViewQuest(0, false);
        Click("mission", "page3");
        if (level < 20) {
            EXPECT_EQ(mission->byPage, 0) << level;
            EXPECT_EQ(TakeLastTip(), GbkText("等级达到20级开启。。。"));
        } else {
            EXPECT_EQ(mission->byPage, 2) << level;
        }
    }
    // The first page has no level limit, so it opens even at level 1.
    player->level = 1;
    Click("mission", "page1");
    EXPECT_EQ(mission->byPage, 0);
}

// Walks the four log buttons through each state of the selected quest. The helper writes the
// visible buttons as digits and the hidden ones as dashes, so "--34" means that only bt3 and bt4
// show. Requests pile up over the whole test and are checked together at the end.
TEST_F(MissionMenuTest, LogButtonsFollowTheSelectedQuestAndSendItsId) {
    DComponent* bt[4] = {Comp("mission", "bt1"), Comp("mission", "bt2"), Comp("mission", "bt3"), Comp("mission", "bt4")};
    auto shown = [&] {
        std::string s;
        for (int i = 0; i < 4; i++) s += bt[i]->bVisible ? char('1' + i) : '-';
        return s;
    };
    Acceptable({5, 2});
    Current(1, {10, 1}, true);
    Current(3, {});
    mission->SetViewQuest(0, true);
    EXPECT_EQ(shown(), "--34");           // complete with a hand-in NPC: go and give up
    // The give-up button moves with its company: x is 728 beside bt4 and 642 when it stands alone.
    EXPECT_EQ(bt[2]->nX, 728);
    EXPECT_EQ(bt[3]->nX, 550);
    Click("mission", "bt3");
    mission->SetViewQuest(1, true);
    EXPECT_EQ(shown(), "--3-");           // not complete: give up only
    EXPECT_EQ(bt[2]->nX, 642);
    Click("mission", "bt3");
    // Giving up only sends a request; quest 3 stays in the center, so it can still be fetched and
    // marked complete here.
    center->GetCurQuest(3)->byAllMet = 1;
    // Writing the met flag does not touch the buttons; selecting the quest again recomputes them.
    mission->SetSelQuest(0);
    EXPECT_EQ(shown(), "-23-");           // complete without a hand-in NPC: hand in here
    Click("mission", "bt2");
    center->ClearQuest();
    Acceptable({2});
    mission->SetViewQuest(0, false);
    EXPECT_EQ(shown(), "---4");           // an offer with its NPC: go there
    g_pMapCommand->guidePoint = nullptr;
    // The window must be open first, or the check that bt4 closes it would prove nothing.
    Form("mission")->Open(1);
    Click("mission", "bt4");
    EXPECT_EQ(g_pMapCommand->guidePoint, npcs->GetNpcPath(1));
    EXPECT_FALSE(Form("mission")->bOpened);
    Acceptable({5});
    mission->SetViewQuest(0, false);
    EXPECT_TRUE(LogNames().empty());       // line 0 is never offered in the log
    EXPECT_EQ(shown(), "----");
    Click("mission", "bt1");               // nothing selected: nothing sent

    // Three requests in click order: giving up 1, giving up 3, completing 3. Neither the walk
    // through bt4 nor the click with nothing selected adds one.
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].cmd, wire::REQ_QUEST_GIVEUP);
    EXPECT_EQ(sent[0].payload, Bytes16(1));
    EXPECT_EQ(sent[1].cmd, wire::REQ_QUEST_GIVEUP);
    EXPECT_EQ(sent[1].payload, Bytes16(3));
    EXPECT_EQ(sent[2].cmd, wire::REQ_QUEST_COMPLETE);
    EXPECT_EQ(sent[2].payload, Bytes16(3));
}

// CheckNpcQ returns 1 when it has put a quest of that NPC into the dialog and 0 when the NPC has
// none. The dialog button carries the chosen QuestObj as its event parameter, which is how the
// tests learn the choice.
TEST_F(MissionMenuTest, NpcOffersTheHandInFirstThenAnOffer) {
    EXPECT_EQ(mission->CheckNpcQ(1), 0);
    EXPECT_FALSE(Form("renwu")->bOpened);

    Acceptable({1, 2});
    // NPC 1 offers two quests and either may be picked. The fixed seed makes the sequence of
    // std::rand repeatable, and 40 rounds give both quests ample chance to turn up.
    std::srand(7);
    std::set<std::string> offered;
    for (int i = 0; i < 40; i++) {
        ASSERT_EQ(mission->CheckNpcQ(1), 1);
        offered.insert(static_cast<QuestObj*>(mission->pDlgBtn->pEventParam)->name);
        EXPECT_STREQ(mission->pDlgBtn->szSprName, "BT_JIESHOU_RW.png");
    }
    EXPECT_EQ(offered, (std::set<std::string>{"MainA", "MainB"}));
    EXPECT_TRUE(Form("renwu")->bOpened);
    EXPECT_STREQ(mission->pDlgModel->szCartoonPlist, "skin/1201/1.plist");
    EXPECT_STREQ(mission->pDlgModel->szCartoonAction, "skin/1201/stand/5");

    Current(2, {}, true);
    Acceptable({6});  // NPC 2 also offers quest 6, but the hand-in comes first
    // Several rounds show that the hand-in is not drawn by chance against the offer of quest 6.
    for (int i = 0; i < 5; i++) {
        ASSERT_EQ(mission->CheckNpcQ(2), 1);
        EXPECT_EQ(mission->pDlgBtn->pEventParam, Q(2));
        EXPECT_STREQ(mission->pDlgBtn->szSprName, "BT_WANCHENG_RW.png");
    }
    Touch(mission->pDlgBtn);
    // NPC 1 has nothing now: quest 2 is handed in at NPC 2, and the only offer left comes from NPC
    // 2 as well.
    ASSERT_EQ(mission->CheckNpcQ(1), 0);
    // Without the hand-in, the offer of quest 6 that it was hiding comes up at the same NPC.
    center->ClearQuest();
    ASSERT_EQ(mission->CheckNpcQ(2), 1);
    Touch(mission->pDlgBtn);
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].cmd, wire::REQ_QUEST_COMPLETE);
    EXPECT_EQ(sent[0].payload, Bytes16(2));
    EXPECT_EQ(sent[1].cmd, wire::REQ_QUEST_ACCEPT);
    EXPECT_EQ(sent[1].payload, Bytes16(6));
    EXPECT_EQ(sent[1].raw.size(), size_t(ZPACKET_HEAD_SIZE + wire::kQuestReqSize));
}

TEST_F(MissionMenuTest, DetailShowsGoalsRewardsAndTheDialogLine) {
    DForm* dlg = Form("renwu");
    mission->UpViewQuestComp(dlg, Q(1), nullptr);
    SpecialTextCenter* goals = Comp("renwu", "zi1")->pSText;
    // Three runs for two goals: the goals start at run 1, after one leading run. Without a current
    // quest they show just the needed number, without progress.
    ASSERT_EQ(goals->pListSText->nCount, 3);
    auto run = [](SpecialTextCenter* st, int i) { return std::string(static_cast<STextObj*>(st->pListSText->pItems[i])->szText); };
    EXPECT_EQ(run(goals, 1), "Wolf:  10");
    EXPECT_EQ(run(goals, 2), "King:  1");
    EXPECT_EQ(run(Comp("renwu", "zi2")->pSText, 0), "Help us");
    EXPECT_EQ(Caption(Comp("renwu", "exp")), "1");  // the table's defaults
    // A complete current quest switches the dialog line from dlgsrc1 to dlgend1.
    ClientQuest* cur = Current(1, {10, 1}, true);
    mission->UpViewQuestComp(dlg, Q(1), cur);
    EXPECT_EQ(run(Comp("renwu", "zi2")->pSText, 0), "Thanks");

    // With both experience and gold at zero, the money caption becomes a word and the coin stays
    // visible.
    Q(2)->exp = Q(2)->gold = 0;
    mission->UpViewQuestComp(dlg, Q(2), nullptr);
    EXPECT_EQ(Caption(Comp("renwu", "money")), GbkText("特殊"));
    EXPECT_TRUE(Comp("renwu", "jb")->bVisible);
    mission->UpViewQuestComp(dlg, nullptr, nullptr);
    EXPECT_FALSE(Comp("renwu", "zi1")->bVisible);
    EXPECT_FALSE(Comp("renwu", "icon1")->bVisible);
    EXPECT_FALSE(Comp("renwu", "jb")->bVisible);  // no reward coin without a quest
    mission->UpViewQuestComp(dlg, Q(1), nullptr);
    EXPECT_TRUE(Comp("renwu", "jb")->bVisible);
}

// The limit applies to the text before replacement. The token has 12 characters and "Hero" has 4,
// so a text of 500 comes out with 492, while one of 501 is shown unchanged with the token still in
// it.
TEST_F(MissionMenuTest, NameReplacementStopsAtItsLimitInsteadOfOverflowing) {
    std::snprintf(player->name, sizeof player->name, "%s", "Hero");
    const std::string token = "$playername$";
    for (size_t length : {size_t(499), size_t(500), size_t(501), size_t(4000)}) {
        SCOPED_TRACE(length);
        std::string text = token + std::string(length - token.size(), 'a');
        Q(1)->giverText = text;
        mission->UpViewQuestComp(Form("renwu"), Q(1), nullptr);
        SpecialTextCenter* story = Comp("renwu", "zi2C8")->pSText;
        std::string shown;  // a long text may be kept in several runs
        for (int i = 0; i < story->pListSText->nCount; i++) shown += static_cast<STextObj*>(story->pListSText->pItems[i])->szText;
        if (length <= 500)
            EXPECT_EQ(shown, "Hero" + text.substr(token.size()));
        else
            EXPECT_EQ(shown, text);
    }
}

TEST_F(MissionMenuTest, TheOpenQuestDialogKeepsThePlayerFromResting) {
    // The player has to be resting at the start, otherwise the later checks could not tell which
    // window ends the rest.
    ASSERT_TRUE(g_pMapCommand->IsInRest());
    Form("mission")->Open(1);
    EXPECT_TRUE(g_pMapCommand->IsInRest());  // the log does not hold the player
    Form("renwu")->Open(1);
    EXPECT_FALSE(g_pMapCommand->IsInRest());
    Form("renwu")->Close();
    EXPECT_TRUE(g_pMapCommand->IsInRest());
}

} // namespace
