/*
 * Drives the equipment enhancement tabs (star refining, boring, inlaying, absorbing, transfer) and
 * the gem composing and quick refining dialogs, checking the captions they show and the requests
 * they send. The selection is shared: it is set through the star tab's SetEquipItem, kept in the
 * static EquipStarMenu::sLvUpEquipObj, and the other tabs work on it. A test gives items, selects
 * a piece, opens and redraws a tab, then clicks and reads the group 53 requests. Server answers
 * are fed in as packets, since item counts, removals and transfer results reach the windows that
 * way.
 */
#include "trade/TradeFixture.h"

#include "support/GbkText.h"
#include "ui/CCtrlProgress.h"
#include "ui/TabMenuCtrl.h"
#include "windows/hud/DComDisplay.h"
#include "windows/hud/EquipInfoMenu.h"
#include "windows/hud/GetNumMenu.h"
#include "windows/hud/ItemInfoMenu.h"
#include "windows/hud/MainMenu.h"
#include "windows/trade/EquipBoreMenu.h"
#include "windows/trade/EquipEatMenu.h"
#include "windows/trade/EquipInlayMenu.h"
#include "windows/trade/EquipStarMenu.h"
#include "windows/trade/EquipTransferMenu.h"
#include "windows/trade/FastEatMenu.h"
#include "windows/trade/StoneComposeMenu.h"

