#include "social/FriendFixture.h"

#include <string>
#include <vector>

#include "state/FriendObj.h"
#include "support/GbkText.h"
#include "windows/social/AddFriendMenu.h"
#include "windows/social/ChatMenu.h"
#include "windows/social/FRequestMenu.h"
#include "windows/social/FriendChooseMenu.h"
#include "windows/social/MailMenu.h"

namespace {

namespace FP = FriendPacket;
using FriendWindowTest = FriendFixture;

std::vector<uint8_t> List(const std::vector<std::vector<uint8_t>>& records, uint16_t count) {
    std::vector<uint8_t> b = {uint8_t(count), uint8_t(count >> 8)};
    for (const auto& r : records) b.insert(b.end(), r.begin(), r.end());
    return b;
}

std::vector<uint8_t> U32s(std::initializer_list<uint32_t> values) {
    Bytes b;
    for (uint32_t v : values) b.u32(v);
    return b;
}

TEST_F(FriendWindowTest, GroupFiftyTwoKeepsTheFriendAndOnlineMapsInStep) {
    FriendMenu* friends = pMainMenu->pFriendMenu;
    // Command 34 before any list filled the online map is swallowed: no one turns online.
    friends->Update();
    EXPECT_EQ(Feed52(FP::CMD_ONLINE, U32s({9})), 1);
    EXPECT_FALSE(player->CheckFriendOnline(9));
    EXPECT_TRUE(player->friendOnline.empty());
    EXPECT_EQ(friends->byDirty, 0);
    EXPECT_EQ(Feed52(FP::CMD_LIST, List({Friend(3, "Bero"), Friend(9, "Aldo")}, 2)), 1);
    // A list that omits a stored friend leaves it; online flags of listed ones go false.
    Feed52(FP::CMD_ONLINELIST, U32s({1, 9}));
    EXPECT_TRUE(player->CheckFriendOnline(9));
    Feed52(FP::CMD_LIST, List({Friend(9, "Aldo")}, 1));
    EXPECT_EQ(player->friends.count(3), 1u);
    EXPECT_FALSE(player->CheckFriendOnline(9));
    // Two toggles: offline, then online again; an absent id turns online.
    Feed52(FP::CMD_ONLINELIST, U32s({1, 9}));
    Feed52(FP::CMD_ONLINE, U32s({9}));
    EXPECT_FALSE(player->CheckFriendOnline(9));
    Feed52(FP::CMD_ONLINE, U32s({9}));
    EXPECT_TRUE(player->CheckFriendOnline(9));
    Feed52(FP::CMD_ONLINE, U32s({77}));
    EXPECT_TRUE(player->CheckFriendOnline(77));
    // Short payloads are consumed and change nothing; counts past the payload take what fits.
    const size_t before = player->friends.size();
    EXPECT_EQ(Feed52(FP::CMD_REMOVE, {9, 0, 0}), 1);
    EXPECT_EQ(Feed52(FP::CMD_ADD, std::vector<uint8_t>(FP::kFriendSize - 1, 0)), 1);
    EXPECT_EQ(Feed52(FP::CMD_LIST, {5}), 1);
    EXPECT_EQ(player->friends.size(), before);
    EXPECT_EQ(Feed52(FP::CMD_LIST, List({Friend(20, "Cato"), Friend(21, "Dace")}, 40)), 1);
    EXPECT_EQ(player->friends.size(), before + 2);
    EXPECT_EQ(Feed52(FP::CMD_ONLINELIST, {200, 0, 0, 0, 20, 0, 0, 0, 21, 0}), 1);
    EXPECT_TRUE(player->CheckFriendOnline(20));
    EXPECT_FALSE(player->CheckFriendOnline(21));
    EXPECT_EQ(Feed52(FP::CMD_NOTHING, {}), 1);
    // Commands that are not the friends' pass on.
    EXPECT_EQ(Feed52(5, {}), 0);
    EXPECT_EQ(Feed52(FP::CMD_DELETE, U32s({9})), 0);
}

TEST_F(FriendWindowTest, TheFriendAndOnlineMapsStopAtTheMostOneListCanName) {
    const size_t kMax = FriendMenu::kMaxFriends;
    constexpr uint32_t kNew = 0x10000000;
    const struct Case {
        const char* what;
        uint8_t cmd;
        std::vector<uint8_t> payload;
        bool friends, online;  // the maps a new player grows
    } cases[] = {
        {"added", FP::CMD_ADD, Friend(kNew, "Newa"), true, false},
        {"listed", FP::CMD_LIST, List({Friend(kNew, "Newa")}, 1), true, true},
        {"turned online", FP::CMD_ONLINE, U32s({kNew}), false, true},
        {"listed online", FP::CMD_ONLINELIST, U32s({1, kNew}), false, true},
    };
    for (const Case& c : cases) {
        for (size_t held : {kMax - 1, kMax, kMax + 1}) {
            SCOPED_TRACE(std::string(c.what) + " " + std::to_string(held));
            // held - 1 players there (id 1 among them), then one more.
            player->friends.clear();
            player->friendOnline.clear();
            for (uint32_t uin = 1; uin < held; ++uin) {
                player->friends[int32_t(uin)] = FriendObj{};
                player->friendOnline[uin] = false;
            }
            EXPECT_EQ(Feed52(c.cmd, c.payload), 1);
            const size_t before = held - 1, grown = std::min(held, kMax);
            EXPECT_EQ(player->friends.size(), c.friends ? grown : before);
            EXPECT_EQ(player->friendOnline.size(), c.online ? grown : before);
            EXPECT_EQ(player->friends.count(int32_t(kNew)), c.friends && held <= kMax ? 1u : 0u);
            // One already there still changes at the bound.
            Feed52(FP::CMD_LIST, List({Friend(1, "Olda")}, 1));
            EXPECT_STREQ(player->friends[1].szName, "Olda");
        }
    }
}

TEST_F(FriendWindowTest, RecordsAreReadAtTheirFixedOffsets) {
    // Built byte by byte at the offsets of the wire, not through the layout shared with the
    // test server, so that a wrong shared offset shows here.
    std::vector<uint8_t> f(49, 0);
    f[0] = 0x2A, f[1] = 0x01;                                   // player id 298
    std::memcpy(&f[4], "Nameofsixteen16!", 16);                // name, no terminator
    f[20] = 33;                                                 // level
    f[21] = 4;                                                  // VIP level
    f[22] = 0;                                                  // a friend
    f[23] = 0x01, f[24] = 0x00, f[25] = 0x02, f[26] = 0x00;     // gift word 0x00020001
    std::memcpy(&f[27], "Guildnametwentybyte!", 20);           // guild, no terminator
    f[47] = 3;                                                  // job
    f[48] = 2;                                                  // country
    PacketCopy added(52, 1, f);
    EXPECT_EQ(pMainMenu->pFriendMenu->PacketProcess(added.packet), 1);
    ASSERT_EQ(player->friends.count(298), 1u);
    const FriendObj& got = player->friends[298];
    const uint32_t uin = got.dwUin;
    EXPECT_EQ(uin, 298u);
    EXPECT_EQ(std::string(got.szName, 16), "Nameofsixteen16!");
    EXPECT_EQ(got.byLv, 33);
    EXPECT_EQ(got.byVipLv, 4);
    EXPECT_EQ(got.byRelation, 0);
    const uint32_t gift = got.dwGiftState;  // the record is packed: read the field by value
    EXPECT_EQ(gift, 0x00020001u);
    EXPECT_EQ(std::string(got.szHomeName, 20), "Guildnametwentybyte!");
    EXPECT_EQ(got.byJob, 3);
    EXPECT_EQ(got.byCountry, 2);
    // A friend request (47 bytes) reaches the request window with every field in place.
    std::vector<uint8_t> r(47, 0);
    r[0] = 0x10, r[1] = 0x27;                                   // player id 10000
    std::memcpy(&r[4], "Asker", 5);
    r[24] = 1;                                                  // country
    r[25] = 41;                                                 // level
    r[26] = 4;                                                  // job
    std::memcpy(&r[27], "Hall", 4);
    PacketCopy request(52, 32, r);
    EXPECT_EQ(pMainMenu->pFriendMenu->PacketProcess(request.packet), 1);
    FRequestMenu* requests = pMainMenu->pFRequestMenu;
    ASSERT_EQ(requests->GetCount(), 1);
    const SuitFriend& asker = requests->vRequests[0];
    const uint32_t askerUin = asker.dwUin;
    EXPECT_EQ(askerUin, 10000u);
    EXPECT_STREQ(asker.szName, "Asker");
    EXPECT_EQ(asker.byCountry, 1);
    EXPECT_EQ(asker.byLv, 41);
    EXPECT_EQ(asker.byJob, 4);
    EXPECT_STREQ(asker.szHomeName, "Hall");
    // An invitation (26 bytes) asks with the level and name it carries and answers with its ids.
    Connect();
    std::vector<uint8_t> inv(26, 0);
    inv[0] = 2;                                                 // a duel
    inv[1] = 0x05;                                              // request id 5
    inv[5] = 0x09;                                              // inviter 9
    std::memcpy(&inv[9], "Duelist", 7);
    inv[25] = 27;                                               // level
    PacketCopy invite(52, 10, inv);
    EXPECT_EQ(pMainMenu->pFriendMenu->PacketProcess(invite.packet), 1);
    EXPECT_EQ(AskText(), GbkText("27级的Duelist 要求切磋,确定?"));
    Answer(1);
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].group, 52);
    EXPECT_EQ(sent[0].cmd, 11);
    EXPECT_EQ(sent[0].payload, (std::vector<uint8_t>{5, 0, 0, 0, 9, 0, 0, 0, 2, 1}));
}

