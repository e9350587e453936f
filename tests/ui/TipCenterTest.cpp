/*
 * Drives the message center through its calls and checks the tips, text runs and list rows that
 * come out. ShowInterfaceTip and the corner and component calls add ToopTip9Spr records to
 * pListTip; a TipFormLayer made from a record reports through CheckUpdate whether it stays, and
 * center.Update() then drops the closed record. Talk bubbles are instead owned by the test and
 * only filled by the center, which keeps pointers to their face runs in pListFace. The code under
 * test is reached partly through globals, so they are set before use and put back before the
 * objects behind them go.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/DisplayGlobals.h"
#include "data/FaceConfig.h"
#include "data/ItemConfig.h"
#include "engine/base/FileUtils.h"
#include "state/ChatInfo.h"
#include "support/EngineTest.h"
#include "state/UserData.h"
#include "support/ScopedResourceRoot.h"
#include "ui/CCtrlFrame.h"
#include "ui/CSpecialText.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/DInterface.h"
#include "ui/DToopTipCenter.h"
#include "ui/SpecialTextCenter.h"
#include "ui/ToopTip9Spr.h"
#include "windows/hud/MainMenu.h"

namespace {

class TipCenterTest : public EngineTest {
protected:
    // The globals outlive a test, so they get known values here. The expected positions below are
    // worked out from the 960 by 640 screen at one interface pixel per point.
    void SetUp() override {
        EngineTest::SetUp();
        g_bIFLayerClicked = false;
        g_nDFScreenPix = 1;
        g_nDFScreenWidth = 960;
        g_nDFScreenHeight = 640;
        nowRateW = nowRateH = 0;
        scene = runScene();
        pMainToopTip = &center;
    }
    void TearDown() override {
        // The global points at a fixture member, so it is cleared before the base tears down and
        // before the fixture itself is destroyed.
        pMainToopTip = nullptr;
        EngineTest::TearDown();
    }

    // The list stores untyped items, hence the cast. Nothing checks the index, so i must be below
    // nCount.
    STextObj* Run(ToopTip9Spr* t, int i) { return static_cast<STextObj*>(t->pSText->pListSText->pItems[i]); }

    // The copy stops one byte short of the field, and the zeroed record supplies the terminator.
    // Only the first link gets an item, whatever count is passed.
    ChatInfo Chat(const char* text, int links = 0, uint32_t item = 0) {
        ChatInfo c;
        memset(&c, 0, sizeof c);
        c.nLinkCnt = links;
        c.xLinks[0].dwItemID = item;
        strncpy(c.szText, text, sizeof c.szText - 1);
        return c;
    }

    engine::Scene* scene = nullptr;
    DToopTipCenter center;
};

ToopTip9Spr* Tip(DToopTipCenter& c, int i) { return static_cast<ToopTip9Spr*>(c.pListTip->pItems[i]); }

}  // namespace

TEST_F(TipCenterTest, FloatingMessagesStackAndRepeatsAreDropped) {
    char text[] = "first %s%n";   // shown as it is, never formatted
    center.ShowInterfaceTip(text);
    text[0] = 'F';                 // the center keeps its own copy
    center.ShowInterfaceTip("second");
    center.ShowInterfaceTip("third");
    // The same text as the latest message adds nothing, so the count stays at three.
    center.ShowInterfaceTip("third");
    ASSERT_EQ(center.pListTip->nCount, 3);
    EXPECT_EQ(center.pListNew->nCount, 3);
    EXPECT_STREQ(Tip(center, 0)->szText, "first %s%n");
    EXPECT_STREQ(Run(Tip(center, 0), 0)->szText, "first %s%n");
    const int x = 960 / 3, y = 640 / 3;
    // Each new message pushes the earlier ones 10 right and 15 down. From the base (320, 213), the
    // first has been pushed twice to (340, 243) and the second once to (330, 228).
    EXPECT_EQ(Tip(center, 0)->nX, x + 20);
    EXPECT_EQ(Tip(center, 0)->nY, y + 30);
    EXPECT_EQ(Tip(center, 1)->nX, x + 10);
    EXPECT_EQ(Tip(center, 1)->nY, y + 15);
    EXPECT_EQ(Tip(center, 2)->nX, x);
    EXPECT_TRUE(Tip(center, 0)->bMoved);
    EXPECT_FALSE(Tip(center, 2)->bMoved);
    EXPECT_EQ(Tip(center, 2)->byFlags, 3);
}

TEST_F(TipCenterTest, ATipIsShownUntilItExpiresAndIsThenDestroyed) {
    center.ShowInterfaceTip("hello");
    ToopTip9Spr* tip = Tip(center, 0);
    TipFormLayer* node = TipFormLayer::create(tip);
    // A tip's nY counts down from the top of the screen and a node's y counts up from the bottom:
    // nY 213 becomes 640 - 213 = 427.
    node->setPosition(float(tip->nX), float(g_nDFScreenHeight - tip->nY));
    scene->addChild(node);
    // Only the list of new tips is emptied; the tip itself stays in pListTip and is used below.
    center.pListNew->Clear();

    // The first check lays out the changed text, clears its bChanged flag and sizes the tip. A
    // result of 1 means the tip stays.
    ASSERT_EQ(node->CheckUpdate(), 1);
    EXPECT_FALSE(tip->pSText->bChanged);
    // Grown to the text plus 20 points above and below.
    EXPECT_EQ(tip->nH, node->pTextLayer->nContentH + 40);
    EXPECT_EQ(node->getContentSize().height, float(tip->nH));
    // The limit is inclusive: at exactly 5000 ms the tip is still up, and one millisecond later it
    // closes.
    clock.advanceMs(5000);
    EXPECT_EQ(node->CheckUpdate(), 1);
    clock.advanceMs(1);
    EXPECT_EQ(node->CheckUpdate(), 0);
    EXPECT_TRUE(tip->bClosed);
    // The node goes first, because Update destroys the closed tip that the node was made from.
    node->removeFromParent();
    center.Update();
    EXPECT_EQ(center.pListTip->nCount, 0);

    // A close request (any accepted button touch) closes it at the next check.
    center.ShowInterfaceTip("again");
    tip = Tip(center, 0);
    node = TipFormLayer::create(tip);
    scene->addChild(node);
    EXPECT_EQ(node->CheckUpdate(), 1);
    center.CloseAllInterfaceTip();
    EXPECT_EQ(node->CheckUpdate(), 0);
    node->removeFromParent();
    center.Update();
    EXPECT_EQ(center.pListTip->nCount, 0);
}

TEST_F(TipCenterTest, TallTextStopsAtTheScreenAndATouchOnATipClosesIt) {
    center.ShowInterfaceTip("tall");
    ToopTip9Spr* tip = Tip(center, 0);
    // Sixty extra rows make the text taller than the screen can hold, so the height limit decides
    // instead of the text.
    for (int i = 0; i < 60; i++) tip->pSText->AddSText(10 + i, 0, true, "row", 1, 1, 1);
    TipFormLayer* node = TipFormLayer::create(tip);
    node->setPosition(float(tip->nX), float(g_nDFScreenHeight - tip->nY));
    scene->addChild(node);
    ASSERT_EQ(node->CheckUpdate(), 1);
    // The height is capped at 580, and the node moves up from y 427 to make room for it.
    EXPECT_EQ(tip->nH, 640 - 60);
    EXPECT_EQ(node->getPositionY(), 580);   // its bottom on the screen's bottom edge

    engine::Rect r = node->pTextLayer->rcReal;
    director()->getTouchDispatcher()->touchBegan(1, engine::Vec2(r.getMidX(), r.getMidY()));
    // The press alone closes the tip; the release below only completes touch 1 in the dispatcher.
    EXPECT_EQ(node->CheckUpdate(), 0);
    director()->getTouchDispatcher()->touchEnded(1, engine::Vec2(r.getMidX(), r.getMidY()));
}

TEST_F(TipCenterTest, CornerAndComponentMessagesSitByTheirComponent) {
    DInterface ui(nullptr);
    // The global is borrowed for a local interface and given back at the end, before that
    // interface is destroyed.
    DInterface* saved = pMainInterface;
    pMainInterface = &ui;
    DForm* hud = new DForm("main4");
    ui.pListForm->Add(hud);
    hud->nPosX = 40;
    hud->nPosY = 30;
    DComponent* board = new DComponent("gonggao");
    hud->pListComp->Add(board);
    board->pForm = hud;
    board->nX = 200;
    board->nY = 10;
    board->nW = 320;
    board->nH = 60;

    center.ShowCornerSysMsg("notice");
    ASSERT_EQ(center.pListTip->nCount, 1);
    ToopTip9Spr* corner = Tip(center, 0);
    EXPECT_EQ(center.pLastMsg, corner);
    EXPECT_EQ(center.pListNew->nCount, 1);
    // Place and size come from the component "gonggao" of the form "main4": x is 40 + 200, y is 30
    // + 10, and the size is the component's own 320 by 60.
    EXPECT_EQ(corner->nX, 240);
    EXPECT_EQ(corner->nY, 40);
    EXPECT_EQ(corner->nW, 320);
    EXPECT_EQ(corner->nH, 60);
    EXPECT_EQ(corner->byFlags, 2);
    EXPECT_STREQ(corner->szFrame, "9spr2");
    ASSERT_EQ(corner->pSText->pListSText->nCount, 1);
    STextObj* run = Run(corner, 0);
    EXPECT_STREQ(run->szText, "notice");
    EXPECT_TRUE(run->bNewLine);
    EXPECT_EQ(run->byR, 244);
    EXPECT_EQ(run->byG, 222);
    EXPECT_EQ(run->byB, 44);

    // Left of the component while 300 pixels fit there, else right of it.
    const struct {
        // In the first case the component starts at 100 + 200 = 300, so a 300 wide tip just fits
        // with its left edge at 0. One pixel less and it moves to the component's right edge, 349.
        int formX, compX, tipX;
    } cases[] = {{100, 200, 0}, {100, 199, 100 + 199 + 50}};
    for (const auto& c : cases) {
        DForm f("bag");
        f.nPosX = c.formX;
        f.nPosY = 20;
        DComponent comp("cell");
        // The call receives only the component, so the form's offset has to be found through this
        // pointer.
        comp.pForm = &f;
        comp.nX = c.compX;
        comp.nY = 5;
        comp.nW = 50;
        center.ShowMsgTipOnComp("full", &comp);
        // The newest tip is last in the list. Both rounds use the same text, yet the second still
        // gets its own position, unlike repeated floating messages.
        ToopTip9Spr* t = Tip(center, center.pListTip->nCount - 1);
        EXPECT_EQ(center.pLastMsg, t);
        EXPECT_EQ(t->nX, c.tipX) << c.compX;
        EXPECT_EQ(t->nY, 25);
        EXPECT_EQ(t->nW, 300);
        EXPECT_EQ(t->nH, 100);
        EXPECT_EQ(t->byFlags, 3);
        EXPECT_FALSE(Run(t, 0)->bNewLine);
    }
    pMainInterface = saved;
}

// The item-gain list fills a form bound to the center, from 8000 ms after the game entry.
TEST_F(TipCenterTest, ItemGainsCountFromEightSecondsInAndFillTheBoundForm) {
    UserData player;
    pChar = &player;
    center.AddGetTipObj("early", "t", 1, 1, 1);  // not in the game yet
    // One millisecond short of the wait, so the gain is ignored and the list is not marked as
    // changed.
    player.enterTick = clock.tickMs() - 7999;
    center.AddGetTipObj("early", "t", 1, 1, 1);
    EXPECT_EQ(center.pListGet->nCount, 0);
    EXPECT_FALSE(center.bGetChanged);
    player.enterTick = clock.tickMs() - 8000;
    center.AddGetTipObj("potion", "heals", 30001, 2, 1);
    center.AddGetTipObj("gem", "shines", 50, 1, 3);
    // The counts add up to 2 + 3 = 5, while the text of the first gain, "heals", is kept.
    center.AddGetTipObj("potion", "other", 30001, 3, 1);  // same name: counted together
    ASSERT_EQ(center.pListGet->nCount, 2);
    EXPECT_TRUE(center.bGetChanged);

    DForm form("gettip");
    DComponent* body = new DComponent("txt");
    form.pListComp->Add(body);
    DComponent* close = new DComponent("close");
    form.pListComp->Add(close);
    DComponent base("bk"), name("name"), icon("icon"), num("num");
    icon.byType = COMPONENT_BUTTON;
    DComponent* parts[] = {&name, &icon, &num};
    form.pFrame = new CCtrlFrame(0, 0, 400, 100);
    // The three parts make up one row of the frame; a cell is later found by row index and part
    // name.
    form.pFrame->InitFParts(&base, parts, 3);
    form.bOpened = true;
    center.SetGetForm(&form);
    // Update copies the gains into the bound form's rows and clears the changed mark.
    center.Update();
    EXPECT_FALSE(center.bGetChanged);
    CCtrlFrame* frame = form.pFrame;
    ASSERT_EQ(frame->GetFPCnt(), 2);
    EXPECT_TRUE(frame->bHorizontal);
    EXPECT_STREQ(frame->GetFPComp(0, "name")->szCaption, "gem");  // the newest first
    // The picture path is built from the last argument and the item number: 3 and 50 give
    // "item3/50.png".
    EXPECT_STREQ(frame->GetFPComp(0, "icon")->szSprName, "item3/50.png");
    EXPECT_STREQ(frame->GetFPComp(1, "icon")->szSprName, "item1/30001.png");
    EXPECT_STREQ(frame->GetFPComp(1, "num")->szCaption, "5");
    // The body starts with the text of row 0, the newest gain.
    EXPECT_STREQ(body->szCaption, "shines");

    CB_DTTipFrameEvent(1, const_cast<char*>("icon"));
    EXPECT_STREQ(body->szCaption, "heals");
    CB_DTTipFrameEvent(0, const_cast<char*>("name"));  // only the icons show their text
    EXPECT_STREQ(body->szCaption, "heals");

    InterfaceEvent ev{};
    ev.byEvent = INTERFACE_EVENT_CLICK;
    ev.pComponent = close;
    // The test never sets this handler; it is installed once the form is bound. The click empties
    // the list and the rows and closes the form.
    close->pfnEvent(&ev, close->pEventParam);
    EXPECT_EQ(center.pListGet->nCount, 0);
    EXPECT_EQ(frame->GetFPCnt(), 0);
    EXPECT_FALSE(form.bOpened);
    // The center outlives this local form, so the form is unbound before it goes out of scope. The
    // same holds for pChar and the local player.
    center.SetGetForm(nullptr);
    pChar = nullptr;
}

TEST_F(TipCenterTest, TalkBubblesParseFacesAndItemLinksFromChatText) {
    ToopTip9Spr bubble(0, 120, 200, 100, 2, "9spr2");
    ChatInfo c = Chat("hi/#1003you");
    center.ShowTalkTip(&bubble, &c);
    // The marker "/#" followed by four digits is a face, so the text splits into "hi", face 1003
    // and "you".
    ASSERT_EQ(bubble.pSText->pListSText->nCount, 3);
    EXPECT_STREQ(Run(&bubble, 0)->szText, "hi");
    EXPECT_EQ(Run(&bubble, 1)->byKind, 1);
    EXPECT_STREQ(Run(&bubble, 1)->szText, "ui/face/1003/1.png");
    EXPECT_EQ(Run(&bubble, 1)->nOffsetY, 1);
    EXPECT_STREQ(Run(&bubble, 2)->szText, "you");
    EXPECT_EQ(Run(&bubble, 2)->byR, 180);
    EXPECT_EQ(Run(&bubble, 1)->nFontSize, 16);
    EXPECT_TRUE(bubble.pSText->bNoTouch);
    ASSERT_EQ(center.pListFace->nCount, 1);

    // Short pieces are plain text, not faces.
    c = Chat("a/#12/#");
    // Filling the bubble again replaces its runs and takes the old face out of pListFace. Two
    // digits are too few for a face, so "12" stays text.
    center.ShowTalkTip(&bubble, &c);
    ASSERT_EQ(bubble.pSText->pListSText->nCount, 3);
    EXPECT_STREQ(Run(&bubble, 1)->szText, "12");
    EXPECT_EQ(Run(&bubble, 1)->byKind, 0);
    EXPECT_EQ(center.pListFace->nCount, 0);

    // One linked item and two item markers: the name in its quality colour, then the
    // marker without an item starts a new line.
    ItemConfig items;
    {
        ScopedResourceRoot at(DUSKMERE_FIXTURES "/tables");
        items.LoadFile("cfg/itemcfg.txt");
    }
    ItemExBase* item = items.GetItemBase(1001);
    ASSERT_TRUE(item);
    c = Chat("/#!WP$/#!WP$x", 1, 1001);
    center.ShowTalkTip(&bubble, &c);
    // The runs are the empty text before the first marker, the item name, an empty run for the
    // second marker, which has no link left, and "x".
    ASSERT_EQ(bubble.pSText->pListSText->nCount, 4);
    EXPECT_STREQ(Run(&bubble, 0)->szText, "");
    EXPECT_EQ(std::string(Run(&bubble, 1)->szText), "[" + item->name + "]");
    EXPECT_EQ(Run(&bubble, 1)->byG, 204);   // quality 2
    EXPECT_STREQ(Run(&bubble, 2)->szText, "");
    EXPECT_STREQ(Run(&bubble, 3)->szText, "x");
    EXPECT_TRUE(Run(&bubble, 3)->bNewLine);

    // A new plain line on the same bubble drops its faces from the animation.
    c = Chat("/#1003");
    center.ShowTalkTip(&bubble, &c);
    EXPECT_EQ(center.pListFace->nCount, 1);
    center.ShowTalkTip(&bubble, "plain");
    EXPECT_EQ(center.pListFace->nCount, 0);
    clock.advanceMs(10);
    // The close time is counted from the ShowTalkTip call, so the 10 ms that have passed since are
    // taken off again.
    EXPECT_EQ(bubble.nCloseTick, int32_t(clock.tickMs() - 10 + 5000));
}

TEST_F(TipCenterTest, FacesStepAtTheirSpeedAndASpeedOfZeroStays) {
    FaceConfig faces;
    // The fields are face number, picture count and speed. Face 1005 is left out on purpose and
    // must stay on its first picture.
    faces.pList->Add(new FaceObj{1003, 4, 200});
    faces.pList->Add(new FaceObj{1004, 4, 0});
    ToopTip9Spr bubble(0, 120, 200, 100, 2, "9spr2");
    ChatInfo c = Chat("/#1003/#1004/#1005");
    center.ShowTalkTip(&bubble, &c);
    ASSERT_EQ(center.pListFace->nCount, 3);
    STextObj* moving = static_cast<STextObj*>(center.pListFace->pItems[0]);
    STextObj* still = static_cast<STextObj*>(center.pListFace->pItems[1]);
    STextObj* unknown = static_cast<STextObj*>(center.pListFace->pItems[2]);
    std::string seen;
    moving->bChanged = false;
    for (int frame = 0; frame < 100; frame++) {
        center.Update();
        if (moving->bChanged) {
            // Index 13 of "ui/face/1003/1.png" is the picture digit, which works because the face
            // number has four digits.
            seen += moving->szText[13];
            moving->bChanged = false;
        }
    }
    // The counter goes up by 40 a frame; a speed of 200 moves every 5 frames.
    EXPECT_EQ(seen.size(), 20u);
    // The face starts on picture 1, so the first step shows 2, and after picture 4 it wraps to 1.
    // In 100 frames it takes 100 / 5 = 20 steps.
    EXPECT_EQ(seen.substr(0, 6), "234123");
    EXPECT_STREQ(still->szText, "ui/face/1004/1.png");
    EXPECT_STREQ(unknown->szText, "ui/face/1005/1.png");
    // The list points at runs owned by the bubble, so they are taken out before the bubble is
    // destroyed.
    center.ClearFace(&bubble);
    EXPECT_EQ(center.pListFace->nCount, 0);
}

TEST_F(TipCenterTest, PopTipMsgFormatsTheWindowsTextOnce) {
    MainMenu menu;
    const char* name = "%s%n";   // outside text as an argument stays text
    // The menu formats the text and reaches the center through pMainToopTip. The "%s%n" brought in
    // by the argument must not be formatted a second time.
    menu.PopTipMsg("no %s here: %d", name, 3);
    ASSERT_EQ(center.pListTip->nCount, 1);
    EXPECT_STREQ(Tip(center, 0)->szText, "no %s%n here: 3");
}

TEST_F(TipCenterTest, RandomChatTextNeverReadsPastItsRecord) {
    ToopTip9Spr bubble(0, 120, 200, 100, 2, "9spr2");
    const char alphabet[] = {'/', '#', '!', 'W', 'P', '$', '1', '0', 'a', '\xB0', '\xA1', '\xFF'};
    // The fixed seed repeats the same records on each run, so a failing round can be reproduced.
    srand48(11);
    for (int round = 0; round < 300; round++) {
        ChatInfo c;
        memset(&c, 0, sizeof c);
        // The link count runs from -2 to 6.
        c.nLinkCnt = int(lrand48() % 9) - 2;   // also out of range
        for (auto& l : c.xLinks) l.dwItemID = uint32_t(lrand48());
        size_t len = size_t(lrand48() % 513);   // up to a full field without its terminator
        for (size_t i = 0; i < len && i < sizeof c.szText; i++) c.szText[i] = alphabet[lrand48() % sizeof alphabet];
        center.ShowTalkTip(&bubble, &c);
        // Even an empty text must leave one run in the bubble.
        ASSERT_GE(bubble.pSText->pListSText->nCount, 1);
        // Stepping the faces after each refill follows the pointers in pListFace, so runs of the
        // previous round must already be gone from it.
        center.UpdateFace();
    }
    center.ClearFace(&bubble);
}