namespace {

// Helpers for putting one piece under enhancement. Captions are only meaningful after Show, so a
// test that changes the selection or the extension calls Show again before it reads them.
class EnhanceTest : public TradeFixture {
protected:
    static constexpr int kPlain = 10004, kAxe = 10005;
    void TearDown() override {
        // The selection is static and would outlive the test, so it is cleared before the base
        // fixture tears down; otherwise the next test could start with a pointer to an item of
        // this one.
        EquipStarMenu::sLvUpEquipObj = nullptr;
        TradeFixture::TearDown();
    }
    // A piece of equipment in the bag, selected for enhancement, with its extension.
    ItemObj* Select(int index, int base, const std::vector<int32_t>& ex = {}) {
        ItemObj* piece = Give(index, base, 30);
        // The extension goes in before the piece is selected, so the selection already carries its
        // stars, sockets or refining level. An empty vector skips this step and leaves the piece
        // without an extension, which the tabs show as level 0.
        if (!ex.empty()) Extend(index, ex);
        pMainMenu->pEquipStarMenu->SetEquipItem(piece);
        return piece;
    }
    // Builds an extension of twelve values, all zero but one. The slot must lie in 0 to 11, as the
    // vector is indexed without a check. Ex(ItemObj::EX_STAR, 1) is a piece at star 1 with no
    // bored sockets and no gems.
    static std::vector<int32_t> Ex(int slot, int32_t value) {
        std::vector<int32_t> v(12, 0);
        v[size_t(slot)] = value;
        return v;
    }
    // Opens a tab and runs one redraw.
    template <class Tab>
    void Show(Tab* tab) {
        tab->Open(1);
        tab->Update();
    }
    // Keeps just the command of the requests sent in a group, in sending order, for tests where
    // the payload does not matter.
    std::vector<int> Cmds(uint8_t group) {
        std::vector<int> out;
        for (const auto& r : Sent(group)) out.push_back(r.cmd);
        return out;
    }
};

// Covers the star tab at a middle star, the last star, star 0 and without a selection. Each step
// selects a new item index, so no extension of an earlier step can show through.
TEST_F(EnhanceTest, StarRowsScaleTheBaseByTheCurrentAndNextBonus) {
    // Sword: life 40, attack 150, hit 9: row 1 the first attribute, row 2 the last.
    EquipStarMenu* tab = pMainMenu->pEquipStarMenu;
    Select(1, kSword, Ex(ItemObj::EX_STAR, 1));
    // Five stones are more than the two asked for at star 1, so the stock does not hold the refine
    // button back.
    Give(2, kStarStone, 5);
    Show(tab);
    EXPECT_EQ(Caption("lianxing", "sxname1"), GbkText("生命"));
    EXPECT_EQ(Caption("lianxing", "sxname2"), GbkText("命中"));
    EXPECT_EQ(Caption("lianxing", "sx1"), "42");  // 40 x 10500 / 10000
    // The exact value is 44.8; the fraction is dropped, not rounded.
    EXPECT_EQ(Caption("lianxing", "sx3"), "44");  // 40 x 11200 / 10000
    EXPECT_EQ(Caption("lianxing", "money"), "3000");
    EXPECT_EQ(Caption("lianxing", "cgl"), "70%");
    EXPECT_EQ(Caption("lianxing", "clname"), "StarStone");
    EXPECT_EQ(Caption("lianxing", "num"), GbkText("2个"));
    EXPECT_TRUE(ui->GetComponent("lianxing", "zhengli")->bEnable);

    // An attack of 150 at star 1 (bonus 500) towards star 2 (1200) reads 157 and 168.
    Select(3, kAxe, Ex(ItemObj::EX_STAR, 1));
    Show(tab);
    // 150 x 10500 / 10000 is 157.5 and reads 157, while 150 x 11200 / 10000 is exactly 168.
    EXPECT_EQ(Caption("lianxing", "sx1"), "157");
    EXPECT_EQ(Caption("lianxing", "sx3"), "168");
    EXPECT_EQ(Caption("lianxing", "sxname2"), "");  // one attribute: row 2 stays empty
    EXPECT_EQ(Caption("lianxing", "sx2"), "");

    // At the last star: no cost, no rate, the refine button off, "full" after.
    Select(4, kSword, Ex(ItemObj::EX_STAR, 2));
    Show(tab);
    EXPECT_FALSE(ui->GetComponent("lianxing", "zhengli")->bEnable);
    EXPECT_EQ(Caption("lianxing", "money"), "");
    EXPECT_EQ(Caption("lianxing", "cgl"), "");
    EXPECT_EQ(Caption("lianxing", "sx3"), GbkText("炼星已满"));
    EXPECT_EQ(Caption("lianxing", "sx4"), GbkText("炼星已满"));

    // Star level 0 shows the base values themselves; no selection empties the rows.
    Select(5, kSword);
    Show(tab);
    EXPECT_EQ(Caption("lianxing", "sx1"), "40");
    pMainMenu->pEquipStarMenu->SetEquipItem(nullptr);
    Show(tab);
    EXPECT_EQ(Caption("lianxing", "sx1"), "");
    EXPECT_EQ(Caption("lianxing", "money"), "");
    // The stone's name stays even without a selection; only the values that depend on the piece go
    // empty.
    EXPECT_EQ(Caption("lianxing", "clname"), "StarStone");
}

// The gold limit is inclusive here: at star 0 the cost is 1000, so 999 sends nothing and 1000
// sends. Boring the first socket differs, as it refuses gold equal to its price.
TEST_F(EnhanceTest, StarRefiningSendsWithGoldEqualToTheCost) {
    Select(1, kSword);
    Give(2, kStarStone, 2);
    Show(pMainMenu->pEquipStarMenu);
    player->money = 999;
    Click("lianxing", "zhengli");
    EXPECT_TRUE(Sent(53).empty());
    player->money = 1000;
    Click("lianxing", "zhengli");
    auto sent = Sent(53);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].cmd, ItemCenter::CMD_STAR);
    // The payload is the item index of the selected piece, not its base id.
    EXPECT_EQ(sent[0].payload, Payload(Bytes().u32(1)));
}

