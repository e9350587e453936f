/*
 * Feeds hand-built group 50 packets to a player record and checks what it does with them: team
 * slots, mails, pending requests, forms and the menu windows. Incoming packets go straight into
 * PacketProcess through Send, so tests of received state need no network. Tests that check
 * outgoing requests call Connect first and read them back from the loopback server with Sent.
 * Questions are answered by calling the message box's stored callback, and time moves through the
 * fixture's clock. The interface, the settings store and the packet center are process-wide, so
 * SetUp and TearDown swap or stop them around each test.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "StateFixture.h"
#include "StatePackets.h"
#include "TipCapture.h"
#include "core/xnTime.h"
#include "engine/storage/UserDefaults.h"
#include "net/PacketCenter.h"
#include "state/ItemObj.h"
#include "state/PlayerPacket.h"
#include "support/GbkText.h"
#include "support/PacketPump.h"
#include "support/TempDir.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/DInterface.h"
#include "ui/DToopTipCenter.h"
#include "ui/ToopTip9Spr.h"
#include "windows/hud/AutoMenu.h"
#include "windows/hud/MainMenu.h"
#include "windows/hud/SelObjInfoMenu.h"
#include "windows/social/DropShowMenu.h"
#include "windows/social/FamilyQuestMenu.h"
#include "windows/social/MailMenu.h"
#include "windows/social/MapCopyMenu.h"
#include "windows/social/TeamDropMenu.h"
#include "core/xnList.h"
#include "support/ScopedMainMenu.h"
#include "windows/hud/MyMessageBox.h"

using namespace PlayerPacket;

// The wire's own numbers and offsets, written out rather than taken from the layout
// constants the test server shares: a slip in those constants shows here.
namespace wire {
// The CMD_ values are fed to the record through Send; the REQ_ values are looked for among the
// requests the server recorded. Both kinds are used with group 50.
constexpr uint8_t CMD_ALL_CARDS = 90;
constexpr uint8_t CMD_BET_RESULT = 69;
constexpr uint8_t CMD_COPY_CARDS = 50;
constexpr uint8_t CMD_DUEL_REQUEST = 93;
constexpr uint8_t CMD_FORM = 5;
constexpr uint8_t CMD_FORT_NOTICE = 98;
constexpr uint8_t CMD_GRANT_BUY = 112;
constexpr uint8_t CMD_GRANT_FIX = 111;
constexpr uint8_t CMD_GRANT_SKILL = 109;
constexpr uint8_t CMD_INVITE_INFO = 103;
constexpr uint8_t CMD_LEGION_QUEST = 44;
constexpr uint8_t CMD_LOOT_SHOWN = 88;
constexpr uint8_t CMD_MAIL = 7;
constexpr uint8_t CMD_MAILS_DELETED = 91;
constexpr uint8_t CMD_MAIL_DELETED = 60;
constexpr uint8_t CMD_MAIL_TAKEN = 58;
constexpr uint8_t CMD_MENU_VALUE = 123;
// Also sent by the record to the server, as the marker that closes a Sent() call.
constexpr uint8_t CMD_NOTHING = 10;
constexpr uint8_t CMD_NOTICE_TEXT = 121;
constexpr uint8_t CMD_PLAYER_VIEW = 65;
constexpr uint8_t CMD_TEAM_COPY_ASK = 55;
constexpr uint8_t CMD_TEAM_LOOT = 63;
constexpr uint8_t CMD_TEAM_MEMBER = 30;
constexpr uint8_t CMD_TEAM_SEARCH = 56;
constexpr uint8_t CMD_TEAM_STATE = 29;
constexpr uint8_t REQ_DUEL_ANSWER = 94;
constexpr uint8_t REQ_INVITE = 31;
constexpr uint8_t REQ_TEAM_COPY = 33;
constexpr uint8_t kGroup = 50;
// Offset of the mail text, which is also the shortest complete record: 12 bytes of leading
// numbers, 32 of sender, 1 of state, 4 of gold, three arrays of four 4-byte values (48) and 4 of
// expiry make 101.
constexpr size_t kMailText = 101;
// 1 + 4 + 1 + 1 + 4 + 4 + 1 + 4 + 20 + 1 = 41, the bytes member() writes.
constexpr size_t kTeamMember = 41;
constexpr size_t kViewItemWidth = 128;
// 45 bytes of header, ten item fields of 128 bytes (1280) and ten one-byte item lengths: 45 + 1280
// + 10 = 1335.
constexpr size_t kViewRecord = 1335;
constexpr int kViewSlots = 10;
}  // namespace wire

namespace {

// The player's own id. It also ends the settings keys checked below, such as set_autobuy_4242.
constexpr uint32_t kMe = 4242;

// One team member record of 41 bytes. A name shorter than 20 bytes is padded with zeros; one of
// exactly 20 has no terminator, and the sex byte follows it directly. State 0 stands for somebody
// invited but not joined; the tests give 1 to a joined member and 2 to the one leading.
Bytes member(uint8_t pos, uint32_t uin, uint8_t state, int32_t level, const std::string& name) {
    Bytes b;
    b.u8(pos).u32(uin).u8(9).u8(state).i32(100).i32(200).u8(2).i32(level).text(name, 20).u8(1);
    return b;
}

// One mail record. The three arrays are item ids, counts and tags, with the first and last of four
// places filled so that a shifted read shows. The text runs to the end of the packet with neither
// a length nor a terminator, so an empty text gives a record of exactly 101 bytes.
Bytes mail(uint32_t id, uint8_t state, const std::string& sender, const std::string& text) {
    Bytes b;
    b.u32(id).u32(11).u32(12).text(sender, 32).u8(state).u32(500);
    for (uint32_t v : {30001u, 0u, 0u, 7u}) b.u32(v);
    for (uint32_t v : {2u, 0u, 0u, 1u}) b.u32(v);
    for (uint32_t v : {5u, 0u, 0u, 6u}) b.u32(v);
    b.u32(99999).raw(text);
    return b;
}

// The player record with the main menu over a small interface, the store in a temporary
// file, and a loopback server that records what the record sends.
class TeamMailTest : public StateFixture {
protected:
    // The base SetUp comes first because it creates the player used at the end. The store is
    // reloaded after its path changes, so settings come from the temporary file and not from the
    // previous one. The forms are added before the menus are built, so they are there for whatever
    // the menus look up by name.
    void SetUp() override {
        StateFixture::SetUp();
        store = engine::UserDefaults::getInstance();
        prevStore = store->getFilePath();
        store->setFilePath(dir.path() + "/UserDefault.xml");
        store->reload();
        prevUi = pMainInterface;
        pMainInterface = &ui;
        Form("map", {"mail"});
        Form("zudui", {});
        Form("main7", {});
        Form("bag", {});
        Form("messagebox", {"title", "txt", "ok", "close", "close1"});
        Form("tips", {"tip7", "dui"});
        Form("chakan", {});
        menus.emplace();
        player->uin = kMe;
        player->level = 12;
    }
    // Undoes SetUp in reverse. The network stops while the player still exists, and the menus go
    // while their interface is still the current one. The temporary directory is a member, so it
    // outlives the switch of the store back to its earlier file.
    void TearDown() override {
        if (connected) {
            g_packetCenter.Stop();
            server.Stop();
            // The packet center is global: without this the next test would start with this one's
            // receive times.
            g_packetCenter.dwLastRecvTick = g_packetCenter.dwLastMapRecvTick = 0;
        }
        menus.reset();
        pMainInterface = prevUi;
        store->setFilePath(prevStore);
        store->reload();
        StateFixture::TearDown();
    }
    // The flag is set only after the assertion has passed, so TearDown stops the network just for
    // tests that got a connection.
    void Connect() {
        ASSERT_TRUE(StartAndConnect(server));
        connected = true;
    }
    // Everything the record sent so far in group 50 (up to a marker request).
    std::vector<FakeGameServer::Request> Sent() {
        // Requests arrive in the order they were sent, so once the marker is in, the ones before
        // it are in too. A fixed wait would be slow or unreliable, above all for checking that
        // nothing was sent.
        player->SendCmd(wire::kGroup, wire::CMD_NOTHING);
        // The expected number of markers grows with each call, so a later call cannot be satisfied
        // by an earlier marker. EXPECT is used because gtest's ASSERT macros need a function
        // returning void.
        EXPECT_TRUE(server.WaitForRequest(wire::kGroup, wire::CMD_NOTHING, ++markers));
        std::vector<FakeGameServer::Request> out;
        for (const auto& r : server.Requests())
            if (r.group == wire::kGroup && r.cmd != wire::CMD_NOTHING) out.push_back(r);
        return out;
    }
    // Runs the packet synchronously and returns the record's result. The copy is freed on return,
    // so nothing may keep a pointer into it. Short or unknown packets are expected to return 1 as
    // well; that they were dropped has to be checked on the state.
    int Send(uint8_t cmd, const std::vector<uint8_t>& payload) {
        PacketCopy p(wire::kGroup, cmd, payload);
        return player->PacketProcess(p.packet);
    }
    // Adds a bare form with named components and no table data. The back pointer pForm is set by
    // hand here, and the names are the keys GetForm-style lookups use, as in GetComponent("map",
    // "mail").
    void Form(const char* name, std::initializer_list<const char*> comps) {
        DForm* f = new DForm(name);
        ui.pListForm->Add(f);
        for (const char* c : comps) {
            DComponent* comp = new DComponent(c);
            comp->pForm = f;
            f->pListComp->Add(comp);
        }
    }
    // Takes the tip away, so a second call with no new tip in between gives an empty string. Tests
    // use that to check that a packet showed none.
    std::string LastTip() { return TakeLastTip(); }
    // The text stays in the box after Answer, so a test that needs to know whether a question is
    // open looks at the callback instead.
    std::string AskText() const {
        DComponent* text = pMainMenu->pMessageBox->pText;
        return text && text->szCaption ? text->szCaption : "";
    }
    // Plays the player's click: 1 accepts, 0 refuses. The callback is cleared before it runs, so
    // one that opens another question keeps its new callback, and answering twice without a new
    // question fails at the assertion.
    void Answer(int answer) {
        MainMenu::AskFn fn = pMainMenu->pMessageBox->pfnCallback;
        ASSERT_NE(fn, nullptr);
        pMainMenu->pMessageBox->pfnCallback = nullptr;
        fn(pMainMenu->pMessageBox->pParam, answer);
    }
    // The ids in slot order, with 0 for a free slot, so comparing the list checks positions as
    // well as members.
    std::vector<uint32_t> SlotIds() const {
        std::vector<uint32_t> ids;
        for (const _TeamNet& s : player->team.slots) {
            const uint32_t id = s.dwUin;  // the packed field is not aligned
            ids.push_back(id);
        }
        return ids;
    }

    TempDir dir;
    DInterface ui{nullptr};
    DInterface* prevUi = nullptr;
    engine::UserDefaults* store = nullptr;
    std::string prevStore;
    FakeGameServer server;
    bool connected = false;
    // Optional so that the menus can be built late in SetUp, once the interface is in place, and
    // destroyed early in TearDown.
    std::optional<ScopedMainMenu> menus;
    size_t markers = 0;
};

using Ids = std::vector<uint32_t>;

TEST_F(TeamMailTest, InvitationsBookSlotsOnceAndAlwaysGoOut) {
    Connect();
    player->InvitePlayer(kMe);  // nothing at all
    EXPECT_EQ(SlotIds(), (Ids{0, 0, 0, 0, 0}));
    // The first invitation also books the player: kMe goes to slot 0 and 7 to slot 1, which leaves
    // room for three more.
    player->InvitePlayer(7);
    player->InvitePlayer(7);    // sent again, booked once
    EXPECT_EQ(SlotIds(), (Ids{kMe, 7, 0, 0, 0}));
    for (uint32_t id : {8u, 9u, 10u}) player->InvitePlayer(id);
    player->InvitePlayer(11);   // all five full: sent, not booked
    EXPECT_EQ(SlotIds(), (Ids{kMe, 7, 8, 9, 10}));
    EXPECT_EQ(player->team.slots[1].byState, TeamTable::STATE_INVITED);
    // One counts booked slots, the other joined members. Nobody has joined yet, and the player's
    // own slot does not count as joined either.
    EXPECT_EQ(player->team.GetTeamCount(), 5);
    EXPECT_EQ(player->team.GetTeamedCount(), 0);
    const auto sent = Sent();
    // Six requests for 7, 7, 8, 9, 10 and 11: the repeat and the one without a free slot are sent,
    // the invitation to oneself is not.
    ASSERT_EQ(sent.size(), 6u);
    for (const auto& r : sent) EXPECT_EQ(r.cmd, wire::REQ_INVITE);
    EXPECT_EQ(sent[0].payload, (std::vector<uint8_t>{7, 0, 0, 0}));
    EXPECT_EQ(sent[5].payload, (std::vector<uint8_t>{11, 0, 0, 0}));
}

TEST_F(TeamMailTest, TeamStatesOnTheWire) {
    Connect();
    player->PreTeamPlayer(7);
    player->SendTeamState(4, 3);
    player->SendTeamState(3, nullptr, 0);
    player->SendTeamState(1, "ab", 2);
    // The two-byte GBK character has to go as a whole; cutting through it would send half a
    // character.
    const std::string longName = std::string(18, 'n') + GbkText("林");  // 20 bytes: the last character goes
    player->SendTeamState(1, longName.c_str(), 0);
    EXPECT_EQ(SlotIds(), (Ids{kMe, 7, 0, 0, 0}));
    player->SendTeamState(2, 0);  // refusing empties the slots first
    EXPECT_EQ(SlotIds(), (Ids{0, 0, 0, 0, 0}));
    const auto sent = Sent();
    // Five requests for five SendTeamState calls: PreTeamPlayer books the slots but sends nothing.
    ASSERT_EQ(sent.size(), 5u);
    EXPECT_EQ(sent[0].payload, (std::vector<uint8_t>{4, 3, 3}));
    EXPECT_EQ(sent[1].payload, (std::vector<uint8_t>{3, 0, 0}));
    // State, name length, name, two zero bytes. The numeric form and the null name give three
    // bytes instead.
    EXPECT_EQ(sent[2].payload, (std::vector<uint8_t>{1, 2, 'a', 'b', 0, 0}));
    // 18 bytes of name plus state, length and two zeros make 22. The caller passed length 0 with
    // this name, so the length was taken from the string.
    ASSERT_EQ(sent[3].payload.size(), 18u + 4u);
    EXPECT_EQ(std::string(sent[3].payload.begin() + 2, sent[3].payload.begin() + 20), std::string(18, 'n'));
    EXPECT_EQ(sent[4].payload, (std::vector<uint8_t>{2, 0, 0}));
}

TEST_F(TeamMailTest, MemberRecordsFillTheirSlots) {
    const std::string full(20, 'z');
    struct Case {
        const char* what;
        std::vector<uint8_t> payload;
        Ids ids;
    } cases[] = {
        {"slot 0", member(0, kMe, 2, 30, "me"), {kMe, 0, 0, 0, 0}},
        {"slot 4", member(4, 70, 1, 31, "seven"), {kMe, 0, 0, 0, 70}},
        {"slot 5 does not exist", member(5, 80, 1, 33, "x"), {kMe, 0, 0, 0, 70}},
        {"one byte short", member(2, 90, 1, 33, "x").cut(wire::kTeamMember - 1), {kMe, 0, 0, 0, 70}},
        {"overwrite, full name", member(4, 71, 1, 33, full), {kMe, 0, 0, 0, 71}},
    };
    // The cases build on each other: each expected list includes what the earlier records left, so
    // their order matters.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared before each record, so the check after the loop shows that the last one set it
        // again.
        player->team.byDirty = 0;
        EXPECT_EQ(Send(wire::CMD_TEAM_MEMBER, c.payload), 1);
        EXPECT_EQ(SlotIds(), c.ids);
    }
    const _TeamNet slot = player->team.slots[4];
    // A name of the field's whole 20 bytes is kept whole; the byte after it is the sex.
    EXPECT_EQ(std::string(slot.szName, strnlen(slot.szName, sizeof slot.szName - 1)), full);
    const int state = slot.byState, maxHp = slot.nMaxHp, level = slot.nLv, sex = slot.bySex;
    EXPECT_EQ(state, 1);
    EXPECT_EQ(maxHp, 200);
    EXPECT_EQ(level, 33);
    EXPECT_EQ(sex, 1);
    EXPECT_EQ(player->team.byDirty, 1);
    EXPECT_EQ(player->team.GetLeadID(), kMe);
    EXPECT_EQ(player->team.GetMyTeamState(kMe), 2);
    // Slots 0 and 4 are taken: (30 + 33) / 2 is 31, the half being dropped.
    EXPECT_EQ(player->GetHomeCopyLv(), (30 + 33) / 2);
}

TEST_F(TeamMailTest, HomeCopyLevelIsTheMembersAverage) {
    EXPECT_EQ(player->GetHomeCopyLv(), 12);  // no member: the player's level
    Send(wire::CMD_TEAM_MEMBER, member(0, 1, 1, 30, "a"));
    Send(wire::CMD_TEAM_MEMBER, member(2, 2, 1, 31, "b"));
    Send(wire::CMD_TEAM_MEMBER, member(3, 3, 0, 33, "c"));
    // (30 + 31 + 33) / 3 = 31. The third record has state 0, so someone only invited counts in the
    // average too.
    EXPECT_EQ(player->GetHomeCopyLv(), 31);
    Send(wire::CMD_TEAM_MEMBER, member(1, 4, 1, 300, "d"));
    // 394 / 4 = 98. The level of 300 enters the sum whole; narrowed to a byte first it would be 44
    // and the average 34.
    EXPECT_EQ(player->GetHomeCopyLv(), (30 + 31 + 33 + 300) / 4 % 256);
}

// The first byte of the notice picks the case: 0 invitation, 1 joined, 2 refused, 3 left. A
// refusal has the slot in the second byte and a name after it; a leave has the slot in the third
// byte and no name.
TEST_F(TeamMailTest, TeamNoticesBySubState) {
    Connect();
    const std::string lin = GbkText("林风");
    // An invitation is kept for the player, its name bounded to 19 bytes.
    EXPECT_EQ(Send(wire::CMD_TEAM_STATE, Bytes().u8(0).u8(0).raw(std::string(30, 'q'))), 1);
    EXPECT_EQ(player->teamPending, 1);
    EXPECT_EQ(std::string(player->teamFrom), std::string(19, 'q'));
    // An exact match works because the seconds come from the test clock, which does not move in
    // this test.
    EXPECT_EQ(player->teamSec, xnGetSecCount());
    Send(wire::CMD_TEAM_STATE, Bytes().u8(1).u8(0).raw(lin));
    EXPECT_EQ(LastTip(), lin + GbkText("加入队伍"));
    // A refusal of the one invited player: the player is alone, leaves and clears the ids.
    player->PreTeamPlayer(7);
    Send(wire::CMD_TEAM_STATE, Bytes().u8(2).u8(1).raw(lin));
    EXPECT_EQ(LastTip(), lin + GbkText("拒绝了组队邀请"));
    EXPECT_EQ(SlotIds(), (Ids{0, 0, 0, 0, 0}));
    // A refusal naming a joined member's slot changes nothing.
    Send(wire::CMD_TEAM_MEMBER, member(0, kMe, 2, 30, "me"));
    Send(wire::CMD_TEAM_MEMBER, member(1, 70, 1, 30, "seven"));
    Send(wire::CMD_TEAM_MEMBER, member(2, 71, 1, 30, "eight"));
    Send(wire::CMD_TEAM_STATE, Bytes().u8(2).u8(1).raw(lin));
    EXPECT_EQ(SlotIds(), (Ids{kMe, 70, 71, 0, 0}));
    // Leaving: another member, a slot that does not exist, then the player.
    player->team.nSelect = 2;
    Send(wire::CMD_TEAM_STATE, Bytes().u8(3).u8(0).u8(1));
    // The packet has no name, so the tip must read it from slot 1 before that slot is emptied.
    EXPECT_EQ(LastTip(), "seven" + GbkText("离开队伍"));
    EXPECT_EQ(SlotIds(), (Ids{kMe, 0, 71, 0, 0}));
    EXPECT_EQ(player->team.nSelect, 0);
    // Slots run from 0 to 4, so 5 is one past the end: no tip, no change, and the packet still
    // counts as handled.
    EXPECT_EQ(Send(wire::CMD_TEAM_STATE, Bytes().u8(3).u8(0).u8(5)), 1);
    EXPECT_EQ(LastTip(), "");
    EXPECT_EQ(SlotIds(), (Ids{kMe, 0, 71, 0, 0}));
    // Slot 0 holds the player, so this leave empties the other members' slots as well.
    Send(wire::CMD_TEAM_STATE, Bytes().u8(3).u8(0).u8(0));
    EXPECT_EQ(LastTip(), "me" + GbkText("离开队伍"));
    EXPECT_EQ(SlotIds(), (Ids{0, 0, 0, 0, 0}));
    const int level = player->team.slots[0].nLv;
    EXPECT_EQ(level, 0);  // all five zeroed
    // Short notices are dropped.
    player->teamPending = 0;
    EXPECT_EQ(Send(wire::CMD_TEAM_STATE, Bytes().u8(0)), 1);
    EXPECT_EQ(Send(wire::CMD_TEAM_STATE, {}), 1);
    EXPECT_EQ(player->teamPending, 0);
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);  // the leave after the refusal
    EXPECT_EQ(sent[0].payload, (std::vector<uint8_t>{3, 0, 0}));
}

TEST_F(TeamMailTest, HiddenTeamRefusesAndAnEmptyTeamClosesItsWindow) {
    Connect();
    // With this setting an invitation is refused on arrival: it is never pending, and {2, 0, 0}
    // goes out without a question.
    store->setBoolForKey("set_hideteam", true);
    Send(wire::CMD_TEAM_MEMBER, member(0, kMe, 1, 30, "me"));
    Send(wire::CMD_TEAM_STATE, Bytes().u8(0).u8(0).raw("boss"));
    EXPECT_EQ(player->teamPending, 0);
    EXPECT_EQ(SlotIds(), (Ids{0, 0, 0, 0, 0}));
    // The team window is open on a team that has no joined member left.
    DForm* teamForm = ui.GetDForm("zudui");
    teamForm->Open(1);
    player->team.nSelect = 1;
    // The refusal above emptied the slots, so the joined notice finds nobody in the team: the team
    // window closes, main7 opens and the selection becomes -1.
    Send(wire::CMD_TEAM_STATE, Bytes().u8(1).u8(0).raw("x"));
    EXPECT_FALSE(teamForm->bOpened);
    EXPECT_TRUE(ui.GetDForm("main7")->bOpened);
    EXPECT_EQ(player->team.nSelect, -1);
    // Auto-play with its team option accepts at once (the hidden-team refusal comes first).
    store->setBoolForKey("set_hideteam", false);
    // Both flags are set: auto-play is running and its team option is on. The acceptance goes out
    // as {1, 0, 0}, and the invitation is not kept.
    pMainMenu->pAutoMenu->bActive = true;
    pMainMenu->pAutoMenu->bAutoTeam = true;
    Send(wire::CMD_TEAM_STATE, Bytes().u8(0).u8(0).raw("boss"));
    EXPECT_EQ(player->teamPending, 0);
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].payload, (std::vector<uint8_t>{2, 0, 0}));
    EXPECT_EQ(sent[1].payload, (std::vector<uint8_t>{1, 0, 0}));
}

// Both requests arrive at the same moment. The duel lapses at 15 seconds and the invitation at 30,
// and it is MainMenu::Update that notices, so the clock alone changes nothing.
TEST_F(TeamMailTest, PendingRequestsExpireOnTheSecondClock) {
    Connect();
    Send(wire::CMD_DUEL_REQUEST, Bytes().text("duelist", 20));
    Send(wire::CMD_TEAM_STATE, Bytes().u8(0).u8(0).raw("leader"));
    EXPECT_EQ(player->duelPending, 1);
    EXPECT_STREQ(player->duelFrom, "duelist");
    DForm* notices = ui.GetDForm("tips");
    DComponent* duelIcon = ui.GetComponent("tips", "tip7");
    DComponent* teamIcon = ui.GetComponent("tips", "dui");
    pMainMenu->Update();
    EXPECT_TRUE(notices->bOpened);
    EXPECT_TRUE(duelIcon->bVisible);
    EXPECT_TRUE(teamIcon->bVisible);
    // Zeroed so that the return to 16 can be seen when an icon is hidden; the team icon keeps its
    // 0 until its own request lapses.
    duelIcon->byAction = teamIcon->byAction = 0;  // as the shown icons' pulse started
    clock.advanceMs(14000);
    pMainMenu->Update();
    EXPECT_EQ(player->duelPending, 1);  // 14 s: still pending
    clock.advanceMs(1000);
    pMainMenu->Update();
    EXPECT_EQ(player->duelPending, 0);
    EXPECT_EQ(player->duelSec, 0u);
    EXPECT_FALSE(duelIcon->bVisible);
    EXPECT_EQ(duelIcon->byAction, 16) << "back to its pulse for the next request";
    EXPECT_EQ(teamIcon->byAction, 0);
    EXPECT_TRUE(notices->bOpened);  // the invitation's icon still shows
    EXPECT_EQ(player->teamPending, 1);
    clock.advanceMs(14000);
    pMainMenu->Update();
    EXPECT_EQ(player->teamPending, 1);  // 29 s
    clock.advanceMs(1000);
    pMainMenu->Update();
    // The checks follow the second call, so they do not tell which of the two passes hides the
    // icon or closes the form.
    pMainMenu->Update();
    EXPECT_EQ(player->teamPending, 0);
    EXPECT_FALSE(teamIcon->bVisible);
    EXPECT_EQ(teamIcon->byAction, 16);
    EXPECT_FALSE(notices->bOpened);
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);  // the duel refusal only: a lapsed invitation sends nothing
    EXPECT_EQ(sent[0].cmd, wire::REQ_DUEL_ANSWER);
    EXPECT_EQ(sent[0].payload, (std::vector<uint8_t>{0}));
}

TEST_F(TeamMailTest, AnsweredRequestsAskAndSendTheAnswer) {
    Connect();
    const std::string lin = GbkText("林风");
    // A duel request with a name filling its field, then a newer one overwriting it.
    Send(wire::CMD_DUEL_REQUEST, Bytes().raw(std::string(20, 'd')));
    EXPECT_EQ(std::string(player->duelFrom), std::string(19, 'd'));
    Send(wire::CMD_DUEL_REQUEST, Bytes().raw(lin));
    player->DealFightRequest(true);
    // The request stops being pending when the question is shown, not when it is answered, so it
    // cannot lapse while the box is open.
    EXPECT_EQ(player->duelPending, 0);
    EXPECT_EQ(AskText(), lin + GbkText("要求和您进行切磋,是否同意?"));
    Answer(1);
    Send(wire::CMD_TEAM_STATE, Bytes().u8(0).u8(0).raw(lin));
    player->DealTeamRequest(true);
    EXPECT_EQ(AskText(), lin + GbkText("邀请你加入队伍"));
    Answer(1);
    EXPECT_EQ(LastTip(), GbkText("已加入该队伍"));
    // The table now holds a leader but not the player, so the refusal below empties it.
    Send(wire::CMD_TEAM_MEMBER, member(0, 9, 2, 30, "lead"));
    player->DealTeamRequest(true);
    Answer(0);
    EXPECT_EQ(LastTip(), GbkText("已拒绝该邀请"));
    EXPECT_EQ(SlotIds(), (Ids{0, 0, 0, 0, 0}));
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].cmd, wire::REQ_DUEL_ANSWER);
    EXPECT_EQ(sent[0].payload, (std::vector<uint8_t>{1}));
    EXPECT_EQ(sent[1].payload, (std::vector<uint8_t>{1, 0, 0}));
    EXPECT_EQ(sent[2].payload, (std::vector<uint8_t>{2, 0, 0}));
}

TEST_F(TeamMailTest, RefusalsKeepTheFormedTeamThePlayerIsIn) {
    Connect();
    // The player leads a team with member 70; two more invitations are refused, one by the
    // hidden-team setting, one in the question box: the server still has the team.
    Send(wire::CMD_TEAM_MEMBER, member(0, kMe, 2, 30, "me"));
    Send(wire::CMD_TEAM_MEMBER, member(1, 70, 1, 30, "seven"));
    store->setBoolForKey("set_hideteam", true);
    // Refused on arrival by the setting; the next invitation is refused by Answer(0). Both send
    // the same three bytes, and both must leave the table alone.
    Send(wire::CMD_TEAM_STATE, Bytes().u8(0).u8(0).raw("boss"));
    EXPECT_EQ(SlotIds(), (Ids{kMe, 70, 0, 0, 0}));
    store->setBoolForKey("set_hideteam", false);
    Send(wire::CMD_TEAM_STATE, Bytes().u8(0).u8(0).raw("boss"));
    player->DealTeamRequest(true);
    Answer(0);
    EXPECT_EQ(SlotIds(), (Ids{kMe, 70, 0, 0, 0}));
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].payload, (std::vector<uint8_t>{2, 0, 0}));
    EXPECT_EQ(sent[1].payload, (std::vector<uint8_t>{2, 0, 0}));

    // Which tables a refusal empties: all but a formed team with the player in it.
    struct Case {
        const char* what;
        std::vector<Bytes> records;
        // The slots are kept only when the player has joined and another joined member is there.
        // With 9 in state 2 and the player in state 1 they stay; with the player in state 0 they
        // go.
        Ids after;
    } cases[] = {
        {"the player is a member", {member(0, 9, 2, 30, "lead"), member(1, kMe, 1, 30, "me")}, {9, kMe, 0, 0, 0}},
        {"only an invitee besides the player", {member(0, kMe, 2, 30, "me"), member(1, 70, 0, 30, "seven")}, {0, 0, 0, 0, 0}},
        {"the player alone", {member(0, kMe, 2, 30, "me")}, {0, 0, 0, 0, 0}},
        {"a team without the player", {member(0, 9, 2, 30, "lead"), member(1, 70, 1, 30, "seven")}, {0, 0, 0, 0, 0}},
        {"the player only invited", {member(0, 9, 2, 30, "lead"), member(1, kMe, 0, 30, "me")}, {0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Unlike the member record cases above, these start from an empty table, so no case sees
        // another's members.
        player->ClearTeamData();
        for (const Bytes& r : c.records) Send(wire::CMD_TEAM_MEMBER, r);
        player->SendTeamState(2, 0);
        EXPECT_EQ(SlotIds(), c.after);
    }
}

TEST_F(TeamMailTest, MailsArriveChangeAndLeave) {
    DComponent* button = ui.GetComponent("map", "mail");
    const std::string newMail = GbkText("您收到一封新的邮件");
    Send(wire::CMD_MAIL, mail(1, 1, "sender", "hello"));
    EXPECT_EQ(LastTip(), newMail);
    EXPECT_TRUE(button->bVisible);
    // Checked before the access below, because operator[] would create an empty mail for a missing
    // id. Absent mails are checked with count() for the same reason.
    ASSERT_EQ(player->mails.count(1), 1u);
    const MailObj& m = player->mails[1];
    EXPECT_STREQ(m.szSender, "sender");
    EXPECT_STREQ(m.szText, "hello");
    EXPECT_EQ(m.dwGold, 500u);
    EXPECT_EQ(m.dwItemID[3], 7u);
    EXPECT_EQ(m.dwExpireSec, 99999u);
    // Already read, while mail 1 is unread: the tip still comes.
    Send(wire::CMD_MAIL, mail(2, 5, std::string(32, 's'), std::string(300, 't')));
    EXPECT_EQ(LastTip(), newMail);
    // 32 bytes of sender become 31 and 300 of text become 254, which leaves room for the
    // terminator.
    EXPECT_EQ(std::string(player->mails[2].szSender), std::string(31, 's'));
    EXPECT_EQ(std::string(player->mails[2].szText), std::string(254, 't'));
    // The same id again overwrites; the record cut one byte short is dropped.
    Send(wire::CMD_MAIL, mail(1, 5, "again", ""));
    EXPECT_STREQ(player->mails[1].szSender, "again");
    EXPECT_EQ(LastTip(), "");
    EXPECT_FALSE(button->bVisible);
    EXPECT_EQ(Send(wire::CMD_MAIL, mail(3, 1, "x", "").cut(wire::kMailText - 1)), 1);
    EXPECT_EQ(player->mails.count(3), 0u);
    // Attachments taken: ids and tags go, counts stay.
    Send(wire::CMD_MAIL_TAKEN, Bytes().u32(1));
    // An unknown id must not add an entry to the mails.
    Send(wire::CMD_MAIL_TAKEN, Bytes().u32(77));
    EXPECT_EQ(player->mails.count(77), 0u);
    EXPECT_EQ(player->mails[1].byState, 6);
    EXPECT_EQ(player->mails[1].dwGold, 0u);
    EXPECT_EQ(player->mails[1].dwItemID[0], 0u);
    EXPECT_EQ(player->mails[1].dwItemTag[3], 0u);
    EXPECT_EQ(player->mails[1].dwItemCnt[0], 2u);
    // Deleted one by one and by a list whose count is larger than its ids.
    Send(wire::CMD_MAIL, mail(4, 1, "x", ""));
    Send(wire::CMD_MAIL, mail(5, 1, "x", ""));
    Send(wire::CMD_MAIL_DELETED, Bytes().u32(2));
    Send(wire::CMD_MAIL_DELETED, Bytes().u16(2));  // short: nothing
    // Mails 1, 2, 4 and 5 were there; 2 is deleted, and the two-byte packet is too short to name
    // one.
    EXPECT_EQ(player->mails.size(), 3u);
    // Announces nine ids but has two, 4 and 1, and then two stray bytes. Reading stops at the last
    // whole id, so mail 5 stays and, being unread, keeps the button visible.
    Send(wire::CMD_MAILS_DELETED, Bytes().u16(9).u32(4).u32(1).u16(5));
    EXPECT_EQ(player->mails.size(), 1u);
    EXPECT_EQ(player->mails.count(5), 1u);
    EXPECT_TRUE(button->bVisible);
    Send(wire::CMD_MAILS_DELETED, Bytes().u16(1).u32(5));
    EXPECT_TRUE(player->mails.empty());
    EXPECT_FALSE(button->bVisible);
}

TEST_F(TeamMailTest, ServerOpensFormsAndAsksForTeamDungeons) {
    Connect();
    DForm* bag = ui.GetDForm("bag");
    Send(wire::CMD_FORM, Bytes().u32(0).raw("bag"));
    EXPECT_TRUE(bag->bOpened);
    Send(wire::CMD_FORM, Bytes().u32(2).raw("bag"));
    EXPECT_TRUE(bag->bOpened);
    // Value 1 closes the form, 0 opens it, and 2 leaves the open one open. The name may end with
    // the packet or with a zero byte.
    Send(wire::CMD_FORM, Bytes().u32(1).raw("bag").u8(0));
    EXPECT_FALSE(bag->bOpened);
    EXPECT_EQ(Send(wire::CMD_FORM, Bytes().u32(0).raw("nosuchform")), 1);
    EXPECT_EQ(Send(wire::CMD_FORM, Bytes().u16(0)), 1);
    // A dungeon the table does not have asks nothing.
    EXPECT_EQ(Send(wire::CMD_TEAM_COPY_ASK, Bytes().u16(4321)), 1);
    EXPECT_EQ(pMainMenu->pMessageBox->pfnCallback, nullptr);
    Send(wire::CMD_TEAM_COPY_ASK, Bytes().u16(1001));
    EXPECT_EQ(AskText(), GbkText("是否进入队伍副本 幽暗地窟 ?"));
    // Refusing sends nothing, so the single request checked below belongs to the second question.
    Answer(0);
    Send(wire::CMD_TEAM_COPY_ASK, Bytes().u16(1001));
    Answer(1);
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].cmd, wire::REQ_TEAM_COPY);
    // 1001 is 0x03E9, low byte first.
    EXPECT_EQ(sent[0].payload, (std::vector<uint8_t>{0xE9, 0x03}));
}

TEST_F(TeamMailTest, GrantsNoticesAndValues) {
    AutoMenu* autoPlay = pMainMenu->pAutoMenu;
    ASSERT_NE(autoPlay, nullptr);
    Send(wire::CMD_GRANT_SKILL, {});
    Send(wire::CMD_GRANT_BUY, {});
    EXPECT_TRUE(autoPlay->bVipGrant);
    EXPECT_TRUE(autoPlay->bAutoSkill);
    EXPECT_TRUE(autoPlay->bAutoBuy);
    EXPECT_FALSE(autoPlay->bAutoFix);
    // The default of false means a key that was not written reads as false, so true proves the
    // grant was saved. The keys end with the player's id, which keeps the settings of different
    // players apart.
    EXPECT_TRUE(store->getBoolForKey("set_autoskill_4242", false));
    EXPECT_TRUE(store->getBoolForKey("set_autobuy_4242", false));
    EXPECT_FALSE(store->getBoolForKey("set_autofix_4242", false));
    Send(wire::CMD_GRANT_FIX, {});
    EXPECT_TRUE(store->getBoolForKey("set_autofix_4242", false));
    EXPECT_TRUE(autoPlay->bAutoFix);
    // Dungeon reward cards stop a running auto-play.
    autoPlay->bActive = true;
    // Cut to the two bytes of the dungeon id, the packet is dropped and auto-play goes on; the
    // full three bytes stop it.
    Send(wire::CMD_COPY_CARDS, Bytes().u16(1001).u8(3).cut(2));
    EXPECT_TRUE(autoPlay->bActive);
    Send(wire::CMD_COPY_CARDS, Bytes().u16(1001).u8(3));
    EXPECT_FALSE(autoPlay->bActive);
    Send(wire::CMD_FORT_NOTICE, {});
    EXPECT_EQ(player->fortNotice, 1);
    Send(wire::CMD_MENU_VALUE, Bytes().u16(0xBEEF));
    // One byte is too short for the value, so 0xBEEF stays.
    Send(wire::CMD_MENU_VALUE, Bytes().u8(1));
    EXPECT_EQ(pMainMenu->wMenuValue, 0xBEEF);
}

TEST_F(TeamMailTest, PlayerViewsBuildTheirEquipment) {
    Bytes b;
    b.u32(90001).text("viewed", 20).u32(3).u8(2).u32(1234).u32(1001).u32(2002).u32(4);
    Bytes item;
    item.u8(1);
    // Value 2 is the base id, read back below as VAL_BASE.
    for (int v = 0; v < ItemObj::VAL_MAX; ++v) item.u32(v == 2 ? 1001 : v == 3 ? 1 : 0);
    const size_t itemLen = item.size();
    ASSERT_LE(itemLen, wire::kViewItemWidth);
    for (int s = 0; s < wire::kViewSlots; ++s) {
        const std::vector<uint8_t>& bytes = item;
        // Only slot 3 has an item. Each field is still written at its full 128 bytes, since the
        // fields after it are found by fixed offset.
        for (size_t i = 0; i < wire::kViewItemWidth; ++i) b.u8(s == 3 && i < itemLen ? bytes[i] : 0);
    }
    // The true length of each item comes after all ten fields; 0 marks an empty slot.
    for (int s = 0; s < wire::kViewSlots; ++s) b.u8(s == 3 ? itemLen : 0);
    ASSERT_EQ(b.size(), wire::kViewRecord);
    // A copy, because cut() shortens the object it is called on and the whole record is needed
    // next.
    Bytes shortView = b;
    EXPECT_EQ(Send(wire::CMD_PLAYER_VIEW, shortView.cut(wire::kViewRecord - 1)), 1);
    EXPECT_EQ(player->viewUser.dwUin, 0u);
    EXPECT_EQ(Send(wire::CMD_PLAYER_VIEW, b), 1);
    EXPECT_EQ(player->viewUser.dwUin, 90001u);
    EXPECT_TRUE(ui.GetDForm("chakan")->bOpened);
    // The window points at the record's own view data and not at a copy, so the next view changes
    // what it shows.
    EXPECT_EQ(pMainMenu->pSelObjInfoMenu->pInfo, &player->viewUser);
    EXPECT_STREQ(player->viewUser.szName, "viewed");
    EXPECT_EQ(player->viewUser.nPower, 1234);
    EXPECT_EQ(player->viewUser.nWeaponSkin, 2002);
    for (int s = 0; s < wire::kViewSlots; ++s) EXPECT_EQ(player->viewUser.pItems[s] != nullptr, s == 3) << s;
    ASSERT_NE(player->viewUser.pItems[3], nullptr);
    EXPECT_EQ(player->viewUser.pItems[3]->GetVal(ItemObj::VAL_BASE), 1001);
    EXPECT_EQ(Send(wire::CMD_PLAYER_VIEW, b), 1);  // a second view replaces the first's items
    EXPECT_NE(player->viewUser.pItems[3], nullptr);
}

} // namespace

namespace {

TEST_F(TeamMailTest, WindowPacketsReachTheirWindows) {
    MainMenu& m = *pMainMenu;
    // The windows the main menu built.
    ASSERT_TRUE(m.pTeamDropMenu && m.pDropShowMenu && m.pFamilyQuestMenu && m.pMailMenu);
    TeamDropMenu& loot = *m.pTeamDropMenu;
    DropShowMenu& drops = *m.pDropShowMenu;
    FamilyQuestMenu& legion = *m.pFamilyQuestMenu;
    MailMenu& mailBox = *m.pMailMenu;
    Send(wire::CMD_TEAM_LOOT, Bytes().u32(0x10007));
    Send(wire::CMD_TEAM_LOOT, Bytes().u16(7));  // short: not queued
    Send(wire::CMD_LOOT_SHOWN, Bytes().u16(1001));
    EXPECT_EQ(m.pTeamDropMenu->pListItem->nCount, 1);
    EXPECT_EQ(m.pDropShowMenu->pListItem->nCount, 1);
    // Cleared first, so that a 1 afterwards can only come from the packet; the search start and
    // the mailbox flag below are reset for the same reason.
    m.pFamilyQuestMenu->byDirty = 0;
    Send(wire::CMD_LEGION_QUEST, {});
    EXPECT_EQ(m.pFamilyQuestMenu->byDirty, 1);
    m.pMapCopyMenu->dwSearchStart = 0;
    Send(wire::CMD_TEAM_SEARCH, {});
    EXPECT_EQ(m.pMapCopyMenu->dwSearchStart, clock.tickMs());
    EXPECT_EQ(AskText(), GbkText("正在寻找队伍..."));
    Send(wire::CMD_MAIL, mail(1, 5, "x", ""));
    m.pMailMenu->byBoxDirty = 0;
    Send(wire::CMD_MAIL_DELETED, Bytes().u32(1));
    EXPECT_EQ(m.pMailMenu->byBoxDirty, 1);
    // Cards, bets, the invitation record and the notice text are taken whole or not at all.
    EXPECT_EQ(Send(wire::CMD_ALL_CARDS, Bytes().u16(50).u32(1).u32(2)), 1);
    EXPECT_EQ(Send(wire::CMD_BET_RESULT, Bytes().u8(1).u16(0)), 1);
    EXPECT_EQ(Send(wire::CMD_INVITE_INFO, Bytes().raw(std::string(10, 'c')).i32(3).i32(1)), 1);
    EXPECT_EQ(Send(wire::CMD_NOTICE_TEXT, Bytes().raw("notice")), 1);
}

} // namespace