TEST_F(FriendWindowTest, RowsListOnlineFriendsFirstWithTheirTextsBounded) {
    DForm* form = Form("haoyou");
    FriendMenu* friends = pMainMenu->pFriendMenu;
    friends->Open(0);
    // A full 16-byte name and a 20-byte guild have no terminator on the wire.
    std::vector<uint8_t> full = Friend(3, "ABCDEFGHIJKLMNOP", 0, 0, 7, 5);
    std::memcpy(&full[FP::kFriendHome], "GGGGGGGGGGGGGGGGGGGG", 20);
    Feed52(FP::CMD_LIST, List({full, Friend(9, GbkText("林风"), 0, 0, 2, 1), Friend(5, "Asks", 0, 3)}, 3));
    Feed52(FP::CMD_ONLINELIST, U32s({1, 9}));
    box->pfnCallback = nullptr;
    friends->Update();
    ASSERT_EQ(form->pFrame->GetFPCnt(), 2);
    EXPECT_EQ(RowCaption(form, 0, "name"), GbkText("林风"));
    EXPECT_EQ(RowCaption(form, 0, "job"), GbkText("法师"));
    EXPECT_EQ(RowCaption(form, 1, "name"), "ABCDEFGHIJKLMNOP");
    EXPECT_EQ(RowCaption(form, 1, "org"), "GGGGGGGGGGGGGGGGGGGG");
    // A job above 4 or a country above 2 shows empty.
    EXPECT_EQ(RowCaption(form, 1, "job"), "");
    EXPECT_EQ(RowCaption(form, 1, "gj"), "");
    EXPECT_EQ(friends->nSelect, 0);
    // The friend asking to become one is asked about at every refresh; the answer names him.
    EXPECT_EQ(AskText(), GbkText("Asks申请成为你的好友,是否同意?"));
    Connect();
    Answer(1);
    EXPECT_EQ(TakeLastTip(), GbkText("成功添加该玩家"));
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].cmd, FP::CMD_ANSWER);
    EXPECT_EQ(sent[0].payload, (std::vector<uint8_t>{0, 0, 0, 0, 5, 0, 0, 0, 0, 1}));
    Feed52(FP::CMD_CHANGE, Friend(9, GbkText("林风")));
    friends->Update();
    Answer(0);
    EXPECT_EQ(TakeLastTip(), GbkText("拒绝该玩家成功"));
    EXPECT_EQ(Sent()[0].payload.back(), 0);
}