// Price and tool count follow from the lowest clear bit of the socket mask, not from the number of
// bored sockets. Mask 0x5 has two bits set, yet the next socket is 1, so it asks for 2 tools and
// 50000 gold; 0x3 also has two set but leads to socket 2, with 3 tools and 100000.
TEST_F(EnhanceTest, BoringShowsTheNextSocketsToolsAndGold) {
    EquipBoreMenu* tab = pMainMenu->pEquipBoreMenu;
    struct Case {
        int mask;
        const char* tools;
        const char* gold;
        bool enabled;
    } cases[] = {
        {0x0, "1个", "10000", true},
        {0x5, "2个", "50000", true},  // bits 0 and 2: socket 1 is next
        {0x3, "3个", "100000", true},
        {0x7, "4个", "200000", true},
        {0xF, "0个", "0", false},
    };
    // Nine tools cover the dearest case, which needs four, so a button that is off can only come
    // from the mask.
    Give(90, kBoreTool, 9);
    int index = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        Select(index++, kSword, Ex(ItemObj::EX_BORED, c.mask));
        Show(tab);
        EXPECT_EQ(Caption("dakong", "num"), GbkText(c.tools));
        EXPECT_EQ(Caption("dakong", "money"), c.gold);
        EXPECT_EQ(ui->GetComponent("dakong", "icon5")->bEnable, c.enabled);
    }
    // A bored socket without a gem says so; a closed one shows the lock and asks to bore.
    EXPECT_EQ(Caption("dakong", "bs1"), GbkText("未镶嵌"));
    Select(20, kSword, Ex(ItemObj::EX_BORED, 0x1));
    Show(tab);
    EXPECT_STREQ(ui->GetComponent("dakong", "icon2")->szSprName, "MB_SUO.png");
    EXPECT_EQ(Caption("dakong", "bs2"), GbkText("未开孔"));
    Click("dakong", "icon2");
    EXPECT_EQ(LastTip(), GbkText("请点击打孔按钮给装备打孔"));
    Click("dakong", "icon1");
    EXPECT_EQ(LastTip(), GbkText("选择需要镶嵌的宝石，点击镶嵌进行操作。"));
}

// The comparison is strict: with exactly 10000 gold the click gives a tip and sends nothing, and
// one coin more lets the request out.
TEST_F(EnhanceTest, BoringTheFirstSocketNeedsMoreThanItsGold) {
    Select(1, kSword);
    Give(2, kBoreTool, 1);
    Show(pMainMenu->pEquipBoreMenu);
    player->money = 10000;
    Click("dakong", "dk");
    EXPECT_EQ(LastTip(), GbkText("该物品所需金币不足"));
    EXPECT_TRUE(Sent(53).empty());
    player->money = 10001;
    Click("dakong", "dk");
    EXPECT_EQ(Cmds(53), std::vector<int>{ItemCenter::CMD_BORE});
}

// Checks both sides of each tab's level limit: tabs 1 and 2 open from 25, tab 3 from 29 and tab 4
// from 30. Tab 0 is open at level 1.
TEST_F(EnhanceTest, TabsBelowTheirLevelStayShut) {
    TabMenuCtrl* group = pMainMenu->pEquipTab;
    ASSERT_NE(group, nullptr);
    struct Case {
        int tab, level;
        bool opens;
    } cases[] = {{0, 1, true}, {1, 24, false}, {1, 25, true}, {2, 24, false}, {2, 25, true},
                 {3, 28, false}, {3, 29, true}, {4, 29, false}, {4, 30, true}};
    const char* forms[5] = {"lianxing", "dakong", "xiangqian", "jinglian", "zhuanyi"};
    for (const Case& c : cases) {
        SCOPED_TRACE(forms[c.tab]);
        // All five forms are closed before each case; a form left open by the case before would
        // otherwise pass for one that opened now.
        for (const char* f : forms) Form(f)->Close();
        player->level = uint8_t(c.level);
        group->Open(1, c.tab);
        EXPECT_EQ(Form(forms[c.tab])->bOpened, c.opens);
    }
}

