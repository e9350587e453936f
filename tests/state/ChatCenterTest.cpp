/*
 * Drives the chat center with hand-built packets of group 202 and checks where each line,
 * announcement and shown item ends up. Payloads are composed as bytes, wrapped in a PacketCopy and
 * given straight to PacketProcess; the page, recent, system, banner and shown-item lists are then
 * read back. Separate fixtures add what some cases need: item tables for shown items, a map with
 * players for speech bubbles, and a loopback server for outgoing requests. The block switches live
 * in the shared UserDefaults store, so the fixtures for incoming lines and bubbles turn them off
 * before they construct a ChatCenter, which reads them at that moment.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "StateFixture.h"
#include "core/xnList.h"
#include "data/ItemConfig.h"
#include "engine/base/FileUtils.h"
#include "engine/storage/UserDefaults.h"
#include "net/PacketCenter.h"
#include "state/ChatCenter.h"
#include "state/ChatInfo.h"
#include "state/ChatPacket.h"
#include "state/ItemCenter.h"
#include "state/ItemObj.h"
#include "StatePackets.h"
#include "support/FakeGameServer.h"
#include "support/PacketPump.h"
#include "support/ScopedResourceRoot.h"
#include "support/TempDir.h"
#include "ui/SpecialTextCenter.h"
#include "ui/ToopTip9Spr.h"
#include "world/WorldFixture.h"

namespace CP = ChatPacket;

namespace {

// A chat line as the server sends it (command 1).
Bytes Line(uint8_t type, const std::string& text, uint32_t uin = 7, uint32_t links = 0, const std::string& name = "Ann") {
    // The defaults give every field a recognisable value: link k carries show id 100 + k and item
    // id 5000 + k, so a link read from the wrong slot is noticed. All five link slots are written
    // whatever `links` claims, which keeps the text at the same offset and lets a test send a
    // false count.
    Bytes b;
    b.u8(type).u8(0).text(name, 20).u32(uin).u8(2).text("Bob", 20).u32(8).u8(0).u32(links);
    for (int k = 0; k < 5; k++) b.u32(100 + k).u32(5000 + k);
    return b.text(text, 512);
}

// There is no bounds check, so the tests assert the list's count before they index into it.
const ChatInfo* At(xnList* list, int i) { return static_cast<const ChatInfo*>(list->pItems[i]); }

// Incoming chat without a world, a player record or a connection; the lists are inspected directly
// on a ChatCenter owned by the fixture.
class ChatCenterTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* store = engine::UserDefaults::getInstance();
        // Must come before the constructor below: a switch left on by an earlier test, such as the
        // one that saves switches 3 and 8, would otherwise block lines here.
        for (int i = 1; i <= 8; i++) store->setBoolForKey("chatsystemset" + std::to_string(i), false);
        chat = new ChatCenter();
    }
    void TearDown() override { delete chat; }
    // Returns what PacketProcess returns: 1 when the group is the chat's own, even if the payload
    // was dropped, so a test has to look at the lists to know whether a line was kept.
    int Feed(uint8_t cmd, const std::vector<uint8_t>& payload) {
        PacketCopy p(CP::kGroup, cmd, payload);
        return chat->PacketProcess(p.packet);
    }
    ChatCenter* chat = nullptr;
};

TEST_F(ChatCenterTest, LinesLandInThePageOfTheirTypeAndInAllAndRecent) {
    // Pairs of wire type and page. The two numberings differ from 3 on (type 3 goes to page 6,
    // type 4 to page 3), and types without a page of their own, here 7 and 9, fall back to page 0.
    const struct { uint8_t type; int page; } cases[] = {
        {0, 0}, {1, 1}, {2, 2}, {3, 6}, {4, 3}, {5, 5}, {6, 4}, {7, 0}, {9, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.type));
        // Types 0, 7 and 9 share page 0, so the new line is found relative to the count before it,
        // not at index 0.
        const int before = chat->pListPage[c.page]->nCount;
        // Cleared for each case, so that every single line has to raise both flags again.
        chat->byPageChanged = chat->byRecentChanged = 0;
        EXPECT_EQ(Feed(CP::CMD_MESSAGE, Line(c.type, "hi")), 1);
        ASSERT_EQ(chat->pListPage[c.page]->nCount, before + 1);
        const ChatInfo* got = At(chat->pListPage[c.page], before);
        EXPECT_EQ(got->byType, c.type);
        EXPECT_STREQ(got->szName, "Ann");
        EXPECT_STREQ(got->szTargetName, "Bob");
        EXPECT_EQ(got->bySenderVip, 2);
        EXPECT_STREQ(got->szText, "hi");
        EXPECT_EQ(chat->byPageChanged, 1);
        EXPECT_EQ(chat->byRecentChanged, 1);
    }
    // Nine cases make nine lines in the page of all, while the recent list has already dropped
    // five; its last slot, 3, holds the final case.
    EXPECT_EQ(chat->pListPage[ChatCenter::kPageAll]->nCount, 9);
    EXPECT_EQ(chat->pListRecent->nCount, ChatCenter::kMaxRecent);
    EXPECT_EQ(At(chat->pListRecent, 3)->byType, 9);
}

TEST_F(ChatCenterTest, PagesKeep34LinesAndRecentFourDroppingTheOldest) {
    for (int n = 1; n <= 33; n++) Feed(CP::CMD_MESSAGE, Line(1, "w" + std::to_string(n)));
    EXPECT_EQ(chat->pListPage[1]->nCount, 33);
    Feed(CP::CMD_MESSAGE, Line(1, "w34"));
    EXPECT_EQ(chat->pListPage[1]->nCount, 34);
    EXPECT_STREQ(At(chat->pListPage[1], 0)->szText, "w1");
    Feed(CP::CMD_MESSAGE, Line(1, "w35"));
    EXPECT_EQ(chat->pListPage[1]->nCount, 34);
    EXPECT_STREQ(At(chat->pListPage[1], 0)->szText, "w2");
    EXPECT_EQ(chat->pListPage[7]->nCount, 34);
    ASSERT_EQ(chat->pListRecent->nCount, 4);
    // After 35 lines the last four remain: 35 - 4 + 1 = 32, hence w32 to w35.
    EXPECT_STREQ(At(chat->pListRecent, 0)->szText, "w32");
    EXPECT_STREQ(At(chat->pListRecent, 3)->szText, "w35");
}

TEST_F(ChatCenterTest, BlockSwitchesDropLinesEverywhereButNeverSystemLines) {
    // Switches are indexed by page, not by wire type. Type 9 lands on page 0 and is stopped by
    // switch 0, yet a type 0 line passes the same switch and still reaches page 0 and the page of
    // all.
    chat->bySysSet[1] = 1;
    chat->bySysSet[0] = 1;
    Feed(CP::CMD_MESSAGE, Line(1, "world"));
    Feed(CP::CMD_MESSAGE, Line(9, "odd"));
    for (int i = 0; i < 8; i++) EXPECT_EQ(chat->pListPage[i]->nCount, 0);
    EXPECT_EQ(chat->pListRecent->nCount, 0);
    Feed(CP::CMD_MESSAGE, Line(0, "system"));
    EXPECT_EQ(chat->pListPage[0]->nCount, 1);
    EXPECT_EQ(chat->pListPage[7]->nCount, 1);
}

TEST_F(ChatCenterTest, SwitchesAreReadFromAndSavedToTheStore) {
    chat->bySysSet[2] = 1;
    chat->bySysSet[7] = 1;
    chat->SaveSystemSet();
    auto* store = engine::UserDefaults::getInstance();
    // Store keys count from 1 and the array from 0, so bySysSet[2] is saved as chatsystemset3 and
    // bySysSet[7] as chatsystemset8.
    EXPECT_TRUE(store->getBoolForKey("chatsystemset3", false));
    EXPECT_TRUE(store->getBoolForKey("chatsystemset8", false));
    // The default is the opposite of the expected value, so a missing key would fail here instead
    // of passing as "off".
    EXPECT_FALSE(store->getBoolForKey("chatsystemset1", true));
    ChatCenter again;
    EXPECT_EQ(again.bySysSet[2], 1);
    EXPECT_EQ(again.bySysSet[7], 1);
    EXPECT_EQ(again.bySysSet[0], 0);
    chat->ClearList();
    EXPECT_EQ(chat->bySysSet[2], 1);  // the switches outlive a return to login
}

TEST_F(ChatCenterTest, MalformedLinesAreBoundedOrDropped) {
    // Short: one byte missing from the text field.
    EXPECT_EQ(Feed(CP::CMD_MESSAGE, Bytes(Line(1, "x")).cut(CP::kMsgSize - 1)), 1);
    // The short line was answered with 1 above, so only the empty list shows that it was dropped.
    EXPECT_EQ(chat->pListPage[7]->nCount, 0);
    // A link count past five is clamped; names and text without a zero stay in their fields.
    Feed(CP::CMD_MESSAGE, Line(1, std::string(600, 'a'), 7, 0xFFFFFFFF, std::string(30, 'n')));
    ASSERT_EQ(chat->pListPage[1]->nCount, 1);
    const ChatInfo* got = At(chat->pListPage[1], 0);
    EXPECT_EQ(got->nLinkCnt, 5);
    // One byte of each field is kept for the terminator: 20 leaves 19 characters of the name, and
    // 512 leaves 511 of the text.
    EXPECT_EQ(std::strlen(got->szName), 19u);
    EXPECT_EQ(std::strlen(got->szText), 511u);
    EXPECT_EQ(got->xLinks[4].dwShowID, 104u);
    EXPECT_EQ(got->xLinks[4].dwItemID, 5004u);
    // The tokens pass through untouched for the windows to draw.
    Feed(CP::CMD_MESSAGE, Line(4, "look /#!WP$ and /#0012!", 7, 1));
    EXPECT_STREQ(At(chat->pListPage[3], 0)->szText, "look /#!WP$ and /#0012!");
    EXPECT_EQ(At(chat->pListPage[3], 0)->nLinkCnt, 1);
}

TEST_F(ChatCenterTest, AnnouncementsQueueByKindAndBannersAlsoShowAsPlainLines) {
    // The payload is one kind byte, a four-byte repeat count, then text up to a zero or the end of
    // the payload. Kind 3 goes to the system queue only; kind 7 goes to the banner queue and is
    // also added to page 0 and the recent list.
    Feed(CP::CMD_SYSTEM, Bytes().u8(3).i32(2).raw("notice").u8(0));
    Feed(CP::CMD_SYSTEM, Bytes().u8(7).i32(1).raw("banner"));  // no terminator: ends at the payload
    ASSERT_EQ(chat->pListSystem->nCount, 1);
    const ChatSystemMsg* m = static_cast<ChatSystemMsg*>(chat->pListSystem->pItems[0]);
    EXPECT_EQ(m->byKind, 3);
    EXPECT_EQ(m->nRepeat, 2);
    EXPECT_STREQ(m->szText, "notice");
    ASSERT_EQ(chat->pListBanner->nCount, 1);
    EXPECT_STREQ(static_cast<ChatSystemMsg*>(chat->pListBanner->pItems[0])->szText, "banner");
    ASSERT_EQ(chat->pListPage[0]->nCount, 1);
    EXPECT_EQ(At(chat->pListPage[0], 0)->byType, CP::TYPE_PLAIN);
    EXPECT_STREQ(At(chat->pListRecent, 0)->szText, "banner");
    // Short header: nothing queued. Over-long text: cut to its field.
    Feed(CP::CMD_SYSTEM, Bytes().u8(3).u16(1));
    // Three bytes cannot fill the five-byte header, so the count stays at the one notice queued
    // earlier, and the long text below becomes entry 1.
    EXPECT_EQ(chat->pListSystem->nCount, 1);
    Feed(CP::CMD_SYSTEM, Bytes().u8(3).i32(1).raw(std::string(900, 'z')));
    EXPECT_EQ(std::strlen(static_cast<ChatSystemMsg*>(chat->pListSystem->pItems[1])->szText), 511u);
}

TEST_F(ChatCenterTest, AnnouncementQueuesAreCappedDroppingTheOldest) {
    // The loop runs once more than the limit, so exactly one entry, n0, is pushed out.
    for (int n = 0; n <= ChatCenter::kMaxSystemMsgs; n++)
        Feed(CP::CMD_SYSTEM, Bytes().u8(1).i32(1).raw("n" + std::to_string(n)).u8(0));
    ASSERT_EQ(chat->pListSystem->nCount, ChatCenter::kMaxSystemMsgs);
    EXPECT_STREQ(static_cast<ChatSystemMsg*>(chat->pListSystem->pItems[0])->szText, "n1");
}

TEST_F(ChatCenterTest, PlainLinesGoToTheSystemPageAndRecent) {
    Feed(CP::CMD_SIMPLE, Bytes().raw("plain"));
    ASSERT_EQ(chat->pListPage[0]->nCount, 1);
    EXPECT_STREQ(At(chat->pListPage[0], 0)->szText, "plain");
    EXPECT_EQ(At(chat->pListPage[0], 0)->szName[0], 0);
    // Unlike a type 0 chat line, a plain line is not copied to the page of all.
    EXPECT_EQ(chat->pListPage[7]->nCount, 0);
    EXPECT_EQ(chat->pListRecent->nCount, 1);
    EXPECT_EQ(Feed(CP::CMD_OFFLINE, {}), 1);
    // An unknown command of the chat's group still counts as handled; only a foreign group, as
    // below, gives 0.
    EXPECT_EQ(Feed(99, {1, 2}), 1);
    PacketCopy other(203, 1, {});
    EXPECT_EQ(chat->PacketProcess(other.packet), 0);
}

// The group's numbers and the 608-byte chat line written out as bytes, not through the layout
// constants the test server shares: a slip in those constants shows here.
TEST_F(ChatCenterTest, TheWireMatchesTheGroupsOwnBytes) {
    // type 0, sender 2 (20 bytes), uin 22, vip 26, addressee 27 (20 bytes), its uin 47, its vip
    // 51, link count 52, links 56 (5 x {show id, item id}), text 96 (512 bytes).
    std::vector<uint8_t> line(608, 0);
    // Writes the lowest byte first, the wire's order. The ids used below have four different bytes
    // (0x01020304 becomes 4, 3, 2, 1), so a swapped order or a shifted offset changes the value
    // read.
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) line[at + size_t(i)] = uint8_t(v >> (8 * i));
    };
    line[0] = 3;
    std::memcpy(&line[2], "Ann", 3);
    put32(22, 0x01020304);
    line[26] = 2;
    std::memcpy(&line[27], "Bob", 3);
    put32(47, 0x0A0B0C0D);
    line[51] = 4;
    put32(52, 1);
    put32(56, 31);
    put32(60, 1001);
    std::memcpy(&line[96], "hi", 2);
    PacketCopy message(202, 1, line);
    ASSERT_EQ(chat->PacketProcess(message.packet), 1);
    ASSERT_EQ(chat->pListPage[6]->nCount, 1);  // the private page
    const ChatInfo* c = At(chat->pListPage[6], 0);
    EXPECT_EQ(c->byType, 3);
    EXPECT_STREQ(c->szName, "Ann");
    EXPECT_EQ(c->dwUin, 0x01020304u);
    EXPECT_EQ(c->bySenderVip, 2);
    EXPECT_STREQ(c->szTargetName, "Bob");
    EXPECT_EQ(c->dwTargetUin, 0x0A0B0C0Du);
    EXPECT_EQ(c->byTargetVip, 4);
    EXPECT_EQ(c->nLinkCnt, 1);
    EXPECT_EQ(c->xLinks[0].dwShowID, 31u);
    EXPECT_EQ(c->xLinks[0].dwItemID, 1001u);
    EXPECT_STREQ(c->szText, "hi");
    line.pop_back();
    PacketCopy cut(202, 1, line);
    chat->PacketProcess(cut.packet);
    EXPECT_EQ(chat->pListPage[6]->nCount, 1) << "one byte short of 608";

    // 4 an announcement: kind 0, repeat 1, text 5; 5 a plain line.
    PacketCopy notice(202, 4, {3, 2, 0, 0, 0, 'n', 'o', 't', 'e', 0});
    chat->PacketProcess(notice.packet);
    ASSERT_EQ(chat->pListSystem->nCount, 1);
    const auto* m = static_cast<const ChatSystemMsg*>(chat->pListSystem->pItems[0]);
    EXPECT_EQ(m->byKind, 3);
    EXPECT_EQ(m->nRepeat, 2);
    EXPECT_STREQ(m->szText, "note");
    PacketCopy plain(202, 5, {'p', 'l', 'a', 'i', 'n'});
    chat->PacketProcess(plain.packet);
    ASSERT_EQ(chat->pListPage[0]->nCount, 1);
    EXPECT_STREQ(At(chat->pListPage[0], 0)->szText, "plain");
}

// Shown items are built by the player's item center from tables of the test's own.
class ChatItemTest : public StateFixture {
protected:
    void SetUp() override {
        StateFixture::SetUp();
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before LoadTable reads it.
        std::ofstream(dir.file("items.txt"), std::ios::binary) << "[100]\ntype=2\n[300]\ntype=6\nnum=20\n";
        items = std::make_unique<ItemConfig>();
        LoadTable(*items, dir.path(), "items.txt");
        chat = player->chatCenter;
    }
    void TearDown() override {
        // Shown items were built from the table and the player's item center, so they are released
        // first, while both still exist. The chat center belongs to the player and is not deleted
        // here.
        chat->ClearList();
        items.reset();
        StateFixture::TearDown();
    }
    // A shown item (202/3) whose data field holds `data` and claims `length` bytes.
    int Shown(uint32_t id, const Bytes& data, uint32_t length, uint8_t found = 1) {
        Bytes b;
        b.u32(id).u32(0).u32(length);
        const std::vector<uint8_t>& d = data;
        // The data field has a fixed width on the wire: shorter data is padded with zeros and
        // longer data cut. `length` is sent as given, which lets a test claim more or fewer bytes
        // than `data` holds.
        for (size_t i = 0; i < CP::kShowDataWidth; i++) b.u8(i < d.size() ? d[i] : 0);
        PacketCopy p(CP::kGroup, CP::CMD_SHOW_ITEM, b.u8(found));
        return chat->PacketProcess(p.packet);
    }
    TempDir dir;
    std::unique_ptr<ItemConfig> items;
    ChatCenter* chat = nullptr;
};

TEST_F(ChatItemTest, ShownItemsAreBuiltFromTheirDataAndKeep29) {
    Bytes sword = ItemDataBytes(0, 41, 100, {3});
    // A length past the slot is cut to it; the extension after the item record is attached.
    EXPECT_EQ(Shown(1, sword, 100000), 1);
    ShowItemObj* one = chat->GetShowInfo(1);
    ASSERT_NE(one, nullptr);
    ASSERT_NE(one->pItem, nullptr);
    EXPECT_EQ(one->pItem->GetVal(ItemObj::VAL_INDEX), 41);
    EXPECT_EQ(one->pItem->GetVal(ItemObj::VAL_BASE), 100);
    EXPECT_EQ(one->pItem->GetStarLv(), 3);
    EXPECT_EQ(player->itemCenter->pListItems->nCount, 0);  // not one of the player's own
    // A length that cuts the extension short keeps the item without it.
    Shown(2, sword, ItemCenter::kItemDataHead + ItemCenter::kExDataSize - 1);
    // One byte less than head plus extension: the item is still built, but its star level reads 0
    // instead of 3.
    ASSERT_NE(chat->GetShowInfo(2)->pItem, nullptr);
    EXPECT_EQ(chat->GetShowInfo(2)->pItem->GetStarLv(), 0);
    // Unreadable data (no item tag, or a base the table lacks) is kept without an item.
    Shown(3, Bytes().u8(2), 256);
    Shown(4, ItemDataBytes(0, 43, 999), 256);
    ASSERT_NE(chat->GetShowInfo(3), nullptr);
    EXPECT_EQ(chat->GetShowInfo(3)->pItem, nullptr);
    EXPECT_EQ(chat->GetShowInfo(4)->pItem, nullptr);
    // Not found: a tip, nothing kept.
    Shown(5, sword, 82, 0);
    EXPECT_EQ(chat->GetShowInfo(5), nullptr);
    // Ids 1 to 4 are already held, two of them without an item, and 5 to 29 add 25 more, which
    // makes 29. The next one, 30, then drops id 1, the oldest.
    for (uint32_t id = 5; id <= 29; id++) Shown(id, ItemDataBytes(0, int(id), 300), 33);
    EXPECT_EQ(chat->pListShowItem->nCount, 29);
    Shown(30, ItemDataBytes(0, 30, 300), 33);
    EXPECT_EQ(chat->pListShowItem->nCount, 29);
    EXPECT_EQ(chat->GetShowInfo(1), nullptr);
    ASSERT_NE(chat->GetShowInfo(30), nullptr);
    EXPECT_EQ(chat->GetShowInfo(30)->pItem->GetVal(ItemObj::VAL_INDEX), 30);
    // A short payload keeps nothing.
    PacketCopy cut(CP::kGroup, CP::CMD_SHOW_ITEM, Bytes().u32(31).u32(0).u32(4).cut(CP::kShowSize - 1));
    EXPECT_EQ(chat->PacketProcess(cut.packet), 1);
    EXPECT_EQ(chat->GetShowInfo(31), nullptr);
}

// Nearby lines over a map with players in view.
class ChatBubbleTest : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        auto* store = engine::UserDefaults::getInstance();
        for (int i = 1; i <= 8; i++) store->setBoolForKey("chatsystemset" + std::to_string(i), false);
        // Created after the switches are cleared, as in ChatCenterTest, and released before the
        // world is torn down.
        chat = std::make_unique<ChatCenter>();
    }
    void TearDown() override {
        chat.reset();
        WorldFixture::TearDown();
    }
    int Feed(const Bytes& line) {
        PacketCopy p(CP::kGroup, CP::CMD_MESSAGE, line);
        return chat->PacketProcess(p.packet);
    }
    // Joins the runs a bubble's text is split into, skipping those without text. It gives an empty
    // string when there is no bubble, so tests check talkBubble itself to tell that apart from an
    // empty bubble.
    static std::string BubbleText(MapAIObj* o) {
        std::string text;
        if (!o->talkBubble) return text;
        xnList* runs = o->talkBubble->pSText->pListSText;
        for (int i = 0; i < runs->nCount; i++) {
            auto* run = static_cast<STextObj*>(runs->pItems[i]);
            if (run->szText) text += run->szText;
        }
        return text;
    }
    std::unique_ptr<ChatCenter> chat;
};

TEST_F(ChatBubbleTest, ANearbyLineShowsAsABubbleOverItsSpeaker) {
    MapAIObj* speaker = AddObj(MAPOBJ_PLAYER, 7);
    MapAIObj* other = AddObj(MAPOBJ_PLAYER, 8);
    // Shares id 7 with the speaker, so a lookup by id alone could pick the wrong object.
    MapAIObj* monster = AddObj(MAPOBJ_MONSTER, 7);
    // Lines of other channels show no bubble.
    Feed(Line(CP::TYPE_WORLD, "world", 7));
    Feed(Line(CP::TYPE_TEAM, "team", 7));
    EXPECT_EQ(speaker->talkBubble, nullptr);
    EXPECT_EQ(Feed(Line(CP::TYPE_NEARBY, "hello there", 7)), 1);
    ASSERT_NE(speaker->talkBubble, nullptr);
    EXPECT_EQ(BubbleText(speaker), "hello there");
    EXPECT_EQ(other->talkBubble, nullptr);
    EXPECT_EQ(monster->talkBubble, nullptr);  // only the player of that id speaks
    // A speaker who is not in view: the line is kept, no bubble anywhere.
    Feed(Line(CP::TYPE_NEARBY, "far away", 9));
    // Counts "hello there" and "far away": keeping a line does not depend on finding its speaker.
    EXPECT_EQ(chat->pListPage[3]->nCount, 2);
    EXPECT_EQ(other->talkBubble, nullptr);
    // A blocked nearby page leaves no bubble either.
    chat->bySysSet[3] = 1;
    // Id 8 is in view and would get a bubble, so its absence comes from the switch alone.
    Feed(Line(CP::TYPE_NEARBY, "hushed", 8));
    EXPECT_EQ(other->talkBubble, nullptr);
    EXPECT_EQ(BubbleText(speaker), "hello there");
}

TEST(ChatChannels, SendChannelsMapToWireTypes) {
    // For channels 0 to 6 this is the reverse of the type-to-page table tested above: channel 3
    // sends type 4, which lands on page 3, and channel 6 sends type 3, which lands on page 6.
    // Channel 7, the page of all, has no type of its own and sends 0.
    const uint8_t expected[] = {0, 1, 2, 4, 6, 5, 3, 0};
    for (int c = 0; c <= 7; c++) EXPECT_EQ(ChatCenter::TypeOfChannel(c), expected[c]) << c;
}

class ChatSendTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(StartAndConnect(server));
    }
    void TearDown() override {
        g_packetCenter.Stop();
        server.Stop();
        // The packet center is global, so its receive ticks would otherwise carry over into the
        // next test.
        g_packetCenter.dwLastRecvTick = g_packetCenter.dwLastMapRecvTick = 0;
    }
    FakeGameServer server;
    ChatCenter chat;
};

TEST_F(ChatSendTest, LinesAndItemRequestsGoOutInTheirLayout) {
    chat.SendMsg(1, "abc", nullptr, 0);
    chat.SendMsg(1, "", nullptr, 0);       // nothing for an empty text
    chat.SendMsg(1, nullptr, nullptr, 0);
    const int items[] = {11, 12, 13, 14, 15, 16, 17};
    chat.SendMsg(4, "x", items, 7);        // at most five links
    chat.RequestForItemInfo(0x01020304);
    // The item request is sent last on the same connection, so once it has arrived the chat lines
    // before it have too, and the list below is complete.
    ASSERT_TRUE(server.WaitForRequest(202, 2));
    std::vector<FakeGameServer::Request> sent;
    for (auto& r : server.Requests())
        if (r.group == 202) sent.push_back(r);
    ASSERT_EQ(sent.size(), 3u);
    // 29 bytes of header, three characters and a terminator make 33. The link slots start at byte
    // 9 and take 5 x 4 bytes, so the text begins at 29 even when no link is sent.
    std::vector<uint8_t> abc(33, 0);
    abc[0] = 1;
    std::memcpy(&abc[29], "abc", 3);
    EXPECT_EQ(sent[0].cmd, 0);
    EXPECT_EQ(sent[0].payload, abc);
    ASSERT_EQ(sent[1].payload.size(), 31u);
    // SendMsg writes its first argument unchanged: 4 goes out as 4, whereas TypeOfChannel(4) would
    // give 6. A caller holding a channel has to map it first.
    EXPECT_EQ(sent[1].payload[0], 4);
    EXPECT_EQ(sent[1].payload[1], 5);
    EXPECT_EQ(sent[1].payload[9], 11);
    // The fifth link sits at 9 + 4 x 4 = 25 and holds 15; items 16 and 17 were left out.
    EXPECT_EQ(sent[1].payload[25], 15);
    EXPECT_EQ(sent[1].payload[29], 'x');
    EXPECT_EQ(sent[2].cmd, 2);
    EXPECT_EQ(sent[2].payload, (std::vector<uint8_t>{4, 3, 2, 1}));
}

} // namespace
