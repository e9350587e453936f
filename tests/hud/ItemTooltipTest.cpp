/*
 * Opens the equipment, item and pet tooltips and checks the buttons they offer, the lines they
 * draw and the requests their clicks send. The mode given to Open, together with where the item
 * lies, picks the buttons; a click then acts at once or goes through the question box or the
 * number pad. Several buttons take their second operand from the static
 * EquipStarMenu::sLvUpEquipObj, which a test must set beforehand. Tests that compare requests call
 * Connect first and read them from Sent in the order of the clicks.
 */
#include <gtest/gtest.h>

#include <string>

#include "ItemWindowFixture.h"
#include "core/xnTime.h"
#include "data/SlaveBaseCfg.h"
#include "state/ClientFlagCenter.h"
#include "support/ScopedResourceRoot.h"
#include "windows/trade/MallMenu.h"
#include "windows/hud/EquipInfoMenu.h"
#include "windows/hud/GetNumMenu.h"
#include "windows/hud/ItemInfoMenu.h"
#include "windows/hud/MyMessageBox.h"
#include "windows/hud/SlaveInfoMenu.h"
#include "windows/trade/EquipStarMenu.h"

namespace {

class ItemTooltipTest : public ItemWindowFixture {
protected:
    void SetUp() override {
        ItemWindowFixture::SetUp();
        // Enough for the 22500 charged for taking out a gem; the test of that refusal lowers the
        // money itself.
        player->money = 500000;
        player->rmb = 100000;
    }
    void TearDown() override {
        // The pointer is static and would still name this test's item when the next test starts,
        // so it is cleared before the fixture goes down.
        EquipStarMenu::sLvUpEquipObj = nullptr;
        ItemWindowFixture::TearDown();
    }
    EquipInfoMenu* Equip() { return menu->pEquipInfoMenu; }
    ItemInfoMenu* Info() { return menu->pItemInfoMenu; }
    bool Shown(const char* form, const char* name) { return Comp(form, name)->bVisible; }
    std::string Pic(const char* form, const char* name) { return Comp(form, name)->szSprName; }
    int X(const char* form, const char* name) { return Comp(form, name)->nX; }
    // Types a number into the pad, which must already be open, then confirms it. Each digit is the
    // name of its key's component, hence the one-character strings.
    void Pad(const char* digits) {
        for (const char* d = digits; *d; d++) {
            char key[2] = {*d, 0};
            Click("numjianpan", key);
        }
        Click("numjianpan", "ok");
    }
    bool Asked() { return Form("messagebox")->bOpened; }
    std::string Question() { return Caption("messagebox", "txt"); }
    void Answer(bool ok) { menu->pMessageBox->ClickAnswer(ok); }
    // Delivers a mall list as packet 53/20: a u32 count, then 21 bytes a row. Every row needs all
    // six values, since they are indexed without a check; the limit flag and count are written
    // signed because rows use -1 there. A later call replaces the list.
    void SetMall(const std::vector<std::vector<int32_t>>& goods) {
        Bytes b;
        b.u32(uint32_t(goods.size()));
        for (const auto& g : goods) b.u32(g[0]).u32(g[1]).u32(g[2]).i32(g[3]).i32(g[4]).u8(g[5]);
        PacketCopy p(53, 20, b);
        items->PacketProcess(p.packet);
    }
};

TEST_F(ItemTooltipTest, EquipmentButtonsFollowTheOpenMode) {
    // The last argument is the place: 0 is the bag, 32 a worn slot and 2 the pieces already sold.
    // It matters beside the mode, as mode 1 stores a bag piece but takes out a worn one, and mode
    // 5 sells from the bag but buys back from place 2.
    ItemObj* bag = Give(1, 100, 1, 0);
    ItemObj* worn = Give(2, 101, 1, 32);
    ItemObj* sold = Give(3, 103, 1, 2);
    // A null picture or an x of -1 leaves that value unchecked. A lone first button stands centred
    // at 158; with two buttons it moves to 86.
    struct Case {
        ItemObj* item;
        int mode;
        bool one;
        const char* pic1;
        int x1;
        bool two;
        const char* pic2;
    } cases[] = {
        {bag, 0, true, "BT_QH_CZ.png", 86, true, "BT_ZB_CZ.png"},
        {worn, 0, true, "BT_QH_CZ.png", 86, true, "BT_XX_CZ.png"},
        {bag, 1, true, "BT_YH_CUNRU.png", 158, false, nullptr},
        {worn, 1, true, "BT_YH_QUCHU.png", 158, false, nullptr},
        {bag, 2, true, "BT_YYJL.png", 158, false, nullptr},
        {bag, 3, true, "BT_JSZY.png", 158, false, nullptr},
        {bag, 5, true, "BT_KSCS.png", 158, false, nullptr},
        {sold, 5, true, "BT_HUIGOU.png", 158, false, nullptr},
        {bag, 6, false, nullptr, -1, false, nullptr},
        {bag, 7, true, "BT_ZHANSHI.png", 158, false, nullptr},
    };
    // The tooltip is reopened without being closed, so each Open has to set picture, position and
    // visibility anew; a second button left over from mode 0 would fail the cases after it.
    for (const Case& c : cases) {
        Equip()->Open(c.item, c.mode);
        EXPECT_TRUE(Form("zb1")->bOpened);
        EXPECT_EQ(Shown("zb1", "cz1"), c.one) << c.mode;
        if (c.pic1) EXPECT_EQ(Pic("zb1", "cz1"), c.pic1) << c.mode;
        if (c.x1 >= 0) EXPECT_EQ(X("zb1", "cz1"), c.x1) << c.mode;
        EXPECT_EQ(Shown("zb1", "cz2"), c.two) << c.mode;
        if (c.pic2) EXPECT_EQ(Pic("zb1", "cz2"), c.pic2) << c.mode;
        // In the item tooltip c2 sets the quick slot; equipment does not offer it in these modes.
        EXPECT_FALSE(Shown("zb1", "c2"));
    }
    // The destroy button: a bag piece that may be destroyed, never a worn one or view only.
    Equip()->Open(bag, 0);
    // The destroy button is read after a frame, unlike cz1 and cz2, which are checked as soon as
    // Open returns.
    Frame();
    EXPECT_TRUE(Shown("zb1", "c1"));
    Equip()->Open(worn, 0);
    Frame();
    EXPECT_FALSE(Shown("zb1", "c1"));
    Equip()->Open(bag, 6);
    Frame();
    EXPECT_FALSE(Shown("zb1", "c1"));
    // Custom buttons: one picture centres the first button.
    Equip()->Open(bag, 9);
    Equip()->SetButtonSpr("BT_GM_CZ.png", nullptr);
    EXPECT_EQ(X("zb1", "cz1"), 158);
    EXPECT_FALSE(Shown("zb1", "cz2"));
}

TEST_F(ItemTooltipTest, EquipmentButtonsSendTheirRequests) {
    Connect();
    ItemObj* blade = Give(1, 100, 1, 0);
    ItemObj* axe = Give(2, 103, 1, 0);
    Equip()->Open(blade, 0);
    Click("zb1", "cz2");  // equip
    EXPECT_FALSE(Form("zb1")->bOpened);
    Equip()->Open(blade, 1);
    Click("zb1", "cz1");  // into the warehouse
    // Modes 2 and 3 work on a pair, the shown piece and this selected one, so it has to be set
    // before their clicks.
    EquipStarMenu::sLvUpEquipObj = axe;
    Equip()->Open(blade, 2);
    Click("zb1", "cz1");  // the selected axe absorbs the blade
    Equip()->Open(blade, 3);
    Click("zb1", "cz1");  // transfer from the blade to the axe
    Equip()->Open(blade, 5);
    Click("zb1", "cz1");  // sell
    // The requests carry item ids, blade 1 and axe 2, not template ids. The order of the pair
    // differs: absorbing names the receiving axe first (2, 1), the transfer names its source first
    // (1, 2).
    EXPECT_EQ(Sent(), (std::vector<std::vector<uint8_t>>{
                          Req(53, 0, Bytes().i32(1)), Req(53, 3, Bytes().i32(1)), Req(53, 9, Bytes().i32(2).i32(1)),
                          Req(53, 10, Bytes().i32(1).i32(2)), Req(53, 13, Bytes().i32(1))}));
    EquipStarMenu::sLvUpEquipObj = nullptr;
    Equip()->Open(blade, 2);
    Click("zb1", "cz1");  // nothing selected: nothing sent, closed
    EXPECT_FALSE(Form("zb1")->bOpened);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(ItemTooltipTest, DestroyAsksForPreciousItemsAndLooksTheItemUpAgain) {
    Connect();
    ItemObj* blade = Give(1, 100, 1);  // quality 1, no enhancement: at once
    Equip()->Open(blade, 0);
    Click("zb1", "c1");
    EXPECT_FALSE(Asked());
    EXPECT_FALSE(Form("zb1")->bOpened);
    ItemObj* axe = Give(2, 103, 1);  // quality 2: the question first
    Equip()->Open(axe, 0);
    Click("zb1", "c1");
    EXPECT_TRUE(Asked());
    EXPECT_EQ(Question(), "\xb4\xcb\xce\xef\xc6\xb7\xbd\xcf\xce\xaa\xd5\xe4\xb9\xf3,\xca\xc7\xb7\xf1\xc8\xb7\xc8\xcf\xcf\xfa\xbb\xd9?");
    Answer(true);
    ItemObj* blade2 = Give(3, 100, 1);
    // Index 3 of these values holds the stars. The piece has the same template as the first blade,
    // which went without a question, so the 2 stars alone cause this one.
    Extend(3, {0, 0, 0, 2});  // a starred piece is precious whatever its quality
    Equip()->Open(blade2, 0);
    Click("zb1", "c1");
    EXPECT_TRUE(Asked());
    Remove(3);  // gone before the answer
    // Taking away the shown item must also clear the tooltip's pointer and close the form, or the
    // next frame would draw from an item that is gone.
    EXPECT_EQ(Equip()->pItem, nullptr);
    EXPECT_FALSE(Form("zb1")->bOpened);
    // The question box outlives the item. Its answer looks for id 3, finds nothing and sends
    // nothing, so the requests below end with id 2; a pointer kept across the question would be
    // stale by now.
    Answer(true);
    EXPECT_EQ(Sent(), (std::vector<std::vector<uint8_t>>{Req(53, 1, Bytes().i32(1)), Req(53, 1, Bytes().i32(2))}));
}

TEST_F(ItemTooltipTest, MallAndShopPurchasesGoThroughTheNumberPad) {
    Connect();
    ItemExBase* blade = itemTable->GetItemBase(100);
    // Item, price, discount, limit flag, limit count, page.
    SetMall({{100, 10, 100, -1, 5, 2}, {101, 10, 100, 4, 3, 2}, {103, 10, 100, -1, -1, 1}});
    // The list is filled with the rows of one page in their order, so pItems[0] is item 100 and
    // pItems[1] is item 101. The test releases it with Free.
    xnList* page = xnList::Create();
    items->GetMallItemByType(page, 2);
    Equip()->Open(blade, 4, page->pItems[0]);
    EXPECT_EQ(X("zb1", "cz1"), 86);
    EXPECT_EQ(Pic("zb1", "cz2"), "BT_SHICHUANG.png");
    // In mode 4 the first button buys and the second tries on; the mall row comes as Open's third
    // argument because a template alone has no price or limit.
    Click("zb1", "cz1");
    EXPECT_EQ(menu->pGetNumMenu->nMax, 1000);  // no limit flag: the pad's own bound
    Pad("3");
    // A limited row: the count left under its flag bounds the pad.
    player->flagCenter->bySLimit[4] = 1;
    Equip()->Open(itemTable->GetItemBase(101), 4, page->pItems[1]);
    Click("zb1", "cz1");
    // The flag counts what was already bought: a limit of 3 less 1 leaves 2. At 3 nothing is left,
    // so the pad below does not open at all.
    EXPECT_EQ(menu->pGetNumMenu->nMax, 2);
    menu->pGetNumMenu->Close();
    player->flagCenter->bySLimit[4] = 3;  // used up: no pad
    Equip()->Open(itemTable->GetItemBase(101), 4, page->pItems[1]);
    Click("zb1", "cz1");
    EXPECT_FALSE(Form("numjianpan")->bOpened);
    // A row shown but not for sale hides the buy button and centres the try-on.
    xnList* first = xnList::Create();
    items->GetMallItemByType(first, 1);
    Equip()->Open(itemTable->GetItemBase(103), 4, first->pItems[0]);
    EXPECT_FALSE(Shown("zb1", "cz1"));
    EXPECT_EQ(X("zb1", "cz2"), 158);
    // The list replaced while the tooltip shows a row: the row is looked up again by id.
    Equip()->Open(blade, 4, page->pItems[0]);
    SetMall({{101, 10, 100, -1, 5, 2}});
    // Item 100 is not in the new list, so the lookup fails and no pad opens. The row taken from
    // the old list must not be read after the replacement.
    Click("zb1", "cz1");
    EXPECT_FALSE(Form("numjianpan")->bOpened);
    page->Free();
    first->Free();
    // An NPC shop row: shop 3 sells the potion.
    Info()->Open(itemTable->GetItemBase(300), 5, reinterpret_cast<void*>(intptr_t(3)));
    // Here the third argument is the shop's number carried in a pointer, not an address, while in
    // mode 4 it points to a mall row. It must never be followed in this mode.
    EXPECT_EQ(Pic("zb2", "cz1"), "BT_GM_CZ.png");
    Click("zb2", "cz1");
    EXPECT_EQ(menu->pGetNumMenu->nMax, 1000);
    Pad("2");
    // Only the two confirmed pads send. The mall request is page 2, item 100, count 3; the shop
    // request is shop 3, item 300, count 2.
    EXPECT_EQ(Sent(), (std::vector<std::vector<uint8_t>>{Req(53, 11, Bytes().u8(2).i32(100).i32(3)),
                                                          Req(53, 12, Bytes().i32(3).i32(300).i32(2))}));
}

TEST_F(ItemTooltipTest, TryOnChecksTheSexOfFullBodySkins) {
    // A sexlimit of 1 in the table asks for a player whose sex is 0, so the two numbers cannot be
    // compared directly.
    Write("robe.txt", "[150]\nname=Robe\ntype=2\nslot=9\nskin=1600\nsexlimit=1\n");
    ItemConfig robes;
    LoadTable(robes, tables.path(), "robe.txt");
    SetMall({{150, 10, 100, -1, 5, 2}});
    xnList* page = xnList::Create();
    items->GetMallItemByType(page, 2);
    player->sex = 1;  // the robe wants sex 0
    Info()->Open(robes.GetItemBase(150), 4, page->pItems[0]);
    Click("zb2", "cz2");
    EXPECT_EQ(TakeLastTip(), "\xd0\xd4\xb1\xf0\xb2\xbb\xb7\xfb\xa3\xac\xce\xde\xb7\xa8\xca\xd4\xb4\xa9");
    EXPECT_TRUE(Form("zb2")->bOpened);
    player->sex = 0;
    // The same open tooltip now accepts the click, so the sex is checked at the click and not when
    // the tooltip opens.
    Click("zb2", "cz2");
    EXPECT_FALSE(Form("zb2")->bOpened);
    // The robe's skin value goes to the mall's figure as its body, with no mount.
    EXPECT_EQ(menu->pMallMenu->nBody, 1600);
    EXPECT_EQ(menu->pMallMenu->nHorse, 0);
    page->Free();
}

TEST_F(ItemTooltipTest, AJobPastTheMasksBitsIsNoneOfTheEquipmentsJobs) {
    ItemObj* axe = Give(2, 103, 1, 0);  // jobs 0 to 4
    // 4 is the last job the axe allows and 5 the first it does not; 31 is the top bit of a 32-bit
    // mask. Shifting a 32-bit value by 32 or more is undefined in C++ and often wraps, which would
    // make 32 pass as job 0, so such jobs need a range check first. Red 230 marks a refusal.
    struct Case {
        uint8_t job;
        int red;
    } cases[] = {{4, 255}, {5, 230}, {31, 230}, {32, 230}, {255, 230}};
    for (const Case& c : cases) {
        // The job arrives through the player's record packet as a single byte, which is how a
        // value up to 255 can get into the record.
        Bytes b;
        b.u32(10).u8(c.job).u8(0).u8(1).text("me", 20);
        PacketCopy p(50, 0, b);
        player->PacketProcess(p.packet);
        ASSERT_EQ(player->job, c.job);
        Equip()->Open(axe, 0);
        Frame();
        EXPECT_EQ(Comp("zb1", "zhiye")->nColorR, c.red) << int(c.job);
        // Using it checks the same bits.
        player->level = 1;
        // Level 1 is below the axe's 10, so the use fails either way and the tip tells which check
        // stopped it: the job is tested first, and the level tip proves that the job passed.
        items->UseItem(axe, false);
        EXPECT_EQ(TakeLastTip(), c.red == 230 ? "\xd6\xb0\xd2\xb5\xb2\xbb\xb7\xfb\xba\xcf"  // 职业不符合
                                              : "\xb5\xc8\xbc\xb6\xb2\xbb\xb7\xfb\xba\xcf")  // 等级不符合
            << int(c.job);
    }
}

TEST_F(ItemTooltipTest, EquipmentDrawsItsLinesComparisonAndSet) {
    ItemObj* worn = Give(1, 100, 1, 31);   // Blade worn, set 5
    ItemObj* axe = Give(2, 103, 1, 0);
    Extend(2, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1});  // refining level 1
    player->level = 5;
    player->job = 1;
    Equip()->Open(axe, 0);
    Frame();
    EXPECT_EQ(Caption("zb1", "buwei"), "\xce\xe4\xc6\xf7");
    EXPECT_EQ(Caption("zb1", "najiu"), "\xc4\xcd\xbe\xc3:1/100");
    EXPECT_EQ(Caption("zb1", "lv"), "\xca\xb9\xd3\xc3\xb5\xc8\xbc\xb6:10");
    EXPECT_EQ(Comp("zb1", "lv")->nColorR, 230);  // level 5 is below it
    EXPECT_EQ(Runs(Comp("zb1", "shuxing1")), "\xc9\xfa\xc3\xfc:80");
    EXPECT_EQ(Runs(Comp("zb1", "shuxing2")), "\xce\xef\xb9\xa5:70");
    EXPECT_EQ(Runs(Comp("zb1", "jl1")), "\xbe\xab\xc1\xb6\xd0\xa7\xb9\xfb:\xb6\xee\xcd\xe2\xb9\xa5\xbb\xf7+5");
    EXPECT_EQ(Caption("zb1", "moneyC15"), "    0");
    EXPECT_EQ(Caption("zb1", "xianzhi1"), "\xbf\xc9\xb4\xe6\xb4\xa2 ");
    EXPECT_EQ(Caption("zb1", "xianzhi2"), "\xbf\xc9\xbd\xbb\xd2\xd7 ");
    // The comparison is the axe minus the piece worn in its slot: the axe shows 80 in its first
    // line and the difference is -20, so the blade has 100.
    const std::string compare = Runs(Comp("zbduibi", "b1"));
    EXPECT_TRUE(Form("zbduibi")->bOpened);
    // Position 0 means that the heading and the differences open the block. The score line only
    // has to appear somewhere, with its number left open.
    EXPECT_EQ(compare.find("\xd3\xeb\xb5\xb1\xc7\xb0\xd7\xb0\xb1\xb8\xb6\xd4\xb1\xc8|\xc9\xfa\xc3\xfc -20|\xce\xef\xb9\xa5 +25"), 0u) << compare;
    EXPECT_NE(compare.find("\xd7\xb0\xb1\xb8\xc6\xc0\xb7\xd6 "), std::string::npos);
    // The worn piece itself: no comparison, the set block alone.
    Equip()->Open(worn, 0);
    // One of the set's two pieces is worn, hence 1/2; both names and both bonus lines are listed
    // all the same.
    EXPECT_EQ(Runs(Comp("zbduibi", "b1")), "\xcc\xd7\xd7\xb0\xca\xf4\xd0\xd4|Set  (1/2)|Blade|Coat|1\xbc\xfe:One|2\xbc\xfe:Two");
    // Closing the tooltip takes the comparison along within a frame.
    Form("zb1")->Close();
    Frame();
    EXPECT_FALSE(Form("zbduibi")->bOpened);
    // A template after an owned item: an empty score, the attached ranges.
    Write("tpl.txt", "[160]\nname=Mace\ntype=2\nslot=0\nattach=7\n");
    ItemConfig tpl;
    LoadTable(tpl, tables.path(), "tpl.txt");
    // A template has no rolled attributes, so the lines show the ranges of attach 7 where an owned
    // piece shows single numbers. Whatever the blade left in the captions must be replaced, the
    // score included.
    Equip()->Open(tpl.GetItemBase(160), 6, nullptr);
    Frame();
    EXPECT_EQ(Caption("zb1", "pingfen"), "");
    EXPECT_EQ(Runs(Comp("zb1", "shuxing1")), "\xc9\xfa\xc3\xfc:10~15");
    EXPECT_EQ(Runs(Comp("zb1", "shuxing2")), "\xce\xef\xb9\xa5:20~24");
    EXPECT_FALSE(Form("zbduibi")->bOpened);
}

TEST_F(ItemTooltipTest, ItemButtonsUseInlayAndSetTheQuickSlot) {
    Connect();
    ItemObj* potion = Give(1, 300, 5);
    ItemObj* pack = Give(2, 400, 5);
    ItemObj* ruby = Give(3, 205, 1);
    ItemObj* blade = Give(4, 100, 1);
    ItemObj* elixir = Give(5, 303, 1);
    // The mask 0b11 has a bit for each open hole. The next value packs two gem ids of 16 bits: 207
    // << 16 fills the upper half, hole 1, and leaves hole 0 empty for the ruby.
    Extend(4, {0, 0, 0, 0, 0, 0, 0, 0, 0b11, 207 << 16});  // holes 0 and 1 open, Opal in hole 1
    Info()->Open(potion, 0);
    EXPECT_EQ(Pic("zb2", "cz1"), "BT_SY_CZ.png");
    Frame();
    EXPECT_TRUE(Shown("zb2", "c2"));
    Click("zb2", "c2");
    EXPECT_EQ(TakeLastTip(), "\xc9\xe8\xd6\xc3\xbf\xec\xbd\xdd\xb3\xc9\xb9\xa6");
    Info()->Open(elixir, 0);
    Frame();
    Click("zb2", "c2");  // level 60 wanted: refused, nothing sent
    EXPECT_EQ(TakeLastTip(), "\xb5\xc8\xbc\xb6\xb2\xbb\xd7\xe3\xa3\xac\xce\xde\xb7\xa8\xc9\xe8\xd6\xc3\xbf\xec\xbd\xdd\xa3\xa1");
    EXPECT_TRUE(Form("zb2")->bOpened);
    Info()->Open(pack, 0);
    Click("zb2", "cz1");  // one of a stack of five: stays open for the next
    EXPECT_TRUE(Form("zb2")->bOpened);
    EXPECT_EQ(Info()->byDirty, 1);
    Info()->Open(ruby, 0);
    EXPECT_EQ(Pic("zb2", "cz1"), "BT_HC_CZ.png");
    EquipStarMenu::sLvUpEquipObj = blade;
    Info()->Open(ruby, 2);
    EXPECT_EQ(Pic("zb2", "cz1"), "BT_XQ_CZ.png");
    Click("zb2", "cz1");  // inlay into the selected blade
    // Mode 2 works both ways: an owned gem is offered for inlaying, while a bare template stands
    // for a gem already sitting in the selected blade and is offered for removal.
    Info()->Open(itemTable->GetItemBase(207), 2, nullptr);
    EXPECT_EQ(Pic("zb2", "cz1"), "BT_ZHAICHU.png");
    Click("zb2", "cz1");
    EXPECT_EQ(Question(), "\xca\xc7\xb7\xf1\xcf\xfb\xba\xc4" "22500\xbd\xf0\xb1\xd2\xc0\xb4\xd5\xaa\xb3\xfd\xb1\xa6\xca\xaf?");
    Answer(true);
    // The quick slot is set by template id, 300, since it outlasts any one stack; the others name
    // item ids. The removal gives the blade and hole 1, found from gem 207. The refused elixir
    // adds no request.
    EXPECT_EQ(Sent(), (std::vector<std::vector<uint8_t>>{Req(50, 61, Bytes().i32(300)), Req(53, 0, Bytes().i32(2)),
                                                          Req(53, 6, Bytes().i32(4).i32(3)),
                                                          Req(53, 7, Bytes().i32(4).u8(1))}));
    // Without the gold the removal only tips.
    player->money = 22499;
    Info()->Open(itemTable->GetItemBase(207), 2, nullptr);
    // The blade is still selected and still holds the gem, as no server reply was fed in. 22499 is
    // one short of the 22500 asked, so this tests the very edge of the check.
    Click("zb2", "cz1");
    Answer(true);
    EXPECT_EQ(TakeLastTip(), "\xbd\xf0\xb1\xd2\xb2\xbb\xd7\xe3");
    EXPECT_TRUE(Sent().empty());
}

TEST_F(ItemTooltipTest, ItemButtonsStoreSellAndDestroyLikeTheEquipmentTooltip) {
    Connect();
    ItemObj* potion = Give(1, 300, 5);
    ItemObj* ruby = Give(2, 205, 1);
    Info()->Open(potion, 1);
    Click("zb2", "cz1");  // into the warehouse
    // Storing only sent a request; until a reply moves the potion it still lies in the bag and can
    // be offered for sale.
    Info()->Open(potion, 5);
    Click("zb2", "cz1");  // sell
    EXPECT_FALSE(Form("zb2")->bOpened);
    Info()->Open(ruby, 0);
    Frame();
    Click("zb2", "c1");  // quality 2: the question first
    EXPECT_EQ(Question(), "\xb4\xcb\xce\xef\xc6\xb7\xbd\xcf\xce\xaa\xd5\xe4\xb9\xf3,\xca\xc7\xb7\xf1\xc8\xb7\xc8\xcf\xcf\xfa\xbb\xd9?");
    // The tooltip stays up beneath the question and closes only with the answer.
    EXPECT_TRUE(Form("zb2")->bOpened);
    Answer(true);
    EXPECT_FALSE(Form("zb2")->bOpened);
    EXPECT_EQ(Sent(), (std::vector<std::vector<uint8_t>>{Req(53, 3, Bytes().i32(1)), Req(53, 13, Bytes().i32(1)),
                                                          Req(53, 1, Bytes().i32(2))}));
}

TEST_F(ItemTooltipTest, ItemTooltipDrawsItsLines) {
    // The lamp's time is set 100 seconds into the past; the three numbers in pingfen must stop at
    // 0 and not run below it.
    ItemObj* lamp = Give(1, 700, 1, 0, 0, int(xnGetSecCount()) - 100);
    Info()->Open(lamp, 0);
    Frame();
    EXPECT_EQ(Caption("zb2", "zb1C0name"), "Lamp");
    EXPECT_EQ(Caption("zb2", "buwei"), "\xbf\xc9\xca\xb9\xd3\xc3\xce\xef\xc6\xb7");
    EXPECT_EQ(Caption("zb2", "pingfen"), "\xca\xa3\xd3\xe0\xca\xb1\xbc\xe4:0\xcc\xec" "0\xd0\xa1\xca\xb1" "0\xb7\xd6");
    EXPECT_EQ(Comp("zb2", "pingfen")->nColorR, 255);
    // Mode 6 only shows: no action and no destroy button. The lamp's remaining time must also be
    // gone from pingfen, as a template has none.
    Info()->Open(itemTable->GetItemBase(205), 6, nullptr);
    Frame();
    EXPECT_EQ(Runs(Comp("zb2", "shuxing")), "Red|\xce\xef\xb9\xa5+7");
    EXPECT_EQ(Caption("zb2", "pingfen"), "");
    EXPECT_FALSE(Shown("zb2", "cz1"));
    EXPECT_FALSE(Shown("zb2", "c1"));
}

TEST_F(ItemTooltipTest, PetPopupShowsLevelOneValues) {
    Write("pets.txt", "[7]\nname=Cat\nquality=3\nhp=10\nmp=11\nad=12\ndd=13\nap=14\ndp=15\n");
    SlaveBaseCfg pets;
    LoadTable(pets, tables.path(), "pets.txt");
    // An id missing from the table opens nothing. It is tried first, while the popup is still
    // closed from the start.
    menu->pSlaveInfoMenu->OpenByID(8);
    EXPECT_FALSE(Form("zb3")->bOpened);
    menu->pSlaveInfoMenu->OpenByID(7);
    EXPECT_TRUE(Form("zb3")->bOpened);
    EXPECT_EQ(Caption("zb3", "name"), "Cat");
    // Quality counts from 0: 3 gives 3 + 1 = 4 of the first mark, and the second mark fills the
    // row up to five.
    EXPECT_EQ(Caption("zb3", "pz"), "\xa1\xef\xa1\xef\xa1\xef\xa1\xef\xa1\xee");
    // The values from hp to mf are the table row's own numbers, unchanged at level 1. They all
    // differ, so two captions swapped by mistake would show.
    const char* values[][2] = {{"lv", "1"}, {"sm", "250"}, {"hp", "10"}, {"mp", "11"},
                               {"wg", "12"}, {"wf", "13"}, {"mg", "14"}, {"mf", "15"}};
    for (auto& v : values) EXPECT_EQ(Caption("zb3", v[0]), v[1]) << v[0];
}

}  // namespace