// Gems are packed without gaps, twenty to a page, from the highest bag position down. The 25 gems
// therefore fill page 0 and the first five places of page 1.
TEST_F(EnhanceTest, GemsFillThePagesPackedInBagOrder) {
    EquipInlayMenu* tab = pMainMenu->pEquipInlayMenu;
    for (int i = 0; i < 25; ++i) Give(100 + i, kGem, 1, ItemObj::PLACE_BAG, i);
    // The potion sits at position 40, above every gem, so it would take the very first place if
    // the filter let it through.
    Give(200, kPotion, 1, ItemObj::PLACE_BAG, 40);
    Select(1, kSword, Ex(ItemObj::EX_BORED, 0x1));
    Show(tab);
    auto slot = [&](int page, int k) {
        DComponent* c = tab->pFrame->GetFPComp(page, ("bag" + std::to_string(k)).c_str());
        return ItemOfDCom(c);
    };
    EXPECT_NE(slot(0, 20), nullptr);
    EXPECT_NE(slot(1, 5), nullptr);
    EXPECT_EQ(slot(1, 6), nullptr);
    // Highest bag position first.
    EXPECT_EQ(slot(0, 1)->GetVal(ItemObj::VAL_INDEX), 124);
    // Touching a gem opens its tooltip for inlaying.
    ClickPart(tab->pFrame, 0, "bag1");
    EXPECT_TRUE(pMainMenu->pItemInfoMenu->pForm->bOpened);
    EXPECT_EQ(pMainMenu->pItemInfoMenu->nMode, 2);
    EXPECT_EQ(pMainMenu->pItemInfoMenu->pItem, slot(0, 1));
}

// The kind of the piece picks the word (attack for the sword, defence for the helmet), the level
// picks the bonuses and the bar's maximum. At the last level the next bonus gives way to a text.
TEST_F(EnhanceTest, RefiningShowsTheBonusOfItsKindAndTheBar) {
    EquipEatMenu* tab = pMainMenu->pEquipEatMenu;
    struct Case {
        int base, level, exp;
        const char* word;
        const char* now;
        const char* next;
        int barMax;
    } cases[] = {
        {kSword, 0, 20, "攻击", "+0", "+5", 50},
        {kHelmet, 1, 30, "防御", "+3", "+6", 80},
        {kSword, 2, 0, "攻击", "+9", "已精炼到最高等级", 100},
    };
    int index = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(index);
        // Level and experience share one value: the level in the low byte, the experience from bit
        // 8 up. Level 1 with 30 experience is 1 + 30 x 256 = 7681.
        Select(index++, c.base, Ex(ItemObj::EX_ABSORB, c.level | (c.exp << 8)));
        Show(tab);
        EXPECT_EQ(Caption("jinglian", "jinglian"), GbkText(("精炼等级:" + std::to_string(c.level)).c_str()));
        EXPECT_EQ(Caption("jinglian", "sxname1"), GbkText(c.word));
        EXPECT_EQ(Caption("jinglian", "sx1"), c.now);
        EXPECT_EQ(Caption("jinglian", "sx2"), GbkText(c.next));
        EXPECT_EQ(tab->pProgress->nNewMax ? tab->pProgress->nNewMax : tab->pProgress->nMax, c.barMax);
    }
    // Opened with nothing selected: an empty bar and empty texts.
    pMainMenu->pEquipStarMenu->SetEquipItem(nullptr);
    // The form is still open from the last case, and closing it makes Show go through a fresh
    // opening with no selection.
    Form("jinglian")->Close();
    Show(tab);
    EXPECT_EQ(ui->GetComponent("jinglian", "jl")->nProgress, 0);
    EXPECT_EQ(ui->GetComponent("jinglian", "jl")->nProgressMax, 100);
    EXPECT_EQ(Caption("jinglian", "sx1"), "");
}