TEST_F(FriendWindowTest, GiftMarksReadTheHalfOfTheSmallerIdFirst) {
    DForm* form = Form("haoyou");
    FriendMenu* friends = pMainMenu->pFriendMenu;
    // Player 100: with friend 200 my flags are the low half, with friend 50 the high half.
    const struct {
        uint32_t uin;
        uint32_t gift;
        bool yisong, get1, yi1, zs, lq;
    } cases[] = {
        {200, 0, false, false, false, true, false},
        {200, 1u, true, false, false, false, false},             // I gave
        {200, 1u << 16, false, true, false, true, true},         // the friend gave
        {200, (1u << 16) | 2u, false, false, true, true, false}, // ... and I took
        {50, 1u, false, true, false, true, true},                // the smaller friend gave
        {50, 1u << 16, true, false, false, false, false},        // I, the larger, gave
    };
    for (const auto& c : cases) {
        friends->Clear();
        Feed52(FP::CMD_LIST, List({Friend(c.uin, "Aldo", c.gift)}, 1));
        friends->Update();
        ASSERT_EQ(form->pFrame->GetFPCnt(), 1);
        EXPECT_EQ(RowVisible(form, 0, "yisong"), c.yisong) << c.uin << " " << c.gift;
        EXPECT_EQ(RowVisible(form, 0, "get1"), c.get1) << c.uin << " " << c.gift;
        EXPECT_EQ(RowVisible(form, 0, "yi1"), c.yi1) << c.uin << " " << c.gift;
        EXPECT_EQ(Comp("haoyou", "zs")->bEnable, c.zs) << c.uin << " " << c.gift;
        EXPECT_EQ(Comp("haoyou", "lq")->bEnable, c.lq) << c.uin << " " << c.gift;
    }
}

