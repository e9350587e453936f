/*
 * Drives the auction market window of the client through GoogleTest: packets are built byte by
 * byte and fed to the menu, and then its lists, its drawn rows and the requests it sent are
 * checked. Replies replace the menu's records and rows, while clicks and direct calls produce
 * requests that the tests collect by group. Requests hands back what was sent since the previous
 * call, so the order of these calls matters within a test. The selection points into the current
 * records, which a new search or a new list frees. The drop-down, item chooser, tooltip and price
 * dialog are reached through the main menu and tested together with the market.
 */
#include "trade/TradeFixture.h"

#include <cstdint>
#include <string>
#include <vector>

#include "core/xnTime.h"
#include "support/GbkText.h"
#include "windows/hud/ItemInfoMenu.h"
#include "windows/hud/MainMenu.h"
#include "windows/social/ChatMenu.h"
#include "windows/social/ItemChooseMenu.h"
#include "windows/trade/NASaleFilterMenu.h"
#include "windows/trade/NASaleMenu.h"
#include "windows/trade/NASalePacket.h"
#include "windows/trade/NASalePriceMenu.h"
#include "windows/hud/GetNumMenu.h"

namespace {

namespace NP = NASalePacket;

// One listing with its fields in wire order. Packed they take 4 + 1 + 2 + 2 + 4 + 4 + 4 = 21
// bytes, the entry size that the cut lengths in the tests rely on. The left field is a number of
// seconds remaining, not a point in time.
struct Entry {
    uint32_t id;
    uint8_t state;
    uint16_t item;
    uint16_t count;
    uint32_t price;
    uint32_t left;
    uint32_t index;
};

// Writes field by field instead of copying the struct, because the compiler may pad Entry and the
// wire has no padding.
Bytes& Put(Bytes& b, const Entry& e) {
    return b.u32(e.id).u8(e.state).u16(e.item).u16(e.count).u32(e.price).u32(e.left).u32(e.index);
}

// A market page: n as claimed, the last page, four unread bytes, then the entries given.
Bytes Page(uint16_t n, uint32_t last, const std::vector<Entry>& entries) {
    Bytes b;
    // The head is 2 + 4 + 4 = 10 bytes, so the first entry starts at offset 10. The filler is not
    // zero, so reading it as data would give visibly wrong values.
    b.u16(n).u32(last).u32(0xDEADBEEF);
    for (const Entry& e : entries) Put(b, e);
    return b;
}

// The reply for the player's own listings has a shorter head: entries start at offset 2, straight
// after n. As in Page, n is independent of the number of entries written, so a test can make it
// lie.
Bytes Mine(uint16_t n, const std::vector<Entry>& entries) {
    Bytes b;
    b.u16(n);
    for (const Entry& e : entries) Put(b, e);
    return b;
}

class NASaleMenuTest : public TradeFixture {
protected:
    // The base set-up must come first, since the menus are read from pMainMenu afterwards. A
    // failed ASSERT here keeps the test body from running, so the tests can use these pointers
    // without checking them again.
    void SetUp() override {
        TradeFixture::SetUp();
        market = pMainMenu->pNASaleMenu;
        ASSERT_NE(market, nullptr);
        ASSERT_NE(market->pFrameSale, nullptr);
        ASSERT_NE(market->pFrameMine, nullptr);
    }
    // Fixed to the sale group. Tests that need another group, or the group number written out,
    // call CenterFixture::Feed directly.
    int Feed(uint8_t cmd, const Bytes& payload) { return CenterFixture::Feed(market, NP::kGroup, cmd, payload); }
    std::string Cell(CCtrlFrame* f, int row, const char* part) { return Caption(f->GetFPComp(row, part)); }
    // Builds the 7-byte search payload. The last value is the position of the first listing
    // wanted, not a page number: page 3 with 30 listings a page gives 90.
    static std::vector<uint8_t> Search(uint8_t kind, uint8_t job, uint8_t band, uint32_t first) {
        return Bytes().u8(kind).u8(job).u8(band).u32(first);
    }