TEST_F(EnhanceTest, FodderLeavesOutThePieceFashionPlainAndWornPieces) {
    ItemObj* piece = Select(1, kSword);
    ItemObj* helmet = Give(2, kHelmet, 30);
    Give(3, kFashion, 30);
    Give(4, kPlain, 30);
    Give(5, kHelmet, 30, ItemObj::PLACE_EQUIP + 3);
    Give(6, kHelmet, 30, ItemObj::PLACE_BANK);
    // The selected piece is refused by the filter itself, so no caller has to leave it out.
    EXPECT_FALSE(fun_cbEatItemCheck(piece, nullptr));
    xnList* list = xnList::Create();
    // Of the six pieces just the helmet with index 2 passes: the others are the selection, a
    // fashion piece, a plain one, a worn one and one in the warehouse. The list comes from Create
    // and is given back with Free.
    player->itemCenter->GetItemInBagByFilter(list, fun_cbEatItemCheck, nullptr);
    ASSERT_EQ(list->nCount, 1);
    EXPECT_EQ(list->pItems[0], helmet);
    list->Free();

    // 45 admitted pieces: pages 0 and 1 full, five on page 2.
    for (int i = 0; i < 44; ++i) Give(10 + i, kHelmet, 30, ItemObj::PLACE_BAG, i);
    EquipEatMenu* tab = pMainMenu->pEquipEatMenu;
    Show(tab);
    // Page 2 is drawn explicitly before counting; the 44 new helmets and the earlier one make 45,
    // which is 20 + 20 + 5.
    tab->UpdatePage(2);
    auto filled = [&](int page) {
        int n = 0;
        for (int k = 1; k <= kEnhanceSlots; ++k)
            n += tab->pFrame->GetFPComp(page, ("bag" + std::to_string(k)).c_str())->GetTag() != nullptr;
        return n;
    };
    EXPECT_EQ(filled(0), 20);
    EXPECT_EQ(filled(1), 20);
    EXPECT_EQ(filled(2), 5);
}

// Ticking a quality selects all fodder of that quality. With g2 ticked the three quality 2 helmets
// go out as three requests, and the two quality 3 pieces stay.
TEST_F(EnhanceTest, QuickRefineSendsOneRequestPerTickedPiece) {
    Select(1, kSword);
    for (int i = 0; i < 3; ++i) Give(10 + i, kHelmet, 30);   // quality 2
    for (int i = 0; i < 2; ++i) Give(20 + i, 10003, 30);     // quality 3
    FastEatMenu* quick = pMainMenu->pEquipEatMenu->pFastEat;
    Show(pMainMenu->pEquipEatMenu);
    Click("jinglian", "yjjl");
    ASSERT_TRUE(quick->pForm->bOpened);
    Click("ksjl", "ok");  // nothing ticked: only closes
    EXPECT_FALSE(quick->pForm->bOpened);
    EXPECT_TRUE(Sent(53).empty());
    quick->Open();
    Click("ksjl", "g2");
    Click("ksjl", "ok");
    auto sent = Sent(53);
    ASSERT_EQ(sent.size(), 3u);
    for (const auto& r : sent) {
        EXPECT_EQ(r.cmd, ItemCenter::CMD_EAT);
        // Only the first four bytes are compared: the index of the piece being refined, the same
        // in all three requests. What follows differs from request to request, so it is left
        // unchecked.
        EXPECT_EQ(std::vector<uint8_t>(r.payload.begin(), r.payload.begin() + 4), Payload(Bytes().u32(1)));
    }
}

// Candidates are bag pieces for the same slot as the selection. The helmet fits another slot, the
// fourth item is worn and the selected sword cannot be its own partner, so one candidate remains.
TEST_F(EnhanceTest, TransferOffersTheSlotsPiecesAndKeepsTheChosenIndex) {
    EquipTransferMenu* tab = pMainMenu->pEquipTransferMenu;
    Show(tab);
    EXPECT_EQ(tab->pFrame->GetFPComp(0, "bag1")->GetTag(), nullptr);  // nothing selected
    ItemObj* piece = Select(1, kSword, Ex(ItemObj::EX_STAR, 9));  // 9 stars: 2 stones
    ItemObj* other = Give(2, kSword, 30);
    Give(3, kHelmet, 30);
    Give(4, kSword, 30, ItemObj::PLACE_EQUIP);
    Give(50, kTransferStone, 2);
    Show(tab);
    EXPECT_EQ(ItemOfDCom(tab->pFrame->GetFPComp(0, "bag1")), other);
    EXPECT_EQ(tab->pFrame->GetFPComp(0, "bag2")->GetTag(), nullptr);
    EXPECT_EQ(Caption("zhuanyi", "clname"), "Shift*2");
    EXPECT_EQ(Caption("zhuanyi", "money"), "100000");

    ClickPart(tab->pFrame, 0, "bag1");
    EXPECT_EQ(pMainMenu->pEquipInfoMenu->nMode, 3);
    EXPECT_EQ(tab->GetChosen(), other);
    player->money = 99999;
    // One coin short returns 0 and sends nothing, which the single request counted below confirms;
    // gold equal to the cost is enough.
    EXPECT_EQ(player->itemCenter->EquipTransfer(tab->GetChosen(), piece), 0);
    player->money = 100000;
    EXPECT_EQ(player->itemCenter->EquipTransfer(tab->GetChosen(), piece), 1);
    auto sent = Sent(53);
    ASSERT_EQ(sent.size(), 1u);
    // The chosen piece's index comes first and the selected piece's second, in the order of the
    // arguments to EquipTransfer.
    EXPECT_EQ(sent[0].payload, Payload(Bytes().u32(2).u32(1)));
    // The result makes the chosen piece the selection.
    CenterFixture::Feed(player->itemCenter, 53, ItemCenter::CMD_TRANSFER, {});
    EXPECT_EQ(EquipStarMenu::sLvUpEquipObj, other);
}