TEST_F(FriendWindowTest, ButtonsActOnTheSelectedFriend) {
    Connect();
    DForm* form = Form("haoyou");
    FriendMenu* friends = pMainMenu->pFriendMenu;
    Feed52(FP::CMD_LIST, List({Friend(9, "Aldo", 1), Friend(3, "Bero")}, 2));
    Feed52(FP::CMD_ONLINELIST, U32s({1, 9}));
    // Nothing selected: every button but "tj" only tips.
    friends->nSelect = -1;
    for (const char* button : {"del", "zs", "zd", "sl"}) {
        Click("haoyou", button);
        EXPECT_EQ(TakeLastTip(), GbkText("请先选择一个好友")) << button;
    }
    friends->Update();
    ASSERT_EQ(friends->nSelect, 0);
    Click("haoyou", "zs");
    Click("haoyou", "lq");
    Click("haoyou", "zd");
    ClickRow(form, 1, "n1");
    EXPECT_EQ(friends->nSelect, 1);
    ClickRow(form, 0, "get1");  // the row's own friend, whatever is selected
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[0].cmd, FP::CMD_GIVE);
    EXPECT_EQ(sent[0].payload, U32s({9}));
    EXPECT_EQ(sent[1].cmd, FP::CMD_TAKE);
    EXPECT_EQ(sent[2].group, 50);
    EXPECT_EQ(sent[2].cmd, 31);
    EXPECT_EQ(sent[3].cmd, FP::CMD_TAKE);
    EXPECT_EQ(sent[3].payload, U32s({9}));
    // Deleting asks first; OK tips, sends 52/6 and moves the selection up.
    Click("haoyou", "del");
    EXPECT_EQ(AskText(), GbkText("确定删除好友？"));
    Answer(0);
    EXPECT_TRUE(Sent().empty());
    Click("haoyou", "del");
    Answer(1);
    EXPECT_EQ(TakeLastTip(), GbkText("删除该玩家成功"));
    sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].cmd, FP::CMD_DELETE);
    EXPECT_EQ(sent[0].payload, U32s({3}));
    EXPECT_EQ(friends->nSelect, 0);
    // From row 0 the selection is gone until the next refresh selects row 0 again.
    Click("haoyou", "del");
    Answer(1);
    EXPECT_EQ(friends->nSelect, -1);
    EXPECT_EQ(Sent()[0].payload, U32s({9}));
    Feed52(FP::CMD_REMOVE, U32s({3}));
    friends->Update();
    EXPECT_EQ(friends->nSelect, 0);
    // Private chat opens the chat window on the friend.
    Click("haoyou", "sl");
    EXPECT_STREQ(pMainMenu->pChatMenu->szTarget, "Aldo");
    // "tj" opens the search and asks for recommendations.
    Click("haoyou", "tj");
    EXPECT_TRUE(Form("haoyou2")->bOpened);
    sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].cmd, FP::CMD_SUITASK);
    EXPECT_EQ(sent[0].payload, std::vector<uint8_t>(11, 0));
}

