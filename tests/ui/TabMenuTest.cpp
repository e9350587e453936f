/*
 * Checks how a group of tabs, each with a form of its own, keeps one of them open. The fixture
 * builds three forms with the same buttons, and a test opens a tab through the group or fires a
 * button's event as a click would. It then reads the forms' open state and effect, the group's
 * current index and the button tints. The group hooks itself to the buttons, so it must exist
 * before a click is sent.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/DInterface.h"
#include "ui/TabMenuCtrl.h"

namespace {

// Lets a test decide the tab's answers and counts calls to Open, then hands on to the real Open so
// that the form does open.
class Tab : public TabMenuObj {
public:
    explicit Tab(DForm* f) { pForm = f; }
    bool CheckCanOpen() override { return allow; }
    bool CheckColor(int) override { return ownColours; }
    void Open(int effect) override {
        opened++;
        TabMenuObj::Open(effect);
    }
    bool allow = true;
    bool ownColours = false;
    int opened = 0;
};

void Click(DComponent* c) {
    static InterfaceEvent e;
    e = InterfaceEvent{0, 0, INTERFACE_EVENT_CLICK, c};
    // A failed assertion leaves only this helper; the calling test goes on.
    ASSERT_NE(c->pfnEvent, nullptr);
    c->pfnEvent(&e, c->pEventParam);
}

// Three tab forms, each with "page1".."page3" and "close".
class TabMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        pMainInterface = &ui;
        for (int i = 0; i < 3; i++) {
            char name[8];
            snprintf(name, sizeof name, "t%d", i);
            DForm* f = new DForm(name);
            ui.pListForm->Add(f);
            for (const char* c : {"page1", "page2", "page3", "close"}) {
                DComponent* comp = new DComponent(c);
                comp->pForm = f;
                f->pListComp->Add(comp);
            }
            tabs.emplace_back(new Tab(f));
            // The raw pointers stay valid while the vector grows, because each tab is a heap
            // object of its own.
            ptrs[i] = tabs.back().get();
        }
    }
    void TearDown() override { pMainInterface = nullptr; }
    DComponent* Btn(int tab, const char* name) { return tabs[tab]->pForm->GetComponent(name); }
    static int Grey(DComponent* c) { return c->nColorR; }

    // Declared first and so destroyed last: the tabs go while the interface holding their forms
    // still exists.
    DInterface ui{nullptr};
    std::vector<std::unique_ptr<Tab>> tabs;
    TabMenuObj* ptrs[3];
};

}  // namespace

TEST_F(TabMenuTest, APageButtonSwitchesTabsAndTintsEveryTabsButtons) {
    TabMenuCtrl group(ptrs, 3);
    group.Open(1, 0);
    ASSERT_TRUE(tabs[0]->pForm->bOpened);
    Click(Btn(0, "page2"));
    EXPECT_FALSE(tabs[0]->pForm->bOpened);
    EXPECT_EQ(tabs[0]->pForm->byOpenEffect, 1);  // went without a close effect
    EXPECT_TRUE(tabs[1]->pForm->bOpened);
    EXPECT_EQ(tabs[1]->pForm->byOpenEffect, 1);
    EXPECT_EQ(group.nCur, 1);
    for (int t = 0; t < 3; t++) {
        // Buttons are numbered from 1 and tabs from 0, so page2 belongs to index 1. The current
        // tab's button is full bright on every form and the others are at half, 255 / 2 = 127.
        EXPECT_EQ(Grey(Btn(t, "page1")), 127);
        EXPECT_EQ(Grey(Btn(t, "page2")), 255);
        EXPECT_EQ(Grey(Btn(t, "page3")), 127);
    }
    EXPECT_TRUE(group.IsOpened());
}

TEST_F(TabMenuTest, TheGroupClosesWithTheLastEffectAskedForAndReopensItsTab) {
    TabMenuCtrl group(ptrs, 3);
    group.Open(2, 1);
    EXPECT_EQ(tabs[1]->pForm->byOpenEffect, 2);
    EXPECT_EQ(group.nCloseEffect, 2);
    group.Open(4, 1);  // already open: only the close effect changes
    EXPECT_EQ(tabs[1]->opened, 1);
    EXPECT_EQ(group.nCloseEffect, 4);
    Click(Btn(1, "close"));
    EXPECT_FALSE(tabs[1]->pForm->bOpened);
    EXPECT_EQ(tabs[1]->pForm->byOpenEffect, 4);
    EXPECT_FALSE(group.IsOpened());
    // Index -1 stands for the current tab, which closing the group did not change.
    group.Open(1, -1);
    EXPECT_TRUE(tabs[1]->pForm->bOpened);
}

TEST_F(TabMenuTest, RefusedOrInvalidOpensChangeNothing) {
    tabs[2]->allow = false;
    tabs[0]->ownColours = true;
    TabMenuCtrl group(ptrs, 3);
    Btn(0, "page1")->SetSprColor(1, 2, 3);
    group.Open(1, 1);
    // With three tabs the valid indexes are 0 to 2, so 3 is just past the end, and -2 has no
    // meaning such as -1 has.
    group.Open(1, 3);
    group.Open(1, -2);
    EXPECT_EQ(group.nCur, 1);
    Click(Btn(1, "page3"));  // refused by its window
    EXPECT_TRUE(tabs[1]->pForm->bOpened);
    EXPECT_FALSE(tabs[2]->pForm->bOpened);
    EXPECT_EQ(group.nCur, 1);
    EXPECT_EQ(Grey(Btn(1, "page2")), 255);
    EXPECT_EQ(Grey(Btn(0, "page1")), 1);  // a tab that colours its own buttons keeps them

    // A 1 from this hook refuses the tab, whatever its name suggests. Tab 0 itself would allow
    // opening, so only the hook can have stopped it.
    group.pfnCanOpen = [](int index) { return index == 0 ? 1 : 0; };
    group.Open(1, 0);
    EXPECT_FALSE(tabs[0]->pForm->bOpened);
    EXPECT_EQ(group.nCur, 1);
}

TEST_F(TabMenuTest, NullTabsAreSkipped) {
    TabMenuObj* sparse[3] = {ptrs[0], nullptr, ptrs[2]};
    TabMenuCtrl group(sparse, 3);
    // The entry at 1 is null, so the current index stays at its starting 0.
    group.Open(1, 1);
    EXPECT_EQ(group.nCur, 0);
    group.Open(1, 2);
    EXPECT_TRUE(tabs[2]->pForm->bOpened);
    // Opened past the group, so two forms are open and the group knows of only one.
    tabs[0]->pForm->Open(1);
    group.nCur = 1;  // a current entry without a tab closes whatever is open
    group.Close();
    EXPECT_FALSE(tabs[0]->pForm->bOpened);
    EXPECT_FALSE(tabs[2]->pForm->bOpened);
}