// Removing the chosen item must also drop the choice, so that a transfer result arriving
// afterwards clears the selection instead of pointing it at an item that is gone.
TEST_F(EnhanceTest, TheChosenCandidateGoneIsNoLongerChosen) {
    EquipTransferMenu* tab = pMainMenu->pEquipTransferMenu;
    Select(1, kSword);
    Give(2, kSword, 30);
    Show(tab);
    ClickPart(tab->pFrame, 0, "bag1");
    ASSERT_NE(tab->GetChosen(), nullptr);
    Bytes gone;
    // One removed item, the one with index 2, which is the candidate chosen above.
    gone.u8(1).i32(2);
    PacketCopy p(AmzDataManager::kGroup, AmzDataManager::CMD_REMOVED, gone);
    player->amzData->PacketProcess(p.packet);
    Frame();
    EXPECT_EQ(tab->GetChosen(), nullptr);
    CenterFixture::Feed(player->itemCenter, 53, ItemCenter::CMD_TRANSFER, {});
    EXPECT_EQ(EquipStarMenu::sLvUpEquipObj, nullptr);
}

// Two gems make one of the next grade, so five gems give 5 / 2 = 2 results at most. The count
// starts at 1 and the cost is 10000 gold per result.
TEST_F(EnhanceTest, ComposingCountsPairsAndTheGoldOfTheCount) {
    StoneComposeMenu* dlg = pMainMenu->pStoneComposeMenu;
    Give(1, kGem, 5);
    dlg->Open(kGem);
    dlg->Update();
    EXPECT_EQ(Caption("baoshihecheng", "num1"), "5/2");
    EXPECT_EQ(Caption("baoshihecheng", "num2"), "2");
    EXPECT_EQ(Caption("baoshihecheng", "num"), "1");
    EXPECT_EQ(Caption("baoshihecheng", "sx1"), GbkText("物攻+7"));
    EXPECT_EQ(Caption("baoshihecheng", "sx2"), GbkText("命中+2"));  // the last positive attribute
    EXPECT_EQ(Caption("baoshihecheng", "name2"), "Ruby2");

    // The number pad asks up to the most results.
    Click("baoshihecheng", "num");
    EXPECT_EQ(pMainMenu->pGetNumMenu->nMax, 2);
    Click("numjianpan", "no");
    pMainMenu->pGetNumMenu->PressDigit(2);
    pMainMenu->pGetNumMenu->Confirm();
    dlg->Update();
    EXPECT_EQ(Caption("baoshihecheng", "money"), "20000");
    Click("baoshihecheng", "hc");
    auto sent = Sent(53);
    ASSERT_EQ(sent.size(), 1u);
    // The request carries the gem's base id and the number of results, 2, not the four gems they
    // use up.
    EXPECT_EQ(sent[0].payload, Payload(Bytes().u32(kGem).u32(2)));

    // Gems used up elsewhere: the count drops to the new most.
    Bytes b;
    // One item, index 1, with one changed value: its count is now 3. That allows 3 / 2 = 1 result,
    // so the chosen 2 must fall to 1 and the cost to 10000.
    b.u8(1).i32(1).u8(1).u8(ItemObj::VAL_COUNT).i32(3);
    PacketCopy p(AmzDataManager::kGroup, AmzDataManager::CMD_VALUES, b);
    player->amzData->PacketProcess(p.packet);
    Frame();
    dlg->Update();
    EXPECT_EQ(Caption("baoshihecheng", "num"), "1");
    EXPECT_EQ(Caption("baoshihecheng", "money"), "10000");

    // A gem whose next grade is not an item leaves the dialog undrawn.
    dlg->Close();
    // Since nothing is drawn, the name checked below is still the one from the earlier gem.
    dlg->Open(kGemLost);
    dlg->Update();
    EXPECT_EQ(Caption("baoshihecheng", "name1"), "Ruby1");
}