    NASaleMenu* market = nullptr;
};

TEST_F(NASaleMenuTest, OnlyTheGroupIsConsumedAndOtherCommandsChangeNothing) {
    EXPECT_EQ(Feed(NP::CMD_PAGE, Page(1, 0, {{1, 0, kPotion, 1, 500, 7200, 0}})), 1);
    // Command 9 still returns 1, because the group alone decides whether a packet is consumed. The
    // row loaded above must survive it.
    EXPECT_EQ(Feed(9, Bytes().u32(1)), 1);
    EXPECT_EQ(market->pListSale->nCount, 1);
    // The payload is an empty page, so handling it despite the foreign group would clear the list
    // and the next check would notice.
    EXPECT_EQ(CenterFixture::Feed(market, 53, NP::CMD_PAGE, Page(0, 0, {})), 0);
    EXPECT_EQ(market->pListSale->nCount, 1);
}

// Only whole 21-byte entries inside the payload are read, whatever n claims.
TEST_F(NASaleMenuTest, ThePageReadsOnlyTheWholeEntriesThatFit) {
    const Entry a{11, 0, kPotion, 3, 500, 7200, 0}, b{12, 0, kSword, 1, 900, 100, 0};
    // Two entries make 10 + 42 = 52 bytes. The cut case keeps 51, which leaves the second entry 20
    // of its 21 bytes, so one row remains. The smaller of n and the entries that fit wins in
    // either direction.
    struct Case {
        const char* what;
        Bytes payload;
        int rows;
    } cases[] = {
        {"exact", Page(2, 4, {a, b}), 2},
        {"n past the payload", Page(7, 4, {a, b}), 2},
        {"a cut entry", Page(2, 4, {a, b}).cut(10 + 21 + 20), 1},
        {"header only", Page(3, 4, {}), 0},
        {"n below the entries", Page(1, 4, {a, b}), 1},
    };
    // The order of the cases matters: the last one leaves a single row, and the check after the
    // loop expects that row to be still there.
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(Feed(NP::CMD_PAGE, c.payload), 1);
        EXPECT_EQ(market->pFrameSale->GetFPCnt(), c.rows);
        EXPECT_EQ(market->pListSale->nCount, c.rows);
        EXPECT_EQ(market->nLastPage, 4);
    }
    // A payload shorter than the page head is dropped: the page on show stays.
    ASSERT_EQ(Feed(NP::CMD_PAGE, Page(2, 9, {a, b}).cut(9)), 1);
    EXPECT_EQ(market->pListSale->nCount, 1);
    // The dropped packet claimed 9 as its last page, so a 4 here shows that the head was not taken
    // over in part either.
    EXPECT_EQ(market->nLastPage, 4);
    ASSERT_EQ(Feed(NP::CMD_MINE, Mine(2, {a}).cut(1)), 1);
    // One byte cannot hold the two-byte n, so no entry is read and the list stays empty.
    EXPECT_EQ(market->pListMine->nCount, 0);
}

TEST_F(NASaleMenuTest, RowsShowTheListingAndSkipUnknownItems) {
    const uint32_t huge = 0xFFFFFFFFu;
    ASSERT_EQ(Feed(NP::CMD_PAGE, Page(5, 0,
                                      {{1, 0, kPotion, 2, 500, 3600, 0},
                                       {2, 0, 4444, 1, 100, 3600, 0},  // no such item
                                       {3, 0, kSword, 1, 700, 3599, 0},
                                       {4, 0, kRed, 1, 300, 7199, 0},
                                       {5, 0, kPotion, 1, 300, huge, 0}})),
              1);
    CCtrlFrame* f = market->pFrameSale;
    // An unknown item keeps its row but gets no record: five rows, four records. Row numbers and
    // list positions therefore differ after a skipped entry, and a listing must be looked up
    // through RowSale, not by indexing the list with the row.
    ASSERT_EQ(f->GetFPCnt(), 5);
    EXPECT_EQ(market->pListSale->nCount, 4);
    EXPECT_EQ(market->RowSale(f, 1), nullptr);
    EXPECT_EQ(Cell(f, 1, "pz"), "");
    // Hours are rounded down: 3600 seconds give 1 and 7199 still give 1, while 3599 falls under
    // the "less than one hour" text.
    EXPECT_EQ(Cell(f, 0, "dj"), GbkText("1小时"));
    EXPECT_EQ(Cell(f, 2, "dj"), GbkText("小于1小时"));
    EXPECT_EQ(Cell(f, 3, "dj"), GbkText("1小时"));
    // The expiry stops at the top of the clock instead of wrapping into the past.
    EXPECT_EQ(Cell(f, 4, "dj"), GbkText((std::to_string((huge - xnGetSecCount()) / 3600) + "小时").c_str()));
    // The icon carries the count when it is above one. The sword's count of 1 leaves the caption
    // empty.
    EXPECT_EQ(Cell(f, 0, "icon1"), "2");
    EXPECT_EQ(Cell(f, 2, "icon1"), "");
    EXPECT_EQ(Cell(f, 2, "num"), "700");
    EXPECT_EQ(Cell(f, 2, "lv"), "12");
    EXPECT_EQ(Cell(f, 2, "pz"), "Sword");
    EXPECT_STREQ(f->GetFPComp(0, "icon1")->szSprName, "item/3.png");
    EXPECT_FALSE(f->GetFPComp(0, "mb")->bVisible);
    // Row 2 must give listing 3, although that is the second record in the list. Taking the list's
    // item 2 would give listing 4.
    auto* sale = market->RowSale(f, 2);
    ASSERT_NE(sale, nullptr);
    EXPECT_EQ(sale->dwId, 3u);
    // The seconds left are turned into an absolute expiry when the packet is read, by adding the
    // current clock.
    EXPECT_EQ(sale->dwExpire, xnGetSecCount() + 3599);

    // The next page of as many rows keeps nothing of this one in a skipped row.
    const Entry known{8, 0, kPotion, 1, 100, 60, 0};
    // The row count stays at five on purpose, so rows that are reused rather than rebuilt would
    // show leftovers. Row 0 held a potion with a count of 2 before and now holds an unknown item.
    ASSERT_EQ(Feed(NP::CMD_PAGE, Page(5, 0, {{9, 0, 4444, 2, 100, 60, 0}, known, known, known, known})), 1);
    ASSERT_EQ(f->GetFPCnt(), 5);
    EXPECT_EQ(Cell(f, 0, "pz"), "");
    EXPECT_EQ(Cell(f, 0, "icon1"), "");
    // A cleared sprite name may be null or an empty string; both count as cleared.
    EXPECT_STREQ(f->GetFPComp(0, "icon1")->szSprName ? f->GetFPComp(0, "icon1")->szSprName : "", "");
    EXPECT_EQ(market->RowSale(f, 0), nullptr);
}