// The rows keep their friends' ids: a friend the server removes (52/3) while the rows still
// show it is never read through its row, and the deletion asked about names the friend the
// question named, or nothing once that friend is gone.
TEST_F(FriendWindowTest, RowsAndTheDeleteQuestionOfARemovedFriendNameNoOtherFriend) {
    Connect();
    DForm* form = Form("haoyou");
    FriendMenu* friends = pMainMenu->pFriendMenu;
    Feed52(FP::CMD_LIST, List({Friend(9, "Aldo", 1), Friend(3, "Bero", 1)}, 2));
    Feed52(FP::CMD_ONLINELIST, U32s({2, 9, 3}));
    friends->Update();
    ClickRow(form, 1, "n1");
    ASSERT_NE(friends->GetSelected(), nullptr);
    const uint32_t asked = friends->GetSelected()->dwUin;
    Click("haoyou", "del");
    ASSERT_EQ(AskText(), GbkText("确定删除好友？"));
    Feed52(FP::CMD_REMOVE, U32s({asked}));  // the rows are not redrawn yet
    EXPECT_EQ(friends->GetSelected(), nullptr);
    ClickRow(form, 1, "get1");
    Answer(1);
    EXPECT_TRUE(Sent().empty());
    friends->Update();
    ASSERT_NE(friends->RowFriend(0), nullptr);
    EXPECT_NE(friends->RowFriend(0)->dwUin, asked);
    EXPECT_EQ(friends->RowFriend(1), nullptr);
}

TEST_F(FriendWindowTest, AddingByNameTakesOneToEighteenBytes) {
    Connect();
    AddFriendMenu* add = pMainMenu->pAddFriendMenu;
    const std::string name18 = GbkText("林风林风林风林风林");  // 18 bytes
    ASSERT_EQ(name18.size(), 18u);
    const struct {
        std::string text;
        bool sent;
    } cases[] = {{"", false}, {name18, true}, {name18 + "x", false}, {"90001", true}};
    for (const auto& c : cases) {
        add->Open();
        Sent();
        Comp("haoyou2", "name")->SetEdit(c.text.c_str());
        Click("haoyou2", "tj");
        const auto sent = Sent();
        if (!c.sent) {
            EXPECT_TRUE(sent.empty()) << c.text;
            EXPECT_EQ(TakeLastTip(), GbkText("输入的字符太长或者太短"));
            EXPECT_TRUE(Form("haoyou2")->bOpened);
            continue;
        }
        ASSERT_EQ(sent.size(), 1u) << c.text;
        EXPECT_EQ(sent[0].cmd, FP::CMD_ADDNAME);
        std::vector<uint8_t> expect(FP::kAddNameSize, 0);
        std::memcpy(&expect[1], c.text.data(), c.text.size());
        EXPECT_EQ(sent[0].payload, expect);
        EXPECT_FALSE(Form("haoyou2")->bOpened);
    }
}