// Walks the three socket states: filled opens the gem's tooltip, bored but empty asks for a gem,
// closed asks to bore first.
TEST_F(EnhanceTest, InlaySocketsOpenTheirGemOrTellWhatIsMissing) {
    EquipInlayMenu* tab = pMainMenu->pEquipInlayMenu;
    Show(tab);
    Click("xiangqian", "icon1");  // nothing selected: nothing happens
    EXPECT_EQ(LastTip(), "");
    // Sockets 0 and 1 bored, a gem in socket 0.
    std::vector<int32_t> ex = Ex(ItemObj::EX_BORED, 0x3);
    // A socket holds the base id of its gem, not an item index, which is why the tooltip is
    // checked by pBase below rather than by pItem.
    ex[ItemObj::EX_STONE01] = kGem;
    Select(1, kSword, ex);
    Show(tab);
    EXPECT_EQ(Caption("xiangqian", "bs1"), GbkText("物攻"));
    EXPECT_EQ(Caption("xiangqian", "sz1"), "+7");
    Click("xiangqian", "icon1");
    EXPECT_TRUE(pMainMenu->pItemInfoMenu->pForm->bOpened);
    EXPECT_EQ(pMainMenu->pItemInfoMenu->nMode, 2);  // its button takes the gem out
    EXPECT_EQ(pMainMenu->pItemInfoMenu->pBase, items->GetItemBase(kGem));
    Click("xiangqian", "icon2");
    EXPECT_EQ(LastTip(), GbkText("选择需要镶嵌的宝石，点击镶嵌进行操作。"));
    Click("xiangqian", "icon3");
    EXPECT_EQ(LastTip(), GbkText("请点击打孔按钮给装备打孔"));
}

// A page is drawn together with the one after it, so that a neighbour is ready before the player
// swipes to it. The 65 gems fill pages 0 to 2 and leave five for page 3.
TEST_F(EnhanceTest, ASettledGemPageDrawsItsNeighbours) {
    EquipInlayMenu* tab = pMainMenu->pEquipInlayMenu;
    for (int i = 0; i < 65; ++i) Give(100 + i, kGem, 1, ItemObj::PLACE_BAG, i);
    Show(tab);
    auto first = [&](int page) { return tab->pFrame->GetFPComp(page, "bag1")->GetTag(); };
    EXPECT_NE(first(1), nullptr);  // page 0 draws page 1 with it
    EXPECT_EQ(first(2), nullptr);
    ASSERT_NE(tab->pFrame->pfnStep, nullptr);
    // Calls the frame's step callback directly, as if a swipe had come to rest on page 2.
    tab->pFrame->pfnStep(2);
    EXPECT_EQ(tab->nPage, 2);
    EXPECT_NE(first(2), nullptr);
    EXPECT_NE(first(3), nullptr);  // the next page, gems 60 to 64
    EXPECT_EQ(tab->pFrame->GetFPComp(3, "bag6")->GetTag(), nullptr);
    tab->pFrame->pfnStep(-1);  // no such page: nothing changes
    EXPECT_EQ(tab->nPage, 2);
}

} // namespace
