#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "LoginWindowsFixture.h"
#include "core/xnList.h"

namespace {

class SelLineMenuTest : public LoginWindowsTest {
protected:
    void SetUp() override {
        LoginWindowsTest::SetUp();
        MakeWindows();
        menu = scene->lineMenu;
    }
    // The panel as reply 2 opens it on the remembered line.
    void OpenPanel() {
        menu->SetSelLine(g_nServerID);
        Form("denglu2")->Open(1);
        stepFrames(2);
    }
    void AddState(int index, int state) {
        menu->states->Add(reinterpret_cast<void*>(static_cast<uintptr_t>((uint32_t(index) << 16) | uint32_t(state))));
    }
    static std::string Picture(const char* form, const char* name) {
        DComponent* c = Comp(form, name);
        return c && c->szSprName ? c->szSprName : "";
    }
    // The extra picture under tag 1 (the selection marker), "" when none.
    static std::string Marker(const char* name) {
        DComponent* c = Comp("xuanxian", name);
        for (int i = 0; c && i < c->pListTagSpr->nCount; ++i) {
            auto* spr = static_cast<DCompTagSpr*>(c->pListTagSpr->pItems[i]);
            if (spr->nTag == 1 && spr->szName) return spr->szName;
        }
        return "";
    }
    static bool Visible(const char* name) { return Comp("xuanxian", name)->bVisible; }