TEST_F(NASaleMenuTest, NameColoursCoverEveryQuality) {
    ASSERT_EQ(Feed(NP::CMD_PAGE, Page(4, 0,
                                      {{1, 0, kPotion, 1, 500, 60, 0},
                                       {2, 0, kHelmet, 1, 500, 60, 0},
                                       {3, 0, 10003, 1, 500, 60, 0},
                                       {4, 0, kRed, 1, 500, 60, 0}})),
              1);
    // Expected red, green and blue for each row, in the order of the entries fed above.
    const int want[4][3] = {{255, 255, 255}, {0, 133, 207}, {188, 52, 186}, {230, 20, 16}};
    for (int row = 0; row < 4; ++row) {
        DComponent* name = market->pFrameSale->GetFPComp(row, "pz");
        EXPECT_EQ(name->nColorR, want[row][0]) << row;
        EXPECT_EQ(name->nColorG, want[row][1]) << row;
        EXPECT_EQ(name->nColorB, want[row][2]) << row;
    }
}

TEST_F(NASaleMenuTest, OwnListingsCountProceedsAndMarkSoldAndExpired) {
    market->OpenMySale();
    // The list request carries no arguments, yet its payload is 11 zero bytes, and the comparison
    // covers the length as well.
    EXPECT_EQ(Requests(NP::kGroup), (std::vector<std::pair<int, std::vector<uint8_t>>>{{NP::CMD_MINE, std::vector<uint8_t>(11, 0)}}));
    ASSERT_EQ(Feed(NP::CMD_MINE, Mine(4,
                                      {{1, NP::kStateSold, kPotion, 1, 500, 9000, 0},
                                       {2, NP::kStateSold, kSword, 1, 700, 9000, 0},
                                       {3, NP::kStateExpired, kPotion, 1, 200, 9000, 0},
                                       {4, 0, kPotion, 1, 200, 0, 0}})),
              1);
    pMainMenu->Update();
    // Only sold listings add to the proceeds: 500 + 700 = 1200. The expired listing and the one on
    // sale, at 200 each, are left out.
    EXPECT_EQ(market->nProceeds, 1200);
    EXPECT_EQ(market->nMyCount, 4);
    EXPECT_EQ(Caption("jishou", "total"), "1200");
    // The count against the limit of ten includes sold and expired listings, so they take up a
    // place until they are collected or taken back.
    EXPECT_EQ(Caption("jishou", "num1"), "4/10");
    EXPECT_TRUE(ui->GetComponent("jishou", "qc")->bVisible);
    CCtrlFrame* f = market->pFrameMine;
    EXPECT_EQ(Cell(f, 0, "dj"), "");
    EXPECT_EQ(Cell(f, 2, "dj"), "0");
    // A listing on sale with no time left reads as expired, not as a wrapped count.
    EXPECT_EQ(Cell(f, 3, "dj"), "0");
    // Finds the sprite with tag 1 among those attached to a component. It returns an empty string
    // both when no such sprite exists and when its name is null.
    auto tagPic = [](DComponent* c) {
        for (int i = 0; i < c->pListTagSpr->nCount; ++i) {
            auto* s = static_cast<DCompTagSpr*>(c->pListTagSpr->pItems[i]);
            if (s->nTag == 1) return std::string(s->szName ? s->szName : "");
        }
        return std::string();
    };
    EXPECT_EQ(tagPic(f->GetFPComp(0, "icon1")), "MB_PM_YISHOU.png");
    EXPECT_EQ(tagPic(f->GetFPComp(2, "icon1")), "BT_PM_GUOQI.png");
    // The picture follows the state byte, not the time: this listing has state 0 with no time
    // left, so it shows 0 but does not get the expired picture.
    EXPECT_EQ(tagPic(f->GetFPComp(3, "icon1")), "MB_PZ1.png");

    // Collecting sends two requests in this order, the second asking for the list again so that
    // the sold entries can disappear.
    Click("jishou", "qc");
    EXPECT_EQ(Requests(NP::kGroup), (std::vector<std::pair<int, std::vector<uint8_t>>>{
                                        {NP::CMD_COLLECT, std::vector<uint8_t>(11, 0)},
                                        {NP::CMD_MINE, std::vector<uint8_t>(11, 0)}}));
    // Only an expired listing remains. Its price of 200 is not proceeds, so the collect button
    // must go away.
    ASSERT_EQ(Feed(NP::CMD_MINE, Mine(1, {{3, NP::kStateExpired, kPotion, 1, 200, 0, 0}})), 1);
    pMainMenu->Update();
    EXPECT_FALSE(ui->GetComponent("jishou", "qc")->bVisible);
    Click("jishou", "qc");  // nothing to collect: nothing sent
    EXPECT_TRUE(Requests(NP::kGroup).empty());
}

