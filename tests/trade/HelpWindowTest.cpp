/*
 * Drives the two help forms against a small table written to a temporary directory: one form lists
 * the topics, the other the question and answer rows of the chosen topic. A choice travels over
 * two updates, the first redrawing the topic rows and the second the answer rows, so Update runs
 * twice before the answers are read.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "hud/HudFixture.h"
#include "data/FaqHelpCfg.h"
#include "engine/base/FileUtils.h"
#include "support/ScopedResourceRoot.h"
#include "support/TempDir.h"
#include "ui/CCtrlFrame.h"
#include "windows/trade/FaqHelpMenu.h"
#include "windows/trade/FaqHelpMenuEx.h"

namespace {

class HelpWindowTest : public HudFixture {
protected:
    // Loads a help table of the test's own; it stands in for the client's while it lives.
    void Table(const char* text) {
        // The stream is a temporary, closed at the end of this statement, so the whole text is on
        // disk before LoadTable reads it.
        std::ofstream(dir.file("faq.txt"), std::ios::binary) << text;
        faq.reset(new FaqHelpCfg);
        LoadTable(*faq, dir.path(), "faq.txt");
    }
    CCtrlFrame* Topics() { return Form("bangzhu")->pFrame; }
    CCtrlFrame* Answers() { return Form("bangzhu2")->pFrame; }
    std::string Part(CCtrlFrame* f, int row, const char* name) {
        DComponent* c = f->GetFPComp(row, name);
        return c && c->szCaption ? c->szCaption : "<none>";
    }

    TempDir dir;
    std::unique_ptr<FaqHelpCfg> faq;
};

TEST_F(HelpWindowTest, TopicsThenTheirAnswersOneFrameApart) {
    Table("[1]\nname=Bag\ncnt=2\nfaqname1=Q1\nfaqdesc1=A1\nfaqname2=Q2\nfaqdesc2=A2\n"
          "[2]\nname=Pets\ncnt=0\n");
    menu->pFaqHelpMenu->Open();
    menu->Update();
    ASSERT_EQ(Topics()->GetFPCnt(), 2);
    EXPECT_EQ(Part(Topics(), 0, "s1"), "Bag");
    EXPECT_TRUE(Topics()->GetFPComp(0, "xuan")->bVisible);
    EXPECT_FALSE(Topics()->GetFPComp(1, "xuan")->bVisible);
    ASSERT_TRUE(Form("bangzhu2")->bOpened);
    EXPECT_EQ(Form("bangzhu2")->byZOrder, 3);
    menu->Update();
    ASSERT_EQ(Answers()->GetFPCnt(), 2);
    // Rows count from 0 and the shown number from 1, so row 1 carries "2".
    EXPECT_EQ(Part(Answers(), 1, "num"), "2");
    EXPECT_EQ(Part(Answers(), 1, "name"), "Q2");
    EXPECT_EQ(Part(Answers(), 1, "des"), "A2");

    // The second topic has no pairs: no answer rows once its pages refresh.
    Topics()->pfnEvent(1, const_cast<char*>("s2"));
    menu->Update();
    EXPECT_TRUE(Topics()->GetFPComp(1, "xuan")->bVisible);
    EXPECT_FALSE(Topics()->GetFPComp(0, "xuan")->bVisible);
    menu->Update();
    EXPECT_EQ(Answers()->GetFPCnt(), 0);

    // Closing returns to the first topic.
    menu->pFaqHelpMenu->Close();
    // No update runs in between: closing the topic window closes the answer form at once.
    EXPECT_FALSE(Form("bangzhu2")->bOpened);
    menu->pFaqHelpMenu->Open();
    menu->Update();
    menu->Update();
    EXPECT_TRUE(Topics()->GetFPComp(0, "xuan")->bVisible);
    EXPECT_EQ(Answers()->GetFPCnt(), 2);
}

TEST_F(HelpWindowTest, AnEmptyTableGivesAnEmptyListAndEmptyPages) {
    Table("");
    menu->pFaqHelpMenu->Open();
    menu->Update();
    menu->Update();
    EXPECT_EQ(Topics()->GetFPCnt(), 0);
    EXPECT_TRUE(Form("bangzhu2")->bOpened);
    EXPECT_EQ(Answers()->GetFPCnt(), 0);
}

}  // namespace
