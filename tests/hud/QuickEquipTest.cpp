/*
 * Feeds bag pieces to the quick-equip bar and checks what its bubble "tip" and its bar "tips"
 * offer, send and drop. A gained piece goes through Gain as two records, then Queue reads the
 * candidates in order and Tag finds the piece behind an icon. SetUp sets the entry tick just far
 * enough back for offers to start, so a missing offer is down to the piece itself. Tests that read
 * requests back call Connect before the click that sends them. The later tests cover the bar's
 * notices, which share its form with the candidates.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ItemWindowFixture.h"
#include "core/xnList.h"
#include "core/xnTime.h"
#include "data/GameActivityCfg.h"
#include "state/GameActivityCenter.h"
#include "support/ScopedResourceRoot.h"
#include "ui/TabMenuCtrl.h"
#include "windows/hud/DComDisplay.h"
#include "windows/hud/EquipInfoMenu.h"
#include "windows/hud/FastEquipMenu.h"
#include "windows/hud/MyMessageBox.h"
#include "windows/social/FriendMenu.h"

namespace {

// "您已装备该装备"
const char kWorn[] = "\xc4\xfa\xd2\xd1\xd7\xb0\xb1\xb8\xb8\xc3\xd7\xb0\xb1\xb8";
// "包裹内缺少钓鱼物品"
const char kNoRod[] = "\xb0\xfc\xb9\xfc\xc4\xda\xc8\xb1\xc9\xd9\xb5\xf6\xd3\xe3\xce\xef\xc6\xb7";
// "物品不存在！请打开包裹"
const char kGoneBag[] = "\xce\xef\xc6\xb7\xb2\xbb\xb4\xe6\xd4\xda\xa3\xa1\xc7\xeb\xb4\xf2\xbf\xaa\xb0\xfc\xb9\xfc";

// Helmets (slot 3) of rising life, each a score of its own; pieces for other slots; the
// refused ones: above the level, for another job, for the other sex, base 10000.
class QuickEquipTest : public ItemWindowFixture {
protected:
    const char* Items() override {
        text = ItemWindowFixture::Items();
        // 111 and 112 both have life 200, so a tie can be staged. The refused helmets have life
        // 900, more than the others, so only their level, job, sex or base number can keep them
        // out.
        text += "[110]\nname=Cap\ntype=2\nslot=3\njob=11111\nlife=100\nFlag=111111111111\n"
                "[111]\nname=Helm\ntype=2\nslot=3\njob=11111\nlife=200\nFlag=111111111111\n"
                "[112]\nname=Helm2\ntype=2\nslot=3\njob=11111\nlife=200\nFlag=111111111111\n"
                "[113]\nname=Crown\ntype=2\nslot=3\njob=11111\nlife=300\nFlag=111111111111\n"
                "[120]\nname=Boot\ntype=2\nslot=4\njob=11111\nlife=100\n"
                "[121]\nname=Pad\ntype=2\nslot=5\njob=11111\nlife=100\n"
                "[122]\nname=Amulet\ntype=2\nslot=6\njob=11111\nlife=100\n"
                "[123]\nname=Ring\ntype=2\nslot=7\njob=11111\nlife=100\n"
                "[130]\nname=High\ntype=2\nslot=3\njob=11111\nlv=51\nlife=900\n"
                "[131]\nname=Priest\ntype=2\nslot=3\njob=00001\nlife=900\n"
                "[132]\nname=Lady\ntype=2\nslot=3\njob=11111\nsexlimit=1\nlife=900\n"
                "[22000]\nname=Rod\ntype=1\nFlag=111111111111\n"
                "[10000]\nname=Starter\ntype=2\nslot=3\njob=11111\nlife=900\n";
        // The pointer is good only while text lives unchanged, which is why text is a member and
        // not a local.
        return text.c_str();
    }
    void SetUp() override {
        // The base must run first, since menu and player are used right after it.
        ItemWindowFixture::SetUp();
        bar = menu->pFastEquipMenu;
        // 10000 ticks is the first age at which a piece is offered; at 9999 it is still ignored.
        player->enterTick = xnGetTickCount() - 10000;
    }
    // A piece gained in the bag: its item record, then its equipment record.
    void Gain(int index, int base, int place = 0) {
        // The index is passed a second time as the last argument, so pieces with different indexes
        // differ there too.
        Give(index, base, 1, place, index);
        Extend(index, {});
    }
    // The oldest candidate comes first.
    std::vector<int> Queue() {
        std::vector<int> out;
        for (int i = 0; i < bar->CandidateCount(); i++) out.push_back(bar->Candidate(i));
        return out;
    }
    // Null when the icon stands for no piece.
    ItemObj* Tag(const char* name) { return ItemOfDCom(Comp("tips", name)); }
    std::string text;
    FastEquipMenu* bar = nullptr;
};

TEST_F(QuickEquipTest, PiecesGainedRightAfterEnteringAreNotOffered) {
    player->enterTick = xnGetTickCount() - 9999;
    Gain(1, 110);
    EXPECT_FALSE(Form("tip")->bOpened);
    EXPECT_TRUE(Queue().empty());
    // Passing the limit does not bring back piece 1: the queue below holds only piece 2.
    player->enterTick = xnGetTickCount() - 10000;
    Gain(2, 111);
    ASSERT_TRUE(Form("tip")->bOpened);
    EXPECT_EQ(Caption("tip", "name"), "Helm");
    EXPECT_EQ(ItemOfDCom(Comp("tip", "icon")), items->GetItemByIndex(2));
    EXPECT_EQ(Queue(), std::vector<int>{2});
    EXPECT_FALSE(Form("tips")->bOpened);  // the first offer leaves the bar alone
}

// All three are for slot 3, so they compete for one place in the queue: 200 against 200 changes
// nothing, 300 against 200 replaces the candidate instead of joining it.
TEST_F(QuickEquipTest, AnEqualHelmetIsIgnoredAndABetterOneTakesItsPlace) {
    Gain(1, 111);
    Gain(2, 112);  // same score as the queued helmet
    EXPECT_EQ(Queue(), std::vector<int>{1});
    Gain(3, 113);
    EXPECT_EQ(Queue(), std::vector<int>{3});
    EXPECT_EQ(Caption("tip", "name"), "Crown");
}

// The five pieces are for slots 3 to 7, so none replaces another and the queue grows to its four
// places. The fifth pushes out piece 1, and piece 5 lands on the fourth icon.
TEST_F(QuickEquipTest, AFifthPiecePushesTheOldestOutAndLaterOnesRedrawTheBar) {
    Gain(1, 110);
    Gain(2, 120);
    EXPECT_TRUE(Form("tips")->bOpened);
    EXPECT_EQ(Tag("tip1"), items->GetItemByIndex(1));
    EXPECT_EQ(Tag("tip2"), items->GetItemByIndex(2));
    EXPECT_EQ(Tag("tip3"), nullptr);
    Gain(3, 121);
    Gain(4, 122);
    Gain(5, 123);
    EXPECT_EQ(Queue(), (std::vector<int>{2, 3, 4, 5}));
    EXPECT_EQ(Tag("tip4"), items->GetItemByIndex(5));
}

TEST_F(QuickEquipTest, PiecesThePlayerCannotOrNeedNotWearAreNeverOffered) {
    // The slot 3 helmet is worn at place 34; a slot 4 boot further down is worn at place 35.
    Give(50, 111, 1, 34);  // a helmet worn
    struct Case {
        int base;
        int place;
        const char* why;
    } cases[] = {{130, 0, "above the level"}, {131, 0, "another job"}, {132, 0, "the other sex"},
                 {10000, 0, "a starter piece"}, {112, 0, "equal to the worn one"}, {113, 1, "not in the bag"}};
    // Starts away from the worn piece's index 50, so the gained pieces get 61 and up and overwrite
    // nothing.
    int index = 60;
    for (const Case& c : cases) {
        Gain(++index, c.base, c.place);
        EXPECT_FALSE(Form("tip")->bOpened) << c.why;
        EXPECT_TRUE(Queue().empty()) << c.why;
    }
    // The same base was refused above at place 1, so here the place alone makes the difference;
    // its life of 300 beats the worn 200.
    Gain(++index, 113);  // better than the worn one
    EXPECT_TRUE(Form("tip")->bOpened);
}

TEST_F(QuickEquipTest, EquipFromTheBubbleThenTheNextCandidate) {
    Connect();
    Gain(1, 110);
    Gain(2, 120);
    // The bubble shows the newest piece, not the head of the queue.
    ASSERT_EQ(Caption("tip", "name"), "Boot");
    Click("tip", "zb");
    // The payload is the item's index, 2, as four bytes with the lowest first.
    EXPECT_EQ(Sent(), (std::vector<std::vector<uint8_t>>{Req(53, 0, {2, 0, 0, 0})}));
    EXPECT_EQ(Queue(), std::vector<int>{1});
    EXPECT_EQ(Caption("tip", "name"), "Cap");  // the next one is offered
    // Closing the bubble drops the candidate it offers; as that was the last one, the bubble stays
    // shut.
    Click("tip", "close");
    EXPECT_TRUE(Queue().empty());
    EXPECT_FALSE(Form("tip")->bOpened);
}

TEST_F(QuickEquipTest, ACandidateIconWhosePieceIsGoneOrWornTipsAndDrops) {
    Gain(1, 110);
    Gain(2, 120);
    // The candidate outlives its piece: the queue is corrected only when the icon is touched.
    Remove(1);
    Click("tips", "tip1");
    EXPECT_EQ(TakeLastTip(), kGoneBag);
    EXPECT_EQ(Queue(), std::vector<int>{2});
    Give(3, 120, 1, 35);  // the same boot worn meanwhile
    // With piece 1 dropped, piece 2 has moved up to the first icon, so the same name now reaches
    // the boot.
    Click("tips", "tip1");
    EXPECT_EQ(TakeLastTip(), kWorn);
    EXPECT_TRUE(Queue().empty());
}

// The bubble's icon keeps the offered piece's number: once the server removes the piece, a
// touch on the icon opens nothing instead of reading the freed item.
TEST_F(QuickEquipTest, TheBubblesIconOfAPieceTheServerRemovedOpensNothing) {
    Gain(1, 110);
    ASSERT_TRUE(Form("tip")->bOpened);
    ASSERT_EQ(ItemOfDCom(Comp("tip", "icon")), items->GetItemByIndex(1));
    Remove(1);
    // Makes sure the piece is really gone, or the click below would only test a live one.
    ASSERT_EQ(items->GetItemByIndex(1), nullptr);
    Click("tip", "icon");
    EXPECT_FALSE(menu->pEquipInfoMenu->pForm->bOpened);
    EXPECT_EQ(menu->pEquipInfoMenu->pItem, nullptr);
}

TEST_F(QuickEquipTest, TheDuelIconClosesTheBarOnlyWhenNoOtherNoticeShows) {
    Gain(1, 110);
    Gain(2, 120);  // candidates keep the bar open but do not count as notices
    bar->ShowIcon(bar->pDuel);
    bar->ShowIcon(bar->pFish);
    bar->HideIcon(bar->pDuel);
    EXPECT_TRUE(Form("tips")->bOpened);
    bar->HideIcon(bar->pFish);
    EXPECT_FALSE(Form("tips")->bOpened);
}

TEST_F(QuickEquipTest, AStaminaGiftAsksWithTheGiversWholeNameAndOpensTheFriends) {
    FriendMenu* friends = menu->pFriendMenu;
    friends->byGiftNotice = 1;
    std::memset(friends->szGiftName, 'g', sizeof friends->szGiftName);  // not terminated in its field
    // The notice byte is picked up by a frame; setting it alone shows no icon.
    Frame();
    ASSERT_TRUE(bar->pStamina->bVisible);
    Click("tips", "add");
    EXPECT_EQ(friends->byGiftNotice, 0);
    EXPECT_FALSE(bar->pStamina->bVisible);
    // 17 letters and then the first byte of the fixed text make the 18 compared. A read past the
    // end of the unterminated name would put another byte in the last place.
    EXPECT_EQ(Caption("messagebox", "txt").substr(0, 18), std::string(17, 'g') + "\xd4");
    menu->pMessageBox->ClickAnswer(true);
    EXPECT_TRUE(menu->pFriendMenu->pForm->bOpened);
}

// The activity queue (203/28) and an activity table of the test's own: the head of the
// queue shows "hd" once when the level fits, and the answer lets the next one show.
TEST_F(QuickEquipTest, AStartedActivityShowsOnceAndItsAnswerLetsTheNextShow) {
    Connect();
    Write("acts.txt", "[7]\nname=Race\nlvmin=40\nlvmax=60\n[8]\nname=Boss\nlvmin=55\n");
    // The table lives only as long as this test, unlike the centre's queue.
    GameActivityCfg acts;
    LoadTable(acts, tables.path(), "acts.txt");
    GameActivityCenter* center = player->activityCenter;
    xnListAddInt(center->pListNotice, 8);  // level 55 needed: the player is 50
    Frame();
    EXPECT_FALSE(bar->pActivity->bVisible);
    // The unfit activity is taken out by hand, because as head of the queue it would keep activity
    // 7 from showing.
    center->pListNotice->Delete(0);
    xnListAddInt(center->pListNotice, 7);
    xnListAddInt(center->pListNotice, 8);
    Frame();
    ASSERT_TRUE(bar->pActivity->bVisible);
    // Zero while the question is open, which holds back activity 8; the answer sets it to 1 again.
    EXPECT_EQ(center->byNoticeReady, 0);
    Click("tips", "hd");
    EXPECT_FALSE(bar->pActivity->bVisible);
    EXPECT_EQ(Caption("messagebox", "txt").substr(0, 4), "Race");
    menu->pMessageBox->ClickAnswer(true);
    // The answer sends the activity's id, 7, as four bytes.
    EXPECT_EQ(Sent(), (std::vector<std::vector<uint8_t>>{Req(203, 11, {7, 0, 0, 0})}));
    EXPECT_EQ(center->byNoticeReady, 1);
    ASSERT_EQ(center->pListNotice->nCount, 1);
    EXPECT_EQ(xnListGetInt(center->pListNotice, 0), 8);
    center->pListNotice->Delete(0);
}

TEST_F(QuickEquipTest, TheFishingIconCastsWithTheRodOrTipsWithoutIt) {
    Connect();
    bar->ShowIcon(bar->pFish);
    Click("tips", "tip8");
    EXPECT_EQ(TakeLastTip(), kNoRod);
    EXPECT_FALSE(bar->pFish->bVisible);
    EXPECT_FALSE(Form("tips")->bOpened);
    EXPECT_TRUE(Sent().empty());
    // The same click now finds base 22000 in the bag, the one thing changed since the refusal.
    Give(9, 22000, 1, 0, 3);
    bar->ShowIcon(bar->pFish);
    Click("tips", "tip8");
    EXPECT_EQ(player->catchPending, 1);
    const auto sent = Sent();
    ASSERT_FALSE(sent.empty());
    // Only the last request is pinned, since the cast may send others before it.
    EXPECT_EQ(sent.back(), Bare(50, 102));
}

}  // namespace