// Sold prices are the server's unsigned values: their sum stops at the most the caption holds
// instead of overflowing, and proceeds that reach it can still be collected.
TEST_F(NASaleMenuTest, ProceedsOfPricesAtTheEndsOfTheRangeSumWithoutOverflow) {
    // The cases sit around 2147483647: a sum that lands on it exactly, sums that pass it, one just
    // below it, and a single price of 2147483648 that is already too large for a signed int.
    const uint32_t kMax = INT32_MAX;
    const struct {
        std::vector<uint32_t> sold;
        const char* total;
    } cases[] = {{{kMax - 1, 1}, "2147483647"},          {{kMax, 1}, "2147483647"},
                 {{kMax - 1, 0}, "2147483646"},          {{UINT32_MAX, UINT32_MAX}, "2147483647"},
                 {{kMax + 1u}, "2147483647"},            {{0, 0}, "0"}};
    market->OpenMySale();
    for (const auto& c : cases) {
        std::vector<Entry> entries;
        for (uint32_t price : c.sold) entries.push_back({uint32_t(entries.size() + 1), NP::kStateSold, kPotion, 1, price, 9000, 0});
        ASSERT_EQ(Feed(NP::CMD_MINE, Mine(uint16_t(entries.size()), entries)), 1);
        pMainMenu->Update();
        EXPECT_EQ(Caption("jishou", "total"), c.total) << c.sold[0];
        // The button depends on the proceeds, not on having sold listings: two sold at price 0
        // leave it hidden, while a capped total keeps it visible.
        EXPECT_EQ(ui->GetComponent("jishou", "qc")->bVisible, std::string(c.total) != "0") << c.sold[0];
    }
}

TEST_F(NASaleMenuTest, SellingStopsAtTenListingsAndPriceHundred) {
    ItemObj* potion = Give(7, kPotion, 25);
    ASSERT_NE(potion, nullptr);
    struct Case {
        int listings, price, count;
        const char* tip;
        bool sent;
    } cases[] = {
        {9, 100, 25, "寄售成功！", true},
        {10, 100, 1, "寄售数量已满，无法再寄售。", false},
        {0, 99, 1, "不支持过低的价格", false},
        {0, 5000, 26, "超过拥有数量", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tip);
        // The listing count is written directly, which saves feeding a list for each case.
        market->nMyCount = c.listings;
        market->RequestSellItem(potion, c.price, c.count);
        EXPECT_EQ(LastTip(), GbkText(c.tip));
        auto sent = Requests(NP::kGroup);
        if (!c.sent) {
            EXPECT_TRUE(sent.empty());
            continue;
        }
        ASSERT_EQ(sent.size(), 2u);
        EXPECT_EQ(sent[0].first, NP::CMD_SELL);
        // The item is named by its index in the bag, 7, not by its item id.
        EXPECT_EQ(sent[0].second, Payload(Bytes().u32(7).u32(uint32_t(c.price)).u32(uint32_t(c.count))));
        EXPECT_EQ(sent[1].first, NP::CMD_MINE);
    }
}

TEST_F(NASaleMenuTest, BuyingNeedsLevelTwentyAndThePricesGold) {
    ASSERT_EQ(Feed(NP::CMD_PAGE, Page(1, 2, {{77, 0, kPotion, 20, 5000, 9000, 0}})), 1);
    // Moves off page 0, so that the later check for page 0 shows the buy really reset it.
    market->nPage = 2;
    market->RequestBuyItem();  // nothing chosen yet
    EXPECT_TRUE(Requests(NP::kGroup).empty());
    ClickPart(market->pFrameSale, 0, "icon1");
    ASSERT_NE(market->GetSelect(), nullptr);
    // Level 19 fails even with enough gold, and 4999 gold fails even at level 20, so each case
    // meets a single refusal.
    struct Case {
        int level;
        uint32_t gold;
        const char* tip;
    } cases[] = {{19, 9999, "等级达到20级开启购买寄售行物品功能"}, {20, 4999, "金币不足"}};
    for (const Case& c : cases) {
        player->level = uint8_t(c.level);
        player->money = c.gold;
        market->RequestBuyItem();
        EXPECT_EQ(LastTip(), GbkText(c.tip));
        EXPECT_TRUE(Requests(NP::kGroup).empty());
    }
    // The price covers the whole listing: 5000 gold buys all 20 potions, with no multiplying by
    // the count.
    player->money = 5000;
    market->RequestBuyItem();
    EXPECT_EQ(Requests(NP::kGroup), (std::vector<std::pair<int, std::vector<uint8_t>>>{
                                        {NP::CMD_BUY, Payload(Bytes().u32(77).u16(20))},
                                        {NP::CMD_SEARCH, Search(0, 0, 0, 0)}}));
    EXPECT_EQ(market->nPage, 0);
    // The search freed the page and the selection with it.
    EXPECT_EQ(market->GetSelect(), nullptr);
}