    SelLineMenu* menu = nullptr;
};

TEST_F(SelLineMenuTest, StartsOnAreaOneWithItsLines) {
    EXPECT_EQ(menu->area, 1);
    EXPECT_EQ(menu->lineNo, -1);
    EXPECT_EQ(menu->selected, nullptr);
    EXPECT_EQ(menu->maxLine, 1);
    // The shipped list: areas 1, 2 and 11 without a lock; lines 101 to 103 in area 1.
    EXPECT_TRUE(Visible("q1") && Visible("q2") && Visible("q3"));
    EXPECT_FALSE(Visible("q4"));
    // Chooser plates are numbered by button position from 0, not by area: the third button stands
    // for area 11 but shows plate 2.
    EXPECT_EQ(Picture("xuanxian", "qu3"), "X_QU2.png");
    EXPECT_EQ(Picture("xuanxian", "qu4"), "");
    EXPECT_EQ(Comp("xuanxian", "q1")->nColorR, 255);  // the shown area
    EXPECT_EQ(Comp("xuanxian", "q2")->nColorR, 125);
    EXPECT_TRUE(Visible("x1") && Visible("x2") && Visible("x3"));
    EXPECT_FALSE(Visible("x4") || Visible("r4"));
    EXPECT_EQ(Picture("xuanxian", "n2"), "2x.png");
    EXPECT_EQ(Picture("xuanxian", "n4"), "");
    // No state for a line: state picture 1.
    EXPECT_EQ(Picture("xuanxian", "r1"), "MB_QU1.png");
}

TEST_F(SelLineMenuTest, LineStatesComeFromTheStateList) {
    EXPECT_EQ(menu->GetLineState(102), 0);
    AddState(0, 0);         // an empty word
    AddState(102, 0x13);    // only bits 0..3
    AddState(102, 5);       // the first one counts
    AddState(103, 15);
    // 0x13 masked to its low four bits is 3, and the later 5 for the same line is not reached.
    EXPECT_EQ(menu->GetLineState(102), 3);
    EXPECT_EQ(menu->GetLineState(103), 15);
    EXPECT_EQ(menu->GetLineState(101), 0);
    menu->SetSelLine(102);
    EXPECT_EQ(Picture("xuanxian", "r2"), "MB_QU4.png");
    EXPECT_EQ(Picture("xuanxian", "r3"), "MB_QU16.png");
    EXPECT_EQ(Picture("xuanxian", "r1"), "MB_QU1.png");
    EXPECT_EQ(Picture("denglu2", "r1"), "MB_QU4.png");
}

TEST_F(SelLineMenuTest, SelectingALineMarksItAndFillsThePanel) {
    menu->SetSelLine(202);
    EXPECT_EQ(menu->area, 2);
    EXPECT_EQ(menu->lineNo, 2);
    ASSERT_NE(menu->selected, nullptr);
    EXPECT_EQ(menu->selected->index, 202);
    EXPECT_EQ(Marker("x2"), "MB_XUANZHONG.png");
    EXPECT_EQ(Marker("x1"), "");
    // The panel numbers its plate by area minus 1, so area 2 shows plate 1.
    EXPECT_EQ(Picture("denglu2", "qu"), "X_QU1.png");
    EXPECT_EQ(Picture("denglu2", "1n"), "5x.png");
    EXPECT_EQ(Comp("xuanxian", "q2")->nColorR, 255);
    EXPECT_EQ(Comp("xuanxian", "q1")->nColorR, 125);

    // A line that does not exist: the chooser shows its area, the panel keeps its pictures.
    menu->SetSelLine(109);
    EXPECT_EQ(menu->area, 1);
    EXPECT_EQ(menu->selected, nullptr);
    EXPECT_EQ(Marker("x2"), "");
    EXPECT_EQ(Picture("denglu2", "1n"), "5x.png");
    menu->SetSelLine(0);
    EXPECT_EQ(menu->area, 1);
    EXPECT_EQ(menu->selected, nullptr);
}

TEST_F(SelLineMenuTest, AreaLockFiltersTheAreas) {
    g_nClientAreaLock = 1;
    // Lock 1 drops areas 1 and 2, so area 11 moves up to the first button. The tag holds the area
    // number itself, cast to a pointer.
    menu->RefreshArea(11);
    EXPECT_TRUE(Visible("q1"));
    EXPECT_FALSE(Visible("q2"));
    EXPECT_EQ(Comp("xuanxian", "q1")->GetTag(), reinterpret_cast<void*>(intptr_t(11)));
    g_nClientAreaLock = 0;
    menu->RefreshArea(1);
    EXPECT_TRUE(Visible("q1") && Visible("q2"));
    EXPECT_FALSE(Visible("q3"));

    // Lock 1 with a remembered line of area 3: the chooser opens on line 1101. Its first
    // area button shows plate 0, the panel plate 10 for the same area 11.
    g_nClientAreaLock = 1;
    // Index 305 points at area 3, which the list does not hold, so the menu falls back to the
    // first line of the first area the lock lets through.
    g_nServerID = 305;
    OpenPanel();
    Tap("denglu2", "xuan");
    EXPECT_TRUE(IsOpen("xuanxian"));
    EXPECT_FALSE(IsOpen("denglu2"));
    ASSERT_NE(menu->selected, nullptr);
    EXPECT_EQ(menu->selected->index, 1101);
    EXPECT_EQ(Picture("xuanxian", "qu1"), "X_QU0.png");
    EXPECT_EQ(Picture("denglu2", "qu"), "X_QU10.png");
    EXPECT_EQ(Marker("x1"), "MB_XUANZHONG.png");
}

TEST_F(SelLineMenuTest, MoreAreasAndLinesThanButtonsShowTheFirstOnes) {
    // Adds areas 31 to 55 (indexes 3101 to 5501) to the shipped three, 28 in all; the next loop
    // brings area 1 to twelve lines.
    for (int a = 1; a <= 25; ++a) theServerLineCfg.RfSvrLine(3000 + a * 100 + 1, "127.0.0.1", 1);
    for (int l = 4; l <= 12; ++l) theServerLineCfg.RfSvrLine(100 + l, "127.0.0.1", 1);
    menu->RefreshLineByArea(1);
    EXPECT_TRUE(Visible("q20"));
    for (int i = 1; i <= 9; ++i) EXPECT_TRUE(Visible(("x" + std::to_string(i)).c_str())) << i;
    // A line button's tag points at the line object, where an area button's tag is a plain number.
    // Lines keep list order, so the ninth is 109.
    auto* ninth = static_cast<ServerLineObj*>(Comp("xuanxian", "x9")->GetTag());
    ASSERT_NE(ninth, nullptr);
    EXPECT_EQ(ninth->index, 109);
    // A line added by a greeting has no plate picture.
    EXPECT_EQ(Picture("xuanxian", "n4"), "");
}

TEST_F(SelLineMenuTest, NoticeOpensOnlyWithText) {
    menu->ShowNotice();
    EXPECT_FALSE(IsOpen("gengxin"));
    menu->notice = "line one|line two";
    menu->ShowNotice();
    EXPECT_TRUE(IsOpen("gengxin"));
    menu->Close();
    EXPECT_FALSE(IsOpen("gengxin") || IsOpen("denglu2") || IsOpen("xuanxian"));
}

TEST_F(SelLineMenuTest, ChoosingByTouchAndEnteringConnectsToTheChosenLine) {
    LinesToFakeServer();
    theServerLineCfg.RfSvrLine(101, "127.0.0.1", 1);  // a line that must not be dialled
    OpenPanel();
    menu->notice = "notice";
    menu->ShowNotice();

    // Nothing chosen yet: an OK box and no connection.
    Tap("denglu2", "jr");
    EXPECT_EQ(Message(), GbkText("请先选择想要进入的服务器"));
    EXPECT_FALSE(MessageWaits());
    EXPECT_EQ(scene->requestTick, 0u);
    DismissMessage();

    Tap("denglu2", "xuan");
    EXPECT_TRUE(IsOpen("xuanxian"));
    EXPECT_FALSE(IsOpen("gengxin"));
    Tap("xuanxian", "q2");  // area 2: its line 1 is selected
    EXPECT_EQ(menu->area, 2);
    EXPECT_EQ(menu->selected->index, 201);
    EXPECT_EQ(Picture("xuanxian", "n1"), "4x.png");
    Tap("xuanxian", "x2");
    EXPECT_EQ(menu->selected->index, 202);
    EXPECT_EQ(Marker("x2"), "MB_XUANZHONG.png");
    Tap("xuanxian", "qx");  // back, the selection kept
    EXPECT_TRUE(IsOpen("denglu2"));
    EXPECT_FALSE(IsOpen("xuanxian"));
    EXPECT_EQ(menu->selected->index, 202);
    EXPECT_EQ(Picture("denglu2", "1n"), "5x.png");

    Tap("denglu2", "jr");
    EXPECT_EQ(Message(), GbkText("正在连接服务器中，请稍候..."));
    EXPECT_TRUE(MessageWaits());
    EXPECT_NE(scene->requestTick, 0u);
    EXPECT_TRUE(server.WaitForConnections(1));
    // The server's accept is not enough: the client must be pumped until the packet center records
    // the link as 1.
    EXPECT_TRUE(PumpUntil([] { return g_packetCenter.byLink == 1; }));
}

TEST_F(SelLineMenuTest, BackFromThePanelOpensTheLoginForm) {
    OpenPanel();
    menu->notice = "notice";
    menu->ShowNotice();
    Tap("denglu2", "xuan");
    Tap("xuanxian", "q3");
    Tap("xuanxian", "ok");
    EXPECT_TRUE(IsOpen("denglu2"));
    // Tapping the third area alone selected its first line, and "ok" keeps that choice.
    EXPECT_EQ(menu->selected->index, 1101);
    Tap("denglu2", "fh");
    EXPECT_FALSE(IsOpen("denglu2") || IsOpen("gengxin"));
    EXPECT_TRUE(IsOpen("denglu"));
}

} // namespace
