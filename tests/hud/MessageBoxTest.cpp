/*
 * Opens the question box, system message, input box and talk box through the main menu, clicks
 * their buttons and checks the answers, the look and the modal form. The boxes take the modal mark
 * when they open, and an ordinary answer gives it back to the form that had it before. Where the
 * saved form is the closed box itself, or the cross was used, the mark stays until ui->Update()
 * drops it. The question and system boxes share one form, so each opening has to replace what the
 * last one left there.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DialogFixture.h"
#include "support/GbkText.h"
#include "windows/hud/MyInputBox.h"
#include "windows/hud/MyMessageBox.h"

namespace {

// The callback is a plain function pointer, so the object travels through the user pointer and
// must outlive the open question. Keeping a list shows both how many answers came and in which
// order.
struct Answers {
    std::vector<int> got;
    static void Record(void* user, int answer) { static_cast<Answers*>(user)->got.push_back(answer); }
};

class MessageBoxTest : public DialogTest {};

// Position and picture are compared only for a visible button, so the 0 and nullptr entries of
// hidden ones are never checked.
struct StyleCase {
    int style;
    bool ok;
    int okX;
    const char* okSpr;
    bool close;
    int closeX;
    const char* closeSpr;
    bool cross;
};

TEST_F(MessageBoxTest, EachStylePlacesAndPaintsTheButtons) {
    const StyleCase cases[] = {
        {0, true, 250, "BT_QUEDING.png", false, 0, nullptr, false},
        {1, true, 80, "BT_QUEDING.png", true, 390, "BT_FANHUI.png", false},
        {2, false, 0, nullptr, true, 250, "BT_FANHUI.png", false},
        {3, true, 80, "BT_CHONGZHI.png", true, 390, "BT_FANHUI.png", false},
        {4, true, 80, "BT_TIP_SHANGCHENG.png", true, 390, "BT_FANHUI.png", false},
        {5, true, 80, "BT_TIP_SHANGCHENG.png", true, 390, "BT_TIP_HUODONG.png", true},
        {6, true, 80, "BT_TIP_SHANGCHENG.png", true, 390, "BT_TIP_FUBEN.png", true},
        {7, true, 80, "BT_TIP_SHANGCHENG.png", true, 390, "BT_TIP_JINBI.png", true},
        // 8 and unknown styles: where the interface file puts them.
        {8, true, 80, "BT_QUEDING.png", true, 390, "BT_FANHUI.png", false},
        {9, false, 0, nullptr, false, 0, nullptr, false},
        {42, true, 80, "BT_QUEDING.png", true, 390, "BT_FANHUI.png", false},
    };
    DComponent* ok = Comp("messagebox", "ok");
    DComponent* close = Comp("messagebox", "close");
    DComponent* cross = Comp("messagebox", "close1");
    // One box runs through all the styles, so each row also checks that the row before leaves
    // nothing behind. Style 8 must bring back the pictures that 7 changed, and 42 must show both
    // buttons that 9 hid. A single button stands at 250, a pair at 80 and 390.
    for (const StyleCase& c : cases) {
        SCOPED_TRACE(c.style);
        menu->PopAskMsgBox("q", nullptr, nullptr, uint8_t(c.style));
        EXPECT_TRUE(Form("messagebox")->bOpened);
        EXPECT_EQ(ok->bVisible, c.ok);
        EXPECT_EQ(close->bVisible, c.close);
        EXPECT_EQ(cross->bVisible, c.cross);
        if (c.ok) {
            EXPECT_EQ(ok->nX, c.okX);
            EXPECT_EQ(ok->nY, MyMessageBox::kButtonY);
            EXPECT_STREQ(ok->szSprName, c.okSpr);
        }
        if (c.close) {
            EXPECT_EQ(close->nX, c.closeX);
            EXPECT_STREQ(close->szSprName, c.closeSpr);
        }
    }
}

TEST_F(MessageBoxTest, AnswersReachTheCallbackAndGiveTheModalFormBack) {
    Answers answers;
    DForm* below = Form("messagebox2");
    below->Open();
    // The mark is set by hand to give the box an earlier holder to return it to.
    ui->pModalForm = below;
    menu->PopAskMsgBox("q", Answers::Record, &answers, 1);
    EXPECT_EQ(ui->pModalForm, Form("messagebox"));
    EXPECT_STREQ(Comp("messagebox", "title")->szCaption, GbkText("操作提示").c_str());
    EXPECT_STREQ(Comp("messagebox", "txt")->szCaption, "q");
    Click("messagebox", "ok");
    EXPECT_EQ(answers.got, std::vector<int>{1});
    EXPECT_FALSE(Form("messagebox")->bOpened);
    EXPECT_EQ(ui->pModalForm, below);

    // The same list is used again, so {1, 0} proves that ok answers 1, close answers 0 and each
    // click reports once.
    menu->PopAskMsgBox("q", Answers::Record, &answers, 1);
    Click("messagebox", "close");
    EXPECT_EQ(answers.got, (std::vector<int>{1, 0}));
}

TEST_F(MessageBoxTest, TheCrossClosesWithoutAnswerAndTheInterfaceDropsTheModalMark) {
    Answers answers;
    menu->PopAskMsgBox("q", Answers::Record, &answers, 5);
    Click("messagebox", "close1");
    EXPECT_TRUE(answers.got.empty());
    EXPECT_FALSE(Form("messagebox")->bOpened);
    EXPECT_EQ(ui->pModalForm, Form("messagebox"));  // not handed back by the cross
    // Until this call the mark names a form that is already closed.
    ui->Update();
    EXPECT_EQ(ui->pModalForm, nullptr);
}

TEST_F(MessageBoxTest, AfterARechargeBoxTheNextBoxHasTheFilesPicturesAgain) {
    menu->PopAskMsgBox("q", nullptr, nullptr, 3);
    // Style 3 gave the ok button another picture. The box is answered and closed first, so the
    // next one must restore the picture on opening.
    Click("messagebox", "ok");
    menu->PopAskMsgBox("q", nullptr, nullptr, 1);
    EXPECT_STREQ(Comp("messagebox", "ok")->szSprName, "BT_QUEDING.png");
    EXPECT_STREQ(Comp("messagebox", "close")->szSprName, "BT_FANHUI.png");
}

TEST_F(MessageBoxTest, AQuestionOverAnOpenQuestionLeavesNoModalFormAfterItsAnswer) {
    Answers first, second;
    menu->PopAskMsgBox("one", Answers::Record, &first, 1);
    // The box itself is modal when the second question opens, so it is saved as its own
    // predecessor. The answer then hands the mark back to a form that has just closed, which is
    // why an interface update follows.
    menu->PopAskMsgBox("two", Answers::Record, &second, 1);
    Click("messagebox", "ok");
    EXPECT_TRUE(first.got.empty());  // the replaced question is never answered
    EXPECT_EQ(second.got, std::vector<int>{1});
    ui->Update();
    EXPECT_EQ(ui->pModalForm, nullptr);
}

TEST_F(MessageBoxTest, SystemMessagesHaveNoCallbackAndTheWaitBoxNoButtons) {
    Answers answers;
    menu->PopAskMsgBox("q", Answers::Record, &answers, 1);
    // The system message replaces the pending question together with its callback. That is why the
    // ok click further down must leave the answer list empty. With true there are no buttons, so
    // the box goes away only through another message or CloseMessageBox().
    menu->PopSystemMsg("wait", true);
    EXPECT_STREQ(Comp("messagebox", "title")->szCaption, GbkText("系统提示").c_str());
    EXPECT_FALSE(Comp("messagebox", "ok")->bVisible);
    EXPECT_FALSE(Comp("messagebox", "close")->bVisible);
    EXPECT_EQ(ui->pModalForm, Form("messagebox"));
    menu->PopSystemMsg("done", false);
    EXPECT_STREQ(Comp("messagebox", "txt")->szCaption, "done");
    EXPECT_TRUE(Comp("messagebox", "ok")->bVisible);
    EXPECT_EQ(Comp("messagebox", "ok")->nX, 250);
    Click("messagebox", "ok");
    EXPECT_TRUE(answers.got.empty());
    EXPECT_FALSE(Form("messagebox")->bOpened);

    menu->PopSystemMsg("wait", true);
    menu->CloseMessageBox();
    EXPECT_FALSE(Form("messagebox")->bOpened);
    ui->Update();  // the box's own form came back as the saved one; the interface drops it
    EXPECT_EQ(ui->pModalForm, nullptr);
    EXPECT_EQ(menu->pMessageBox->pfnCallback, nullptr);
}

// The -1 means no answer yet and differs from both real answers, 1 and 0. The text is copied
// during the call, with null taken as empty because a std::string cannot be made from a null
// pointer.
struct InputAnswer {
    int answer = -1;
    std::string text;
    static void Record(void* user, int answer, char* text) {
        static_cast<InputAnswer*>(user)->answer = answer;
        static_cast<InputAnswer*>(user)->text = text ? text : "";
    }
};

TEST_F(MessageBoxTest, InputBoxAnswersWithTheEditText) {
    EXPECT_EQ(menu->pInputBox, nullptr);  // made on first use
    InputAnswer got;
    DForm* below = Form("npcchat");
    ui->pModalForm = below;
    menu->PopInputBox("title", "12", INPUT_TYPE_NUM, InputAnswer::Record, &got);
    ASSERT_NE(menu->pInputBox, nullptr);
    EXPECT_TRUE(Form("messagebox2")->bOpened);
    EXPECT_EQ(ui->pModalForm, Form("messagebox2"));
    EXPECT_EQ(Comp("messagebox2", "txt")->byStyle, INPUT_TYPE_NUM);
    EXPECT_STREQ(Comp("messagebox2", "title")->szCaption, "title");
    // Typed over the initial 12, so the answer must carry the edited text and not the text the box
    // was opened with.
    Comp("messagebox2", "txt")->SetEdit("345");
    Click("messagebox2", "queding");
    EXPECT_EQ(got.answer, 1);
    EXPECT_EQ(got.text, "345");
    EXPECT_FALSE(Form("messagebox2")->bOpened);
    EXPECT_EQ(ui->pModalForm, below);

    // The same object still holds 1 from the first box, so reading 0 proves that close reported
    // its own answer.
    menu->PopInputBox("title", "", INPUT_TYPE_PSWD, InputAnswer::Record, &got);
    Click("messagebox2", "close");
    EXPECT_EQ(got.answer, 0);
}

TEST_F(MessageBoxTest, TalkBoxShowsNameTextAndFigure) {
    menu->PopTalkMsg("npc", "hello", 1012);
    EXPECT_TRUE(Form("npcchat")->bOpened);
    EXPECT_EQ(Form("npcchat")->byOpenEffect, 2);
    EXPECT_STREQ(Comp("npcchat", "name")->szCaption, "npc");
    EXPECT_STREQ(Comp("npcchat", "txt")->szCaption, "hello");
    EXPECT_STREQ(Comp("npcchat", "tx")->szCartoonPlist, "skin/1012/1.plist");
    EXPECT_STREQ(Comp("npcchat", "tx")->szCartoonAction, "skin/1012/stand/5");
    EXPECT_TRUE(Comp("npcchat", "tx")->bVisible);
    EXPECT_EQ(ui->pModalForm, Form("npcchat"));
    // A figure number of 0 hides the picture, whereas 1012 above became part of both skin paths.
    menu->PopTalkMsg("npc", "bye", 0);
    EXPECT_FALSE(Comp("npcchat", "tx")->bVisible);
}

}  // namespace