TEST_F(NASaleMenuTest, TakingBackRefusesSoldListings) {
    ASSERT_EQ(Feed(NP::CMD_MINE, Mine(2, {{5, NP::kStateSold, kPotion, 1, 500, 0, 0}, {6, NP::kStateExpired, kPotion, 3, 500, 0, 0}})), 1);
    ClickPart(market->pFrameMine, 0, "icon1");
    // The refusal comes from the client itself: a tip is shown and no request leaves.
    market->RequestGetMyItem();
    EXPECT_EQ(LastTip(), GbkText("已售物品不可取回"));
    EXPECT_TRUE(Requests(NP::kGroup).empty());
    ClickPart(market->pFrameMine, 1, "icon1");
    market->RequestGetMyItem();
    // Taking back uses the buy command with a count of 0, although the listing holds 3. The count
    // is what sets it apart from a purchase.
    EXPECT_EQ(Requests(NP::kGroup), (std::vector<std::pair<int, std::vector<uint8_t>>>{
                                        {NP::CMD_BUY, Payload(Bytes().u32(6).u16(0))},
                                        {NP::CMD_MINE, std::vector<uint8_t>(11, 0)}}));
    // A new list frees the records the selection pointed into.
    ASSERT_EQ(Feed(NP::CMD_MINE, Mine(0, {})), 1);
    EXPECT_EQ(market->GetSelect(), nullptr);
}

TEST_F(NASaleMenuTest, OnlyTheIconSelectsAndOpensTheTooltip) {
    // The first listing has item index 0 and the second 4321, which decides whether the tooltip
    // can open at once or needs the server.
    ASSERT_EQ(Feed(NP::CMD_PAGE, Page(2, 0, {{1, 0, kPotion, 2, 500, 9000, 0}, {2, 0, kSword, 1, 900, 9000, 4321}})), 1);
    CCtrlFrame* f = market->pFrameSale;
    // Touching the name moves the row highlight but sets no selection, so a highlighted row is no
    // proof that there is something to buy.
    ClickPart(f, 0, "pz");
    EXPECT_TRUE(f->GetFPComp(0, "mb")->bVisible);
    EXPECT_FALSE(f->GetFPComp(1, "mb")->bVisible);
    EXPECT_EQ(market->GetSelect(), nullptr);
    EXPECT_FALSE(pMainMenu->pItemInfoMenu->pForm->bOpened);

    ClickPart(f, 0, "icon1");
    EXPECT_EQ(market->GetSelect(), market->RowSale(f, 0));
    ItemInfoMenu* tip = pMainMenu->pItemInfoMenu;
    EXPECT_TRUE(tip->pForm->bOpened);
    EXPECT_EQ(tip->nMode, 9);
    EXPECT_EQ(tip->pBase, items->GetItemBase(kPotion));
    EXPECT_STREQ(tip->szCustomSpr[0], "BT_GM_CZ.png");
    EXPECT_NE(tip->pfnCustom, nullptr);

    // A listed item with an index is fetched from the server behind the spinner.
    ClickPart(f, 1, "icon1");
    EXPECT_EQ(market->GetSelect(), market->RowSale(f, 1));
    EXPECT_NE(pMainMenu->dwWaitTick, 0u);
    auto asked = Sent(53);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].cmd, 16);
    // Only the first 8 bytes are compared, so this check says nothing about the rest of the
    // payload.
    EXPECT_EQ(std::vector<uint8_t>(asked[0].payload.begin(), asked[0].payload.begin() + 8),
              Payload(Bytes().u32(0).u32(4321)));
}