TEST_F(FriendWindowTest, RecommendationsFillFromSixSlotsAndAreAddedOneOrAllAtOnce) {
    Connect();
    AddFriendMenu* add = pMainMenu->pAddFriendMenu;
    add->Open();
    Sent();
    std::vector<uint8_t> six;
    for (uint32_t uin : {0u, 11u, 0u, 12u, 13u, 0u}) {
        std::vector<uint8_t> s = Suit(uin, uin ? "P" + std::to_string(uin) : "");
        six.insert(six.end(), s.begin(), s.end());
    }
    EXPECT_EQ(Feed52(FP::CMD_SUITS, six), 1);
    ASSERT_EQ(add->vSuits.size(), 3u);
    add->Update();
    DForm* form = Form("haoyou2");
    EXPECT_EQ(RowCaption(form, 1, "name1"), "P12");
    EXPECT_EQ(RowCaption(form, 1, "lvl1"), "12");
    EXPECT_EQ(RowCaption(form, 1, "job1"), GbkText("法师"));
    // The selection stays on its index: the next player becomes selected.
    ClickRow(form, 1, "n1");
    EXPECT_EQ(add->nSelect, 1);
    Click("haoyou2", "jia");
    ASSERT_EQ(add->vSuits.size(), 2u);
    const uint32_t next = add->vSuits[1].dwUin;
    EXPECT_EQ(next, 13u);
    Click("haoyou2", "quan");
    add->Update();
    EXPECT_TRUE(add->vSuits.empty());
    EXPECT_FALSE(Comp("haoyou2", "quan")->bVisible);
    EXPECT_FALSE(Comp("haoyou2", "jia")->bVisible);
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].payload, U32s({12}));
    EXPECT_EQ(sent[1].payload, U32s({11}));
    EXPECT_EQ(sent[2].payload, U32s({13}));
    for (const auto& r : sent) EXPECT_EQ(r.cmd, FP::CMD_SUITADD);
    // A list cut short is dropped whole: the one before stays, a byte short of six too.
    Feed52(FP::CMD_SUITS, six);
    ASSERT_EQ(add->vSuits.size(), 3u);
    for (size_t size : {FP::kSuitSize * 2 + 5, FP::kSuitSize * 6 - 1}) {
        std::vector<uint8_t> cut(six.begin(), six.begin() + long(size));
        EXPECT_EQ(Feed52(FP::CMD_SUITS, cut), 1);
        EXPECT_EQ(add->vSuits.size(), 3u) << size;
    }
}

