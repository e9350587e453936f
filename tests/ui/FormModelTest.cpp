/*
 * Checks the interface model without real views: loading forms and components from a file, the
 * open and close requests, the pass made by Update, and the component setters. Tests on
 * FormModelTest share the global pMainInterface, loaded after the screen globals are set because
 * form positions are computed from them. No layer serves the open queue here, so requests stay in
 * it and can be counted. Component tests make their own objects; where calls to a view matter, a
 * RecordingView stands in for it and writes the hook calls down as text, to be compared in order.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/DisplayGlobals.h"
#include "engine/base/FileUtils.h"
#include "support/TestClock.h"
#include "ui/CCtrlFrame.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/DInterface.h"
#include "ui/SpecialTextCenter.h"
#include "windows/hud/MainMenu.h"
#include "windows/hud/MyMessageBox.h"

namespace {

// Loads the fixture interface on a 480 x 320 design screen at scale 1.
class FormModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils::getInstance()->setResourceRoot(DUSKMERE_FIXTURES "/res");
        g_nDFScreenWidth = 480;
        g_nDFScreenHeight = 320;
        g_nDFScreenPix = 1;
        pMainInterface = new DInterface("ui/Interface.IFP");
    }
    // Deletes whichever interface the pointer names at the end, so a test that replaces it must
    // leave a live one there.
    void TearDown() override { delete pMainInterface; }
};

// Records every hook call a view would receive.
struct RecordingView {
    std::vector<std::string> calls;

    static void Log(void* v, const std::string& s) { static_cast<RecordingView*>(v)->calls.push_back(s); }
    static std::string N(int n) { return std::to_string(n); }

    // The component keeps a raw pointer to this recorder, which must therefore be alive during any
    // call that can run a hook. The lambdas capture nothing and reach the recorder through their
    // void* argument.
    void install(DComponent* c) {
        c->pView = this;
        c->pfnSetCaption = [](const char* t, int a, void* v) { Log(v, "caption " + std::string(t) + " " + N(a)); };
        c->pfnSetSpr = [](const char* n, void* v) { Log(v, "spr " + std::string(n)); };
        c->pfnAddSprByTag = [](const char* n, int x, int y, int tag, void* v, int s, int r, int z) {
            Log(v, "tag " + std::string(n) + " " + N(x) + "," + N(y) + " #" + N(tag) + " s" + N(s) + " r" +
                       N(r) + " z" + N(z));
        };
        c->pfnSetColor = [](int r, int g, int b, void* v) { Log(v, "color " + N(r) + "," + N(g) + "," + N(b)); };
        c->pfnSetEnable = [](int shader, void* v) { Log(v, "shader " + N(shader)); };
        // The text may be null, and adding a null pointer to a std::string is undefined, so it is
        // written as (null).
        c->pfnSetProgress = [](int value, int max, const char* t, void* v) {
            Log(v, "progress " + N(value) + "/" + N(max) + " " + (t ? t : "(null)"));
        };
        c->pfnSetCartoon = [](const char* s, const char* a, int ms, void* v, int scale, bool flip) {
            Log(v, "cartoon " + std::string(s) + " " + a + " " + N(ms) + " " + N(scale) + (flip ? " flip" : ""));
        };
    }
};

}  // namespace

TEST_F(FormModelTest, ReadsFormsAndComponentsInFileOrder) {
    ASSERT_EQ(pMainInterface->pListForm->nCount, 6);  // bag, center, lock, a second "bag", huge, demo
    DForm* bag = pMainInterface->GetDForm("bag");
    ASSERT_NE(bag, nullptr);
    EXPECT_EQ(bag, pMainInterface->pListForm->pItems[0]);  // the first form of a name wins
    EXPECT_STREQ(bag->szSprName, "BK_BAG.png");
    EXPECT_EQ(bag->nPosX, 100);
    EXPECT_EQ(bag->nPosY, 20);
    EXPECT_EQ(bag->nWidth, 400);
    EXPECT_EQ(bag->nHeight, 300);
    EXPECT_FALSE(bag->bLock);
    EXPECT_FALSE(bag->bClicked);
    EXPECT_EQ(bag->byZOrder, 1);
    EXPECT_EQ(bag->byOpenEffect, 1);
    EXPECT_FALSE(bag->bOpened);

    // The orphan component before the first form and the unknown section are skipped.
    const char* names[] = {"name", "ok", "icon", "hp", "model", "num", "fire", "desc", "map", "close", "ok"};
    ASSERT_EQ(bag->pListComp->nCount, 11);
    for (int i = 0; i < 11; i++) {
        DComponent* c = static_cast<DComponent*>(bag->pListComp->pItems[i]);
        EXPECT_STREQ(c->szName, names[i]);
        // The first nine components have the types 0 to 8 in order and the last two are buttons,
        // so the index is the expected type up to 8 and 1 after that.
        EXPECT_EQ(c->byType, i < 9 ? i : 1) << names[i];
        EXPECT_EQ(c->pForm, bag);
        EXPECT_TRUE(c->bCaptionWrap);
        // The edit field at place 0 gets an input style from the loader, and the link gets a text
        // centre; for the others these stay 0 and null.
        EXPECT_EQ(c->byStyle, i == 0 ? INPUT_TYPE_ALL : 0);
        EXPECT_EQ(c->pSText != nullptr, i == COMPONENT_LINK);
        ASSERT_NE(c->szCaption, nullptr);
    }
    // The name occurs at places 1 and 10, and the lookup gives the first.
    EXPECT_EQ(bag->GetComponent("ok"), bag->pListComp->pItems[1]);

    DComponent* name = bag->GetComponent("name");
    EXPECT_STREQ(name->szCaption, "\xB1\xB3\xB0\xFC");  // GBK text kept as bytes
    EXPECT_EQ(name->szSprName, nullptr);
    DComponent* ok = bag->GetComponent("ok");
    EXPECT_STREQ(ok->szSprName, "BT_KG.png");
    EXPECT_EQ(ok->nX, 30);
    EXPECT_EQ(ok->nY, 250);
    EXPECT_EQ(ok->nW, 80);
    EXPECT_EQ(ok->nH, 40);
    EXPECT_EQ(ok->nOrder, 5);
    EXPECT_EQ(ok->nCaptionMaxLength, 7);
    EXPECT_EQ(ok->pfnEvent, &DefaulEvent);
    DComponent* icon = bag->GetComponent("icon");
    EXPECT_EQ(icon->nColorR, 200);
    EXPECT_EQ(icon->nColorG, 100);
    EXPECT_EQ(icon->nColorB, 255);  // missing number keeps its default
    EXPECT_EQ(icon->pfnEvent, nullptr);
    EXPECT_STREQ(bag->GetComponent("model")->szCaption, "");
    EXPECT_EQ(bag->GetComponent("model")->nW, 0);
    DComponent* close = bag->GetComponent("close");
    EXPECT_EQ(close->nCaptionMaxLength, 9);
    EXPECT_EQ(close->pfnEvent, &VirCloseEvent);  // "close" wins over CaptionMaxLength
}

TEST_F(FormModelTest, PositionPerLockAndClickedForms) {
    DForm* center = pMainInterface->GetDForm("center");
    ASSERT_NE(center, nullptr);
    EXPECT_EQ(center->nPerX, 50);
    EXPECT_EQ(center->nBaseX, -100);
    EXPECT_EQ(center->nPosX, 140);  // 480 * 1 * 50 / 100 - 100
    EXPECT_EQ(center->nPosY, 10);
    EXPECT_TRUE(center->bClicked);
    EXPECT_FALSE(center->bLock);
    DComponent* ok = center->GetComponent("ok");  // COMPONENT_center_a_b_ok
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->nX, 0);  // unparsable number reads 0
    EXPECT_EQ(ok->nY, 5);
    EXPECT_EQ(ok->nW, 40);
    EXPECT_EQ(ok->nH, 0);
    EXPECT_EQ(ok->pfnEvent, nullptr);

    DForm* lock = pMainInterface->GetDForm("lock");
    ASSERT_NE(lock, nullptr);
    EXPECT_TRUE(lock->bLock);
    EXPECT_FALSE(lock->bClicked);

    // PositionPer counts interface pixels of the design screen.
    delete pMainInterface;
    // Positions are stored as plain numbers during the load, so new screen globals count only for
    // an interface loaded after they are set.
    g_nDFScreenWidth = 960;
    g_nDFScreenPix = 2;
    pMainInterface = new DInterface("ui/Interface.IFP");
    // The percentage of 50 is written as a half here: 960 * 2 / 2 - 100 = 860.
    EXPECT_EQ(pMainInterface->GetDForm("center")->nPosX, 960 * 2 / 2 - 100);
}

TEST_F(FormModelTest, LookupsOfMissingNamesGiveNull) {
    EXPECT_EQ(pMainInterface->GetDForm("nosuch"), nullptr);
    // Names are compared with case, so bag does not answer to Bag.
    EXPECT_EQ(pMainInterface->GetDForm("Bag"), nullptr);
    EXPECT_EQ(pMainInterface->GetComponent("nosuch", "ok"), nullptr);
    EXPECT_EQ(pMainInterface->GetComponent("bag", "nosuch"), nullptr);
    EXPECT_EQ(pMainInterface->GetComponent("bag", "close"), pMainInterface->GetDForm("bag")->GetComponent("close"));
    EXPECT_EQ(DInterface::GetDefault(), pMainInterface);

    // A missing file still gives a usable interface, with an empty form list and lookups that
    // return null.
    DInterface empty("ui/NoSuchFile.IFP");
    EXPECT_EQ(empty.pListForm->nCount, 0);
    EXPECT_EQ(empty.GetDForm("bag"), nullptr);
}

TEST_F(FormModelTest, OpenQueuesOnceAndCloseEventClosesTheForm) {
    DForm* bag = pMainInterface->GetDForm("bag");
    bag->Open(3);
    bag->Open(5);  // already open: nothing
    EXPECT_TRUE(bag->bOpened);
    // The second Open did not store its effect, so 3 stays.
    EXPECT_EQ(bag->byOpenEffect, 3);
    ASSERT_EQ(pMainInterface->pListOpenQueue->nCount, 1);
    EXPECT_EQ(pMainInterface->pListOpenQueue->pItems[0], bag);

    // The handler finds the form through the component in the event. It acts on the click alone,
    // so the press must leave the form open.
    InterfaceEvent ev{0, 0, INTERFACE_EVENT_DOWN, bag->GetComponent("close")};
    VirCloseEvent(&ev, nullptr);
    EXPECT_TRUE(bag->bOpened);
    ev.byEvent = INTERFACE_EVENT_CLICK;
    VirCloseEvent(&ev, nullptr);
    EXPECT_FALSE(bag->bOpened);
    bag->Close();  // closed already: nothing
    EXPECT_FALSE(bag->bOpened);
    bag->Open(2);  // opened again while its old layer may still be closing: queued again
    // Close sets bOpened back but leaves the queue alone, so the entry from Open(3) is still there
    // beside the new one.
    EXPECT_EQ(pMainInterface->pListOpenQueue->nCount, 2);
    pMainInterface->RequestOpen(bag);  // asked for directly: no check for duplicates
    pMainInterface->RequestOpen(nullptr);  // a failed lookup from a script queues nothing
    ASSERT_EQ(pMainInterface->pListOpenQueue->nCount, 3);
    EXPECT_EQ(pMainInterface->pListOpenQueue->pItems[2], bag);
}

TEST_F(FormModelTest, CloseAllFormKeepsWarCopyMapForms) {
    DForm* bag = pMainInterface->GetDForm("bag");
    DForm* center = pMainInterface->GetDForm("center");
    DForm* lock = pMainInterface->GetDForm("lock");
    center->byZOrder = FORM_ZORDER_WARCOPYMAP;
    // byZOrder has eight bits, so the constant is narrowed and reads back as 231. CloseAllFormBut
    // receives it as an int below and must still match it.
    lock->byZOrder = static_cast<uint8_t>(FORM_ZORDER_NET_WAIT);
    EXPECT_EQ(lock->byZOrder, 231);
    bag->Open();
    center->Open();
    lock->Open();
    pMainInterface->CloseAllForm();
    EXPECT_FALSE(bag->bOpened);
    EXPECT_TRUE(center->bOpened);
    EXPECT_FALSE(lock->bOpened);

    bag->Open();
    lock->Open();
    const int keep[] = {FORM_ZORDER_WARCOPY, FORM_ZORDER_NET_WAIT};
    // The list replaces the exception built into CloseAllForm: center was spared there, is not
    // covered by this list and closes now. The bag still has its z-order 1 from the file.
    pMainInterface->CloseAllFormBut(keep, 2);
    EXPECT_TRUE(bag->bOpened);
    EXPECT_TRUE(lock->bOpened);
    EXPECT_FALSE(center->bOpened);
}

TEST_F(FormModelTest, UpdateDropsClosedModalAndCoverForms) {
    MainMenu menu;
    // Update reaches the message box through this pointer. The menu is local, so the pointer must
    // be null again before the test returns.
    pMainMenu = &menu;
    DForm* bag = pMainInterface->GetDForm("bag");
    DForm* center = pMainInterface->GetDForm("center");
    bag->Open();
    center->Open();
    pMainInterface->pModalForm = bag;
    pMainInterface->pCoverForm = center;
    menu.pMessageBox->pSaveModalForm = center;
    // A pass while both forms are open must leave all three pointers alone; after the closing the
    // same pass drops them.
    pMainInterface->Update();
    EXPECT_EQ(pMainInterface->pModalForm, bag);
    EXPECT_EQ(pMainInterface->pCoverForm, center);
    EXPECT_EQ(menu.pMessageBox->pSaveModalForm, center);
    bag->Close();
    center->Close();
    pMainInterface->Update();
    EXPECT_EQ(pMainInterface->pModalForm, nullptr);
    EXPECT_EQ(pMainInterface->pCoverForm, nullptr);
    EXPECT_EQ(menu.pMessageBox->pSaveModalForm, nullptr);
    pMainMenu = nullptr;
}

TEST_F(FormModelTest, CachedFramePartsAreFreedAfter3000Ms) {
    TestClock clock;
    CCtrlFPart* old = new CCtrlFPart();
    old->pBase = new DComponent("base");
    old->dwFreeTick = clock.tickMs();
    CCtrlFPart* fresh = new CCtrlFPart();
    g_pListFPartCache->Add(old);
    g_pListFPartCache->Add(fresh);
    clock.advanceMs(1);
    fresh->dwFreeTick = clock.tickMs();
    clock.advanceMs(3000);  // old: 3001 ms, fresh: 3000 ms
    pMainInterface->Update();
    // The limit is strict: an age of 3001 ms goes and one of exactly 3000 ms stays until the clock
    // moves on by one. The pointer old must not be read after this pass.
    ASSERT_EQ(g_pListFPartCache->nCount, 1);
    EXPECT_EQ(g_pListFPartCache->pItems[0], fresh);
    clock.advanceMs(1);
    pMainInterface->Update();
    EXPECT_EQ(g_pListFPartCache->nCount, 0);
}

TEST(DComponentTest, DefaultsOfACodeMadeComponent) {
    DComponent c("x");
    EXPECT_STREQ(c.GetName(), "x");
    EXPECT_EQ(c.nProgress, 100);
    EXPECT_EQ(c.nProgressMax, 100);
    EXPECT_EQ(c.nCartoonTime, 1000);
    EXPECT_EQ(c.nCartoonScale, 100);
    EXPECT_EQ(c.byAlignX, 1);
    EXPECT_EQ(c.byAlignY, 1);
    EXPECT_TRUE(c.bClickSound);
    EXPECT_TRUE(c.bVisible);
    EXPECT_TRUE(c.bEnable);
    EXPECT_FALSE(c.bLock);
    // Components read from a file have caption wrap on, while one made in code starts without it.
    EXPECT_FALSE(c.bCaptionWrap);
    EXPECT_EQ(c.nFontSize, 19);
    EXPECT_EQ(c.nColorR + c.nColorG + c.nColorB, 3 * 255);
    EXPECT_FLOAT_EQ(c.fScaleX, 1.0f);
    EXPECT_EQ(c.szCaption, nullptr);
    // The caption is null at this point, yet GetEdit gives an empty string, so the result can be
    // used without a null check.
    EXPECT_STREQ(c.GetEdit(), "");
}

TEST(DComponentTest, CaptionHookRunsOnlyForNewText) {
    DComponent c("c");
    c.SetCaption("kept before a view", 2);  // no view yet: stored only
    RecordingView v;
    v.install(&c);
    // The result tells whether new text was taken: 0 for the same text and for null, 1 for a
    // change. The hook runs in the last case.
    EXPECT_EQ(c.SetCaption("kept before a view", 0), 0);
    EXPECT_EQ(c.nCaptionAlign, 2);  // unchanged text: the alignment is not taken either
    EXPECT_EQ(c.SetCaption(nullptr, 1), 0);
    EXPECT_EQ(c.SetCaption("new", 1), 1);
    c.SetCaptionEx("%d/%d", 0, 3, 10);
    c.SetEdit("typed");
    EXPECT_STREQ(c.GetEdit(), "typed");
    // Five setter calls leave three entries, since the repeated text and the null are missing.
    EXPECT_EQ(v.calls, (std::vector<std::string>{"caption new 1", "caption 3/10 0", "caption typed 0"}));
}

TEST(DComponentTest, CaptionExCutsLongOutputAtACharacterBoundary) {
    DComponent c("c");
    std::string cut(1022, 'a');
    cut += "\xB1\xB3";  // a double-byte character across the 1023-byte limit
    c.SetCaptionEx("%s", 0, cut.c_str());
    // 1022 + 2 = 1024 bytes is one too many. A cut at 1023 would keep the first half of the last
    // character, so both of its bytes go.
    EXPECT_EQ(strlen(c.szCaption), 1022u);
    std::string fits(1021, 'a');
    fits += "\xB1\xB3";
    c.SetCaptionEx("%s", 0, fits.c_str());
    // 1021 + 2 = 1023 bytes fits exactly and nothing is cut.
    EXPECT_EQ(strlen(c.szCaption), 1023u);
}

TEST(DComponentTest, NewPictureDropsTaggedPicturesAndScale) {
    DComponent c("c");
    RecordingView v;
    v.install(&c);
    c.SetAddSprByTag("a.png", 1, 2, 7, 150, 0, 10);
    c.SetAddSprByTag("a.png", 1, 2, 7, 150, 0, 99);  // unchanged: no hook
    c.SetAddSprByTag("b.png", 3, 4, 7, 100, 0, 50);  // changed; z keeps its first value
    c.SetAddSprByTag("c.png", 0, 0, 8, 100, 90, 10);
    c.SetAddSprByTag("", 0, 0, 8, 100, 0, 10);  // removes tag 8
    ASSERT_EQ(c.pListTagSpr->nCount, 1);
    EXPECT_EQ(static_cast<DCompTagSpr*>(c.pListTagSpr->pItems[0])->nZ, 10);
    // Five calls ran the hook four times: the unchanged one is missing, while the removal counts,
    // because the view has to take the picture away.
    EXPECT_EQ(v.calls.size(), 4u);
    c.SetScale(2.0f, 3.0f);
    v.calls.clear();
    // A new picture resets the scale and drops the tagged pictures. The view gets the picture
    // first and then an empty name for tag 7, which means removal; the two blanks in the expected
    // text stand around that empty name.
    c.SetViewSpr("pic.png");
    EXPECT_FLOAT_EQ(c.fScaleX, 1.0f);
    EXPECT_FLOAT_EQ(c.fScaleY, 1.0f);
    EXPECT_EQ(c.pListTagSpr->nCount, 0);
    EXPECT_EQ(v.calls, (std::vector<std::string>{"spr pic.png", "tag  0,0 #7 s100 r0 z10"}));
    c.SetAddSprByTag("d.png", 0, 0, 9, 100, 0, 10);
    v.calls.clear();
    c.SetViewSpr("pic.png");  // the same picture keeps everything
    EXPECT_TRUE(v.calls.empty());
    EXPECT_EQ(c.pListTagSpr->nCount, 1);
}

TEST(DComponentTest, EffectSlots) {
    DComponent c("c");
    // The second argument is a slot. The same effect in the same slot leaves the flag alone, and
    // another effect overwrites the same object, so the pointer e stays good.
    DCompEffect* e = c.SetEffect(5, 1);
    EXPECT_TRUE(c.bEffectChanged);
    c.bEffectChanged = false;
    EXPECT_EQ(c.SetEffect(5, 1), e);
    EXPECT_FALSE(c.bEffectChanged);
    EXPECT_EQ(c.pListEffect->nCount, 1);
    EXPECT_EQ(c.SetEffect(6, 1), e);
    EXPECT_EQ(e->nEffectID, 6);
    EXPECT_TRUE(c.bEffectChanged);
    // Slot -1 appends on each call, even for the same effect: 1 + 2 = 3.
    c.SetEffect(5, -1);
    c.SetEffect(5, -1);
    EXPECT_EQ(c.pListEffect->nCount, 3);
    c.ClearEffect();
    EXPECT_EQ(c.pListEffect->nCount, 0);
    c.AddNumEffect(-120, 2, 1);
    ASSERT_EQ(c.pListNumEffect->nCount, 1);
    // Number effects go to a list of their own, and the value keeps its sign.
    EXPECT_EQ(static_cast<DCompNumEffect*>(c.pListNumEffect->pItems[0])->nValue, -120);
}

TEST(DComponentTest, PositionVisibilityAndAlignment) {
    DComponent c("c");
    EXPECT_EQ(c.SetPos(0, 0, 300), 0);
    EXPECT_FALSE(c.bChanged);
    // The component already stood at (0, 0), so the call stored nothing, not even the time of 300.
    EXPECT_EQ(c.nMoveTime, 0);
    EXPECT_EQ(c.SetPos(10, 20, 300), 1);
    EXPECT_TRUE(c.bChanged);
    EXPECT_EQ(c.nMoveTime, 300);
    c.bChanged = false;
    c.SetVisible(true);
    EXPECT_FALSE(c.bChanged);
    c.SetVisible(false);
    EXPECT_TRUE(c.bChanged);

    c.nW = 41;
    c.nH = 30;
    // The alignment value counts halves of the size: 1 is the centre, 2 the far edge. Integer
    // division gives 41 / 2 = 20 both when writing and when reading, so the round trip returns
    // 100.
    c.SetAlignmentX(100);
    c.SetAlignmentY(100);
    EXPECT_EQ(c.nX, 80);  // 100 - 41 * 1 / 2
    EXPECT_EQ(c.nY, 85);
    EXPECT_EQ(c.GetAlignmentX(), 100);
    c.byAlignX = 2;
    // 80 + 41 * 2 / 2 = 121, the right edge. The product comes before the division; 41 / 2 * 2
    // would lose a pixel and give 120.
    EXPECT_EQ(c.GetAlignmentX(), 121);
    // For a link the alignment is ignored both ways, and the point is its left edge.
    c.byType = COMPONENT_LINK;
    c.SetAlignmentX(7);
    EXPECT_EQ(c.nX, 7);
    EXPECT_EQ(c.GetAlignmentX(), 7);
}

TEST(DComponentTest, LockEnableProgressAndCartoonReachTheView) {
    DComponent c("c");
    RecordingView v;
    v.install(&c);
    c.SetSprColor(255, 128, 10);
    // Locking and unlocking send the stored colour again, so the arguments do not tell the view
    // about the lock. Repeating a state sends nothing, neither here nor in SetEnable.
    c.SetLock(true);
    c.SetLock(true);
    c.SetLock(false);
    c.SetEnable(false);
    c.SetEnable(false);
    c.SetEnable(true);
    c.SetProgress(30, 60, nullptr);
    // A maximum of 0 is passed on as it is, so a view that divides by it has to check.
    c.SetProgress(5, 0, "hp");
    c.SetCartoonAction("eff/1.plist", "walk", 600, 100, false);
    c.SetCartoonAction("eff/1.plist", "walk", 900, 50, true);  // same sheet and action: nothing
    EXPECT_EQ(v.calls, (std::vector<std::string>{"color 255,128,10", "color 255,128,10", "color 255,128,10",
                                                 "shader 1", "shader 0", "progress 30/60 (null)",
                                                 "progress 5/0 hp", "cartoon eff/1.plist walk 600 100"}));
    // The second call was dropped as a whole; a new time alone does not change a running cartoon.
    EXPECT_EQ(c.nCartoonTime, 600);
}

TEST(DComponentTest, CopyTakesLookNotBehaviour) {
    DForm form("f");
    DComponent c("cell");
    c.byType = COMPONENT_LINK;
    c.SetViewSpr("cell.png");
    c.SetCaption("txt", 1);
    c.SetPos(5, 6, 0);
    c.nW = 7;
    c.nH = 8;
    c.pForm = &form;
    c.nFontSize = 22;
    c.nOrder = 3;
    c.SetEvent(VirCloseEvent, &form);
    c.SetTag(&form);
    c.SetEffect(1, 1);
    // The caller owns the copy and deletes it.
    DComponent* copy = c.BeCopy();
    EXPECT_STREQ(copy->szName, "cell");
    EXPECT_STREQ(copy->szSprName, "cell.png");
    // Texts and the text centre are duplicated and not shared, so changing or deleting one
    // component leaves the other intact.
    EXPECT_NE(copy->szSprName, c.szSprName);
    EXPECT_STREQ(copy->szCaption, "txt");
    // Position and size in one sum: 5 + 6 + 7 + 8 = 26.
    EXPECT_EQ(copy->nX + copy->nY + copy->nW + copy->nH, 26);
    EXPECT_EQ(copy->pForm, &form);
    EXPECT_EQ(copy->nFontSize, 22);
    EXPECT_NE(copy->pSText, nullptr);
    EXPECT_NE(copy->pSText, c.pSText);
    // Order, handler, tag and effects start out empty, so a copy that should react to clicks needs
    // its own SetEvent.
    EXPECT_EQ(copy->nOrder, 0);
    EXPECT_EQ(copy->pfnEvent, nullptr);
    EXPECT_EQ(copy->pTag, nullptr);
    EXPECT_EQ(copy->pListEffect->nCount, 0);
    delete copy;
}

// Loads the client's own interface file instead of the fixture, into a local DInterface. The
// screen size is set before the load, because the bounds checked below are those of a 960 x 640
// screen.
TEST(ClientInterfaceFileTest, ShippedFormsLoad) {
    engine::FileUtils::getInstance()->setResourceRoot(DUSKMERE_FIXTURES "/../../assets/res");
    g_nDFScreenWidth = 960;
    g_nDFScreenHeight = 640;
    g_nDFScreenPix = 1;
    DInterface ui("ui/Interface.IFP");
    const char* forms[] = {"messagebox", "messagebox2", "quanquan", "dutiao"};
    for (const char* name : forms) {
        DForm* f = ui.GetDForm(name);
        ASSERT_NE(f, nullptr) << name;
        EXPECT_GT(f->pListComp->nCount, 0) << name;
        // Every form lies on the design screen.
        EXPECT_GE(f->nPosX, 0) << name;
        EXPECT_GE(f->nPosY, 0) << name;
        EXPECT_LE(f->nPosX + f->nWidth, 960) << name;
        EXPECT_LE(f->nPosY + f->nHeight, 640) << name;
    }
    // The text keeps the encoding of the file, so it is compared byte by byte.
    EXPECT_STREQ(ui.GetComponent("messagebox", "title")->szCaption, "\xB2\xD9\xD7\xF7\xCC\xE1\xCA\xBE");
    EXPECT_EQ(ui.GetComponent("messagebox", "close")->pfnEvent, &VirCloseEvent);
    EXPECT_EQ(ui.GetComponent("messagebox2", "txt")->byStyle, INPUT_TYPE_ALL);
    EXPECT_EQ(ui.GetComponent("dutiao", "dj")->byType, COMPONENT_PROGRESS);
}

TEST_F(FormModelTest, ASecondInterfaceLeavesTheFirstItsPartCache) {
    // The part cache is one global list. An interface made and destroyed beside the first must
    // leave it in place, or the Update below would walk a freed list.
    xnList* cache = g_pListFPartCache;
    { DInterface other(nullptr); }
    EXPECT_EQ(g_pListFPartCache, cache);
    pMainInterface->Update();
}

TEST_F(FormModelTest, HugeNumbersSaturate) {
    DForm* huge = pMainInterface->GetDForm("huge");
    ASSERT_NE(huge, nullptr);
    // Numbers from the file that do not fit an int are held at its ends instead of wrapping round.
    EXPECT_EQ(huge->nPosX, INT32_MAX);
    EXPECT_EQ(huge->nPosY, INT32_MIN);
    DComponent* big = huge->GetComponent("big");
    ASSERT_NE(big, nullptr);
    // Adding half the width to INT32_MAX, or taking half the height from INT32_MIN, would overflow
    // an int, which is undefined in C++. Both conversions stop at the limit instead.
    EXPECT_EQ(big->GetAlignmentX(), INT32_MAX);
    big->SetAlignmentY(INT32_MIN);
    EXPECT_EQ(big->nY, INT32_MIN);
}