TEST_F(NASaleMenuTest, FiltersAndPagesSearchFromTheirFirstListing) {
    market->OpenForm();
    EXPECT_EQ(Requests(NP::kGroup), (std::vector<std::pair<int, std::vector<uint8_t>>>{{NP::CMD_SEARCH, Search(0, 0, 0, 0)}}));
    // An empty page still sets the last page to 3, which is what allows the clicks below to go
    // forward.
    ASSERT_EQ(Feed(NP::CMD_PAGE, Page(0, 3, {})), 1);
    DComponent* right = ui->GetComponent("jishou2", "right");
    Click(right);
    Click(right);
    Click(right);
    Click(right);  // already on the last page
    EXPECT_EQ(market->nPage, 3);
    pMainMenu->Update();
    // Pages count from 0 inside and from 1 on screen, so page 3 with last page 3 reads 4/4.
    EXPECT_EQ(Caption("jishou2", "jinbiC4"), "4/4");
    EXPECT_FALSE(right->bVisible);
    EXPECT_TRUE(ui->GetComponent("jishou2", "left")->bVisible);
    auto pages = Requests(NP::kGroup);
    // Four clicks give three searches, for positions 30, 60 and 90. No reply is fed in between, so
    // paging does not wait for one.
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(pages[0].second, Search(0, 0, 0, 30));
    EXPECT_EQ(pages[2].second, Search(0, 0, 0, 90));

    // The kind drop-down opens, and a row sets the kind and searches page 0 again.
    NASaleFilterMenu* drop = pMainMenu->pNASaleFilterMenu;
    Click("jishou2", "xia1");
    ASSERT_TRUE(drop->pForm->bOpened);
    EXPECT_EQ(drop->nType, 0);
    EXPECT_EQ(drop->pFrame->GetFPCnt(), 8);
    ClickPart(drop->pFrame, 3, "qy1");
    EXPECT_FALSE(drop->pForm->bOpened);
    EXPECT_EQ(market->nKindFilter, 3);
    EXPECT_EQ(market->nPage, 0);
    EXPECT_EQ(Caption("jishou2", "qy"), GbkText("宠物技能书"));
    // The wire value differs from the row: row 3 is stored as filter 3 but sent as kind 4.
    // Changing the order of the drop-down rows means checking that mapping too.
    EXPECT_EQ(Requests(NP::kGroup), (std::vector<std::pair<int, std::vector<uint8_t>>>{{NP::CMD_SEARCH, Search(4, 0, 0, 0)}}));
    pMainMenu->Update();
    // No reply has come for the new search, so the total still rests on the last page of the
    // previous one.
    EXPECT_EQ(Caption("jishou2", "jinbiC4"), "1/4");

    // The same button twice closes it; another button swaps it for its own list.
    Click("jishou2", "xia1");
    Click("jishou2", "xia1");
    EXPECT_FALSE(drop->pForm->bOpened);
    Click("jishou2", "xia1");
    Click("jishou2", "xia3");
    EXPECT_TRUE(drop->pForm->bOpened);
    EXPECT_EQ(drop->nType, 2);
    EXPECT_EQ(drop->pFrame->GetFPCnt(), 11);
    ClickPart(drop->pFrame, 10, "x1");  // not a caption: only closes
    EXPECT_FALSE(drop->pForm->bOpened);
    EXPECT_EQ(market->nLvFilter, 0);
}

TEST_F(NASaleMenuTest, MySalesNeedLevelTwentyAndTheChooserOffersFreeBagItems) {
    market->OpenForm();
    player->level = 19;
    // The refused click closes the market as well, which is why the form is opened again before
    // the second try.
    Click("jishou2", "me");
    EXPECT_FALSE(market->pForm->bOpened);
    EXPECT_FALSE(market->pFormMine->bOpened);
    EXPECT_EQ(LastTip(), GbkText("等级达到20级开启寄售功能"));
    player->level = 20;
    market->OpenForm();
    Click("jishou2", "me");
    EXPECT_TRUE(market->pFormMine->bOpened);

    Click("jishou", "js");
    ItemChooseMenu* chooser = pMainMenu->pChatMenu->pItemChoose;
    ASSERT_TRUE(chooser->pForm->bOpened);
    EXPECT_EQ(chooser->GetTipMode(), 9);
    EXPECT_TRUE(chooser->bCompact);
    EXPECT_TRUE(chooser->bLockEquip);
    EXPECT_STREQ(chooser->szBtnSpr[0], "BT_JISHOU1.png");
    ASSERT_NE(chooser->pfnFilter, nullptr);
    ItemObj* free = Give(1, kPotion, 3);
    ItemObj* bound = Give(2, kPotion, 3, ItemObj::PLACE_BAG, 1, 1);
    ItemObj* banked = Give(3, kPotion, 3, ItemObj::PLACE_BANK);
    ItemObj* worn = Give(4, kSword, 1, ItemObj::PLACE_EQUIP);
    // The filter passes an item that is in the bag and not bound. The other three each miss one of
    // these: bound, in the bank, or worn.
    EXPECT_TRUE(chooser->pfnFilter(free, nullptr));
    EXPECT_FALSE(chooser->pfnFilter(bound, nullptr));
    EXPECT_FALSE(chooser->pfnFilter(banked, nullptr));
    EXPECT_FALSE(chooser->pfnFilter(worn, nullptr));

    Click("jishou", "fh");
    EXPECT_FALSE(market->pFormMine->bOpened);
    EXPECT_TRUE(market->pForm->bOpened);
}

TEST_F(NASaleMenuTest, TheSellDialogStartsFromTheItemsStack) {
    NASalePriceMenu* dlg = pMainMenu->pNASalePriceMenu;
    // Opening without an item must leave the dialog closed.
    dlg->OpenForm(nullptr);
    EXPECT_FALSE(dlg->pForm->bOpened);
    ItemObj* sword = Give(1, kSword, 30);
    dlg->OpenForm(sword);
    EXPECT_TRUE(dlg->pForm->bOpened);
    // The starting count is not simply the number owned: the sword given as 30 starts at 1, while
    // the potion given as 25 below starts at 25.
    EXPECT_EQ(Caption("xuanjs", "sl"), "1");
    EXPECT_EQ(Caption("xuanjs", "jg"), "0");
    EXPECT_EQ(Caption("xuanjs", "lv"), GbkText("使用等级:12"));
    EXPECT_EQ(Caption("xuanjs", "buwei"), std::string(szEquipSlot[0]));
    EXPECT_EQ(Caption("xuanjs", "zhiye"), GbkText("职业限制:战士  "));
    EXPECT_EQ(ui->GetComponent("xuanjs", "zhiye")->nColorG, 255);  // job 1 may use it
    dlg->OpenForm(Give(2, kHelmet, 30));
    EXPECT_EQ(ui->GetComponent("xuanjs", "zhiye")->nColorG, 20);   // job 2 only: red
    dlg->OpenForm(Give(3, kPotion, 25));
    EXPECT_EQ(Caption("xuanjs", "sl"), "25");
    EXPECT_EQ(Caption("xuanjs", "buwei"), std::string(szItemType[6]));

    // The pad asks for up to 99999999 and shows what it got.
    Click("xuanjs", "jg");
    EXPECT_EQ(pMainMenu->pGetNumMenu->nMax, 99999999);
    pMainMenu->pGetNumMenu->PressDigit(1);
    pMainMenu->pGetNumMenu->PressDigit(0);
    pMainMenu->pGetNumMenu->PressDigit(0);
    pMainMenu->pGetNumMenu->Confirm();
    EXPECT_EQ(dlg->nPrice, 100);
    EXPECT_EQ(Caption("xuanjs", "jg"), "100");
}