TEST_F(FriendWindowTest, RequestsAreQueuedOnceAndTheHundredAndFirstDropsTheOldest) {
    Connect();
    FRequestMenu* requests = pMainMenu->pFRequestMenu;
    for (uint32_t uin = 1; uin <= 100; ++uin) Feed52(FP::CMD_REQUEST, Suit(uin, "R"));
    Feed52(FP::CMD_REQUEST, Suit(50, "R"));  // already waiting
    ASSERT_EQ(requests->GetCount(), 100);
    Feed52(FP::CMD_REQUEST, Suit(101, "R"));
    ASSERT_EQ(requests->GetCount(), 100);
    const uint32_t oldest = requests->vRequests.front().dwUin, newest = requests->vRequests.back().dwUin;
    EXPECT_EQ(oldest, 2u);
    EXPECT_EQ(newest, 101u);
    // An over-long name is cut inside its field and terminated.
    std::vector<uint8_t> longName = Suit(500, std::string(20, 'N'));
    Feed52(FP::CMD_REQUEST, longName);
    EXPECT_LT(std::strlen(requests->vRequests.back().szName), 20u);
    requests->ClearList();
    Feed52(FP::CMD_REQUEST, Suit(7, "Aldo"));
    Feed52(FP::CMD_REQUEST, Suit(8, "Bero"));
    requests->Open();
    requests->Update();
    EXPECT_EQ(RowCaption(Form("haoyousq"), 1, "name"), "Bero");
    // "ok" past the end sends nothing; on a row it answers 1, "no" answers 0.
    requests->nSelect = 2;
    Click("haoyousq", "ok");
    EXPECT_TRUE(Sent().empty());
    ClickRow(Form("haoyousq"), 1, "n1");
    Click("haoyousq", "ok");
    requests->nSelect = 0;
    Click("haoyousq", "no");
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].cmd, FP::CMD_REQANSWER);
    EXPECT_EQ(sent[0].payload, (std::vector<uint8_t>{8, 0, 0, 0, 1}));
    EXPECT_EQ(sent[1].payload, (std::vector<uint8_t>{7, 0, 0, 0, 0}));
    EXPECT_EQ(requests->GetCount(), 0);
}

TEST_F(FriendWindowTest, TheChooserFillsOnlyTheRecipientOfTheMailBeingWritten) {
    Feed52(FP::CMD_LIST, List({Friend(9, "Aldo"), Friend(3, "Bero"), Friend(5, "Asks", 0, 3)}, 3));
    FriendChooseMenu* chooser = pMainMenu->pFriendChooseMenu;
    DForm* form = Form("youjianhy");
    EXPECT_EQ(form->byZOrder, 150);
    chooser->nSelect = -1;
    chooser->byDirty = 0;
    Click("youjianhy", "xx");
    EXPECT_EQ(TakeLastTip(), GbkText("请先选择一个好友"));
    chooser->Open();
    chooser->Update();
    ASSERT_EQ(form->pFrame->GetFPCnt(), 2);  // ascending ids, the asking entry left out
    EXPECT_EQ(RowCaption(form, 0, "name"), "Bero");
    ClickRow(form, 1, "n1");
    EXPECT_EQ(chooser->nSelect, 1);
    // The write form is open with a text and gold: only the recipient changes.
    DForm* write = Form("youjian2");
    write->Open(1);
    Comp("youjian2", "neirong")->SetEdit("hello");
    Comp("youjian2", "jinbi2")->SetCaption("300", 0);
    Click("youjianhy", "xx");
    EXPECT_STREQ(Comp("youjian2", "name")->GetEdit(), "Aldo");
    EXPECT_STREQ(Comp("youjian2", "neirong")->GetEdit(), "hello");
    EXPECT_EQ(Caption("youjian2", "jinbi2"), "300");
    EXPECT_FALSE(form->bOpened);
    // A friend removed since opening fills nothing; a closed write form opens cleared.
    chooser->Open();
    chooser->Update();
    Feed52(FP::CMD_REMOVE, U32s({3}));
    chooser->Select(0);
    Comp("youjian2", "name")->SetEdit("kept");
    Click("youjianhy", "xx");
    EXPECT_STREQ(Comp("youjian2", "name")->GetEdit(), "kept");
    write->Close();
    chooser->Open();
    chooser->Update();
    chooser->Select(0);
    Click("youjianhy", "xx");
    EXPECT_TRUE(write->bOpened);
    EXPECT_STREQ(Comp("youjian2", "name")->GetEdit(), "Aldo");
    EXPECT_STREQ(Comp("youjian2", "neirong")->GetEdit(), "");
}

}  // namespace