TEST_F(NASaleMenuTest, TheSellDialogChecksCountPriceAndStack) {
    NASalePriceMenu* dlg = pMainMenu->pNASalePriceMenu;
    ItemObj* potion = Give(3, kPotion, 25);
    ItemObj* red = Give(4, kRed, 3);  // stack size 1
    // Each case breaks one rule. Two red items are within the 3 owned, so only the stack size of 1
    // can refuse them. The dialog has its own wording for a low price, different from the one
    // RequestSellItem shows.
    struct Case {
        ItemObj* item;
        int count, price;
        const char* tip;
    } cases[] = {
        {potion, 0, 100, "请输入数量"},
        {potion, 25, 99, "不支持过低价格"},
        {potion, 26, 100, "超过物品拥有数量"},
        {red, 2, 100, "超过物品堆叠数量"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tip);
        dlg->OpenForm(c.item);
        dlg->SetCount(c.count);
        dlg->SetPrice(c.price);
        Click("xuanjs", "js");
        EXPECT_EQ(LastTip(), GbkText(c.tip));
        EXPECT_TRUE(dlg->pForm->bOpened);  // a refusal keeps the dialog and its values
        EXPECT_EQ(dlg->nPrice, c.price);
        EXPECT_TRUE(Requests(NP::kGroup).empty());
    }
    // The whole owned stack at the lowest price goes out; the dialog closes and resets.
    dlg->OpenForm(potion);
    // The count is not set here: opening the form again brought it back to 25, replacing the 2
    // left by the last case.
    dlg->SetPrice(100);
    Click("xuanjs", "js");
    EXPECT_EQ(LastTip(), GbkText("寄售成功！"));
    EXPECT_FALSE(dlg->pForm->bOpened);
    EXPECT_EQ(dlg->nCount, 0);
    EXPECT_EQ(dlg->nItemIndex, 0);
    EXPECT_NE(pMainMenu->dwWaitTick, 0u);
    auto sent = Requests(NP::kGroup);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].second, Payload(Bytes().u32(3).u32(100).u32(25)));
}

// The dialog keeps the item's index: an item gone meanwhile fails the sale instead of being
// read after it was freed.
TEST_F(NASaleMenuTest, AnItemGoneWhileTheDialogIsOpenFailsTheSale) {
    NASalePriceMenu* dlg = pMainMenu->pNASalePriceMenu;
    // The count is left as the dialog filled it in and the price is valid, so the missing item is
    // the one reason for the sale to fail.
    dlg->OpenForm(Give(3, kPotion, 25));
    dlg->SetPrice(500);
    PacketCopy gone(AmzDataManager::kGroup, AmzDataManager::CMD_REMOVED, Bytes().u8(1).i32(3));
    player->amzData->PacketProcess(gone.packet);
    Frame();
    // Confirms that the item is really gone before the button is pressed; otherwise the test would
    // pass through an ordinary sale.
    ASSERT_EQ(player->itemCenter->GetItemByIndex(3), nullptr);
    Click("xuanjs", "js");
    EXPECT_EQ(LastTip(), GbkText("寄售失败"));
    EXPECT_FALSE(dlg->pForm->bOpened);
    EXPECT_TRUE(Requests(NP::kGroup).empty());
}

} // namespace

// The group's numbers and offsets written out as bytes, not through the layout constants the
// test server shares: a slip in those constants shows here.
TEST_F(NASaleMenuTest, TheWireMatchesTheGroupsOwnBytes) {
    const std::vector<uint8_t> page = {
        1, 0,                    // n
        3, 0, 0, 0,              // last page
        0xAA, 0xBB, 0xCC, 0xDD,  // not read
        0x78, 0x56, 0x34, 0x12,  // listing id
        0,                       // state
        0xE9, 0x03,              // item id 1001
        0x05, 0x00,              // count
        0x10, 0x27, 0, 0,        // price 10000
        0x10, 0x0E, 0, 0,        // 3600 seconds left
        0x21, 0x43, 0, 0,        // item index
    };
    ASSERT_EQ(page.size(), 10u + 21u);
    ASSERT_EQ(CenterFixture::Feed(market, 206, 5, page), 1);
    ASSERT_EQ(market->pListSale->nCount, 1);
    const NASaleItem* sale = static_cast<NASaleItem*>(market->pListSale->pItems[0]);
    EXPECT_EQ(sale->dwId, 0x12345678u);
    EXPECT_EQ(sale->byState, 0);
    EXPECT_EQ(sale->wItemId, 1001);
    EXPECT_EQ(sale->wCount, 5);
    EXPECT_EQ(sale->dwPrice, 10000u);
    EXPECT_EQ(sale->dwIndex, 0x4321u);
    EXPECT_EQ(market->nLastPage, 3);
    // My listings: n at offset 0 and the entries from offset 2.
    std::vector<uint8_t> mine = {1, 0};
    // Skips the 10-byte page head and reuses the same 21-byte entry behind the two bytes of n.
    mine.insert(mine.end(), page.begin() + 10, page.end());
    // The state follows two bytes of n and four of the listing id.
    mine[2 + 4] = 8;  // sold
    ASSERT_EQ(CenterFixture::Feed(market, 206, 6, mine), 1);
    ASSERT_EQ(market->pListMine->nCount, 1);
    EXPECT_EQ(static_cast<NASaleItem*>(market->pListMine->pItems[0])->byState, 8);
    EXPECT_EQ(market->nProceeds, 10000);

    // The level is above 20 and the gold equals the price of 10000 exactly, so the purchase below
    // is not refused.
    player->level = 30;
    player->money = 10000;
    // The list of own listings fed above left the market page's records alone, so the sale pointer
    // is still valid here. After the buy it must not be used again.
    ASSERT_EQ(market->SelectRow(market->pFrameSale, 0), sale);
    market->RequestBuyItem();  // the search after it frees the page's records
    market->SearchSellItems(6, 2, 3, 60);
    market->ViewMySales();
    ItemObj* potion = Give(9, kPotion, 25);
    ASSERT_NE(potion, nullptr);
    // Keeps the limit of ten listings out of the way of the sale.
    market->nMyCount = 0;
    market->RequestSellItem(potion, 300, 2);
    // Requests in the order of the calls: the buy with its search, the filtered search, the own
    // list, then the sale with its refresh. Numbers are little-endian, so the price of 300, or
    // 0x012C, goes out as 2C 01 00 00.
    EXPECT_EQ(Requests(206), (std::vector<std::pair<int, std::vector<uint8_t>>>{
                                 {2, {0x78, 0x56, 0x34, 0x12, 5, 0}},
                                 {4, {0, 0, 0, 0, 0, 0, 0}},
                                 {4, {6, 2, 3, 60, 0, 0, 0}},
                                 {6, std::vector<uint8_t>(11, 0)},
                                 {8, {9, 0, 0, 0, 0x2C, 0x01, 0, 0, 2, 0, 0, 0}},
                                 {6, std::vector<uint8_t>(11, 0)},
                             }));
}

namespace {

// A search frees the page's records while its rows still show them until reply 5 comes: a
// touch in between selects nothing and a buy sends nothing; the new page's rows name their
// own listings.
TEST_F(NASaleMenuTest, RowsTouchedBetweenASearchAndItsReplyNameNoFreedListing) {
    // Level and gold are ample, so an empty request list below can only come from the missing
    // selection.
    player->level = 30;
    player->money = 100000;
    ASSERT_EQ(Feed(NP::CMD_PAGE, Page(2, 3, {{41, 0, kPotion, 2, 500, 9000, 0}, {42, 0, kSword, 1, 900, 9000, 0}})), 1);
    CCtrlFrame* f = market->pFrameSale;
    ClickPart(f, 1, "icon1");
    ASSERT_NE(market->GetSelect(), nullptr);
    market->FilterUpdata(1);  // the next page is asked for; the rows stay drawn
    // Called to throw away the search just sent, so that the empty check further down is about the
    // buy alone.
    Requests(NP::kGroup);
    EXPECT_EQ(market->pListSale->nCount, 0);
    EXPECT_EQ(market->GetSelect(), nullptr);
    // The row is still drawn with listing 41, whose record is gone. The lookup must give nothing
    // rather than a stale pointer.
    ClickPart(f, 0, "icon1");
    EXPECT_EQ(market->GetSelect(), nullptr);
    market->RequestBuyItem();
    EXPECT_TRUE(Requests(NP::kGroup).empty());
    // The reply lists another listing in the first row: touching it buys that one.
    ASSERT_EQ(Feed(NP::CMD_PAGE, Page(1, 3, {{43, 0, kPotion, 4, 700, 9000, 0}})), 1);
    ClickPart(f, 0, "icon1");
    market->RequestBuyItem();
    const auto sent = Requests(NP::kGroup);
    ASSERT_FALSE(sent.empty());
    // Only the first request is compared, since a search follows the buy. Listing 43 with its
    // count of 4 shows that the row now leads to the new record.
    EXPECT_EQ(sent[0], (std::pair<int, std::vector<uint8_t>>{NP::CMD_BUY, Payload(Bytes().u32(43).u16(4))}));
}

}  // namespace
