/*
 * Exercises social windows one at a time, mostly as local objects beside the fixture's main menu,
 * while they share its player record: packets fed to FriendMenu change the player's friends, and
 * TeamMenu and MailMenu answer from the team and mails stored there. Results are read from that
 * record, from a window's own fields or from the packets sent. Where a window reaches another
 * through the main menu, as with friend requests, the pointer there is swapped for the test's own
 * object and put back. Short, oversized and repeated input is fed on purpose to pin down what is
 * dropped and what is cut.
 */
#include "social/WindowFixture.h"

#include <cstring>
#include <string>

#include "net/ZPacket.h"
#include "state/FriendObj.h"
#include "state/MailObj.h"
#include "support/GbkText.h"
#include "windows/hud/MyMessageBox.h"
#include "windows/social/ChatMenu.h"
#include "windows/social/FRequestMenu.h"
#include "windows/social/FriendMenu.h"
#include "windows/social/MailMenu.h"
#include "windows/social/MapCopyMenu.h"
#include "windows/social/MarryAskMenu.h"
#include "windows/social/TeamMenu.h"

namespace {

using SocialWindowsTest = WindowFixture;

// Holds what the box reported. The value starts at -1 so that "never answered" differs from both
// real answers, 0 and 1, and the counter exposes a callback that runs twice.
struct Answer {
    void* param = nullptr;
    int value = -1;
    int calls = 0;
};
// The box hands back the pointer it was given, and that pointer is the Answer to fill in, so the
// Answer must live until the button has been pressed.
void Record(void* param, int answer) {
    Answer* a = static_cast<Answer*>(param);
    a->param = param;
    a->value = answer;
    ++a->calls;
}

TEST_F(SocialWindowsTest, MarryAskBoxShowsOneOrTwoButtonsAndAnswersOnce) {
    MarryAskMenu box;
    ASSERT_NE(box.pForm, nullptr);
    // A nonzero first field leaves "ok" alone on the box, zero shows "yes" and "no" instead. Both
    // "ok" and "yes" report 1, so a callback cannot tell them apart.
    struct Case {
        int oneButton;
        const char* press;
        int expected;
    } cases[] = {{1, "ok", 1}, {0, "yes", 1}, {0, "no", 0}};
    for (const Case& c : cases) {
        Answer answer;
        char title[] = "t", text[] = "x";
        box.PopMsgbox(title, text, Record, &answer, c.oneButton);
        EXPECT_TRUE(box.pForm->bOpened);
        EXPECT_EQ(box.pOk->bVisible, c.oneButton != 0);
        EXPECT_EQ(box.pYes->bVisible, c.oneButton == 0);
        EXPECT_EQ(box.pNo->bVisible, c.oneButton == 0);
        Click("junhunmes", c.press);
        EXPECT_EQ(answer.calls, 1) << c.press;
        EXPECT_EQ(answer.value, c.expected) << c.press;
        EXPECT_EQ(answer.param, &answer);
        EXPECT_FALSE(box.pForm->bOpened);
    }
    // A plain message has no callback: the button only closes the box.
    char title[] = "t", text[] = "x";
    box.PopMsgbox(title, text, nullptr, nullptr, 1);
    Click("junhunmes", "ok");
    EXPECT_FALSE(box.pForm->bOpened);
}

TEST_F(SocialWindowsTest, TeamQueriesCountJoinedMembersAndTheSelectedRow) {
    TeamMenu team;
    player->uin = 10;
    EXPECT_EQ(team.GetTeamedCount(), 0);
    // An empty team already gives 2. Once the player is an ordinary joined member the result is 0,
    // as checked further down.
    EXPECT_EQ(team.GetMyTeamState(), 2);
    auto set = [&](int slot, unsigned uin, int state, int level) {
        player->team.slots[slot].dwUin = uin;
        player->team.slots[slot].byState = uint8_t(state);
        player->team.slots[slot].nLv = level;
    };
    set(0, 10, 1, 60);  // the player
    set(1, 20, 2, 50);  // the leader
    set(2, 30, 0, 40);  // invited, not joined
    set(4, 40, 1, 45);
    // The two counts differ by the invited player: four slots are taken, but only the three with a
    // nonzero state have joined.
    EXPECT_EQ(team.GetTeamCount(), 4);
    EXPECT_EQ(team.GetTeamedCount(), 3);
    EXPECT_EQ(team.GetLeadID(), 20u);
    EXPECT_EQ(team.GetMyTeamState(), 0);
    EXPECT_EQ(team.IsTeamMember(30), 1);
    // Id 0 stands for nobody, so a slot left unfilled, such as slot 3, must not match it.
    EXPECT_EQ(team.IsTeamMember(0), 0);
    EXPECT_EQ(team.IsTeamMember(99), 0);
    ASSERT_NE(team.GetStudentInfo(), nullptr);
    const unsigned student = team.GetStudentInfo()->dwUin;  // a packed field: copied, not bound
    // The player found is in slot 2: an invited one counts although he has not joined, and the
    // level-50 leader in slot 1 is passed over.
    EXPECT_EQ(student, 30u);
    // Rows list the joined members other than the player: row 0 slot 1, row 1 slot 4.
    player->team.nSelect = 1;
    EXPECT_EQ(team.GetSelectMemberID(), 40u);
    EXPECT_EQ(team.GetSelectMemberPos(), 4);
    // Only two others have joined, so row 2 is empty. The id then falls back to 0 and the position
    // to -1, as 0 would be a valid slot.
    player->team.nSelect = 2;
    EXPECT_EQ(team.GetSelectMemberID(), 0u);
    EXPECT_EQ(team.GetSelectMemberPos(), -1);
    player->team.Clear();
    EXPECT_EQ(team.GetTeamedCount(), 0);
}

// Button names count from 1 and the selection from 0, so "xuan14" selects 3. Pressing the selected
// row's button again gives -1, and the row need not hold a member, as none is set here.
TEST_F(SocialWindowsTest, TeamRowButtonTogglesTheSelection) {
    TeamMenu team;
    Click("zudui", "xuan12");
    EXPECT_EQ(player->team.nSelect, 1);
    Click("zudui", "xuan14");
    EXPECT_EQ(player->team.nSelect, 3);
    Click("zudui", "xuan14");
    EXPECT_EQ(player->team.nSelect, -1);
}

// Friend record bytes as the server sends them.
std::vector<uint8_t> FriendBytes(uint32_t uin, const std::string& name, uint32_t gift, uint8_t relation = 0) {
    // The record starts as zeros, so a short name ends in zero bytes. Longer names are cut at 16
    // bytes to keep clear of the fields from byte 20 on.
    std::vector<uint8_t> b(sizeof(FriendObj), 0);
    std::memcpy(&b[0], &uin, 4);
    std::memcpy(&b[4], name.data(), std::min<size_t>(name.size(), 16));
    b[20] = 30;
    b[22] = relation;
    // The gift flags start at the odd offset 23, directly after the relation byte, so they are
    // copied bytewise and not written through an integer pointer.
    std::memcpy(&b[23], &gift, 4);
    return b;
}

// Sends a payload through real framing, as it would come off the wire. The packet is a clone owned
// here, so the menu's result is kept until the clone has been freed.
int Feed(FriendMenu& menu, uint8_t cmd, const std::vector<uint8_t>& payload) {
    std::vector<uint8_t> wire = FakeGameServer::Frame(FriendMenu::kGroup, cmd, payload);
    ZPacket* p = ZPacket::Clone(wire.data(), wire.size());
    const int taken = menu.PacketProcess(p);
    ZPacket::Free(p);
    return taken;
}

TEST_F(SocialWindowsTest, FriendChangeRaisesTheStaminaGiftNotice) {
    FriendMenu friends;
    player->uin = 100;
    // The friend (id 200, the larger) keeps his flags in the high half: bit 0 "gave".
    const uint32_t friendGave = 1u << 16, iTook = 1u << 1;
    // The player's id is 100. Against friend 200 the player owns the low half, so 1 << 16 is the
    // friend's gift and 1 << 1 records that it was taken. Against friend 50 the halves trade
    // places: 1 is now the friend's gift and raises the notice, while 1 << 16 is the player's own
    // and must not.
    struct Case {
        uint32_t uin;
        uint32_t gift;
        bool notice;
    } cases[] = {{200, friendGave, true},
                 {200, friendGave | iTook, false},
                 {200, 0, false},
                 {50, 1u, true},  // a smaller id keeps his flags in the low half
                 {50, 1u << 16, false}};
    for (const Case& c : cases) {
        // The notice stays set once raised, so it is cleared in each round; otherwise the first
        // case would spoil those that expect none.
        friends.byGiftNotice = 0;
        EXPECT_EQ(Feed(friends, FriendPacket::CMD_CHANGE, FriendBytes(c.uin, "Aldo", c.gift)), 1);
        EXPECT_EQ(friends.byGiftNotice != 0, c.notice) << c.uin << " " << c.gift;
        if (c.notice) EXPECT_STREQ(friends.szGiftName, "Aldo");
    }
    // A change never inserts; a known friend is overwritten.
    EXPECT_TRUE(player->friends.empty());
    Feed(friends, FriendPacket::CMD_ADD, FriendBytes(200, "Aldo", 0));
    Feed(friends, FriendPacket::CMD_CHANGE, FriendBytes(200, "Bero", friendGave));
    ASSERT_EQ(player->friends.count(200), 1u);
    EXPECT_EQ(std::string(player->friends[200].szName, 4), "Bero");
    // A full 16-byte name has no terminator in the record; the notice's copy is terminated.
    Feed(friends, FriendPacket::CMD_CHANGE, FriendBytes(200, "ABCDEFGHIJKLMNOP", friendGave));
    EXPECT_STREQ(friends.szGiftName, "ABCDEFGHIJKLMNOP");
    // A short record changes nothing and is still consumed.
    friends.byGiftNotice = 0;
    std::vector<uint8_t> cut = FriendBytes(200, "Cato", friendGave);
    // One missing byte is enough to make the record incomplete, and it must then be ignored as a
    // whole and not applied in part.
    cut.resize(cut.size() - 1);
    EXPECT_EQ(Feed(friends, FriendPacket::CMD_CHANGE, cut), 1);
    EXPECT_EQ(friends.byGiftNotice, 0);
}

TEST_F(SocialWindowsTest, AFriendOrDuelInvitationAsksAndTheAnswerNamesTheNewestOne) {
    Connect();
    FriendMenu friends;
    // Builds an invitation from the packet's own offsets, so a layout change in FriendPacket
    // carries over to this test.
    auto invite = [](uint8_t kind, uint32_t request, uint32_t from) {
        std::vector<uint8_t> b(FriendPacket::kInviteSize, 0);
        b[FriendPacket::kInviteKind] = kind;
        std::memcpy(&b[FriendPacket::kInviteRequest], &request, 4);
        std::memcpy(&b[FriendPacket::kInviteUin], &from, 4);
        std::memcpy(&b[FriendPacket::kInviteName], "Aldo", 4);
        b[FriendPacket::kInviteLevel] = 12;
        return b;
    };
    MyMessageBox* box = pMainMenu->pMessageBox;
    ASSERT_NE(box, nullptr);
    // The box belongs to the main menu and may hold an earlier callback. Clearing it makes a
    // non-null value below proof of a new question.
    box->pfnCallback = nullptr;
    EXPECT_EQ(Feed(friends, FriendPacket::CMD_INVITE, invite(7, 1, 2)), 1);  // neither friend nor duel
    EXPECT_EQ(box->pfnCallback, nullptr);
    std::vector<uint8_t> cut = invite(FriendPacket::kInviteFriend, 1, 2);
    cut.pop_back();
    Feed(friends, FriendPacket::CMD_INVITE, cut);
    EXPECT_EQ(box->pfnCallback, nullptr);
    // A second invitation replaces the first question; its answer carries the second's ids.
    Feed(friends, FriendPacket::CMD_INVITE, invite(FriendPacket::kInviteFriend, 0x11, 0x22));
    Feed(friends, FriendPacket::CMD_INVITE, invite(FriendPacket::kInviteDuel, 0x33, 0x44));
    ASSERT_NE(box->pfnCallback, nullptr);
    box->pfnCallback(box->pParam, 1);
    const auto sent = Sent();
    // One packet for two invitations: the replaced question gets no answer of its own, not even a
    // refusal.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].cmd, FriendPacket::CMD_ANSWER);
    // The answer repeats the request number and the sender's id, low byte first, then the kind,
    // and ends with the player's choice.
    EXPECT_EQ(sent[0].payload, (std::vector<uint8_t>{0x33, 0, 0, 0, 0x44, 0, 0, 0, FriendPacket::kInviteDuel, 1}));
}

TEST_F(SocialWindowsTest, FriendListTakesOnlyWholeRecords) {
    FriendMenu friends;
    std::vector<uint8_t> payload = {3, 0};  // three announced, two and a half sent
    for (uint32_t uin : {7u, 8u}) {
        std::vector<uint8_t> rec = FriendBytes(uin, "n", 0);
        payload.insert(payload.end(), rec.begin(), rec.end());
    }
    // Twenty bytes cannot make a record, since its gift field alone ends at byte 27. The list must
    // therefore stop at two despite the announced three.
    payload.insert(payload.end(), 20, 0);
    EXPECT_EQ(Feed(friends, FriendPacket::CMD_LIST, payload), 1);
    EXPECT_EQ(player->friends.size(), 2u);
    // Being listed does not make a friend online; that comes from the separate packets below.
    EXPECT_FALSE(player->CheckFriendOnline(7));
    // Online list: a count beyond the payload takes the ids that are there.
    EXPECT_EQ(Feed(friends, FriendPacket::CMD_ONLINELIST, {9, 0, 0, 0, 7, 0, 0, 0}), 1);
    EXPECT_TRUE(player->CheckFriendOnline(7));
    // An online change inverts the flag.
    Feed(friends, FriendPacket::CMD_ONLINE, {7, 0, 0, 0});
    // The packet carries only an id and no state, so its effect depends on what was known before:
    // 7 was online and goes offline, and a second one would bring him back.
    EXPECT_FALSE(player->CheckFriendOnline(7));
    Feed(friends, FriendPacket::CMD_REMOVE, {7, 0, 0, 0});
    EXPECT_EQ(player->friends.count(7), 0u);
    friends.Clear();
    EXPECT_TRUE(player->friends.empty());
    EXPECT_TRUE(player->friendOnline.empty());
    // Other groups are not this listener's.
    std::vector<uint8_t> wire = FakeGameServer::Frame(53, 0, {});
    ZPacket* p = ZPacket::Clone(wire.data(), wire.size());
    // A result of 0 leaves the packet for another listener, unlike a short record of its own
    // group, which gives 1.
    EXPECT_EQ(friends.PacketProcess(p), 0);
    ZPacket::Free(p);
}

TEST_F(SocialWindowsTest, FriendRequestPacketsReachTheRequestWindow) {
    FriendMenu friends;
    FRequestMenu requests;
    FRequestMenu* before = menu->pFRequestMenu;
    // FriendMenu finds the request window through the main menu, so the local window has to stand
    // there while the packets are fed.
    menu->pFRequestMenu = &requests;
    std::vector<uint8_t> record(sizeof(SuitFriend), 0);
    // The id is the record's first field, low byte first, so this one byte sets it to 42.
    record[0] = 42;
    EXPECT_EQ(Feed(friends, FriendPacket::CMD_REQUEST, record), 1);
    record.resize(record.size() - 1);   // a short record is consumed and dropped
    EXPECT_EQ(Feed(friends, FriendPacket::CMD_REQUEST, record), 1);
    // The pointer goes back before the ASSERT below, which returns from the test on failure and
    // would otherwise leave the menu pointing at a destroyed window.
    menu->pFRequestMenu = before;
    ASSERT_EQ(requests.GetCount(), 1);
    const unsigned uin = requests.vRequests[0].dwUin;
    EXPECT_EQ(uin, 42u);
}

TEST_F(SocialWindowsTest, FriendRequestsAreQueuedOncePerPlayerUpToAHundred) {
    FRequestMenu requests;
    SuitFriend s{};
    // Each id is offered twice and must count once. Of 120 ids the first twenty are then pushed
    // out, leaving 21 to 120. One variable is reused for all of them, so the queue has to hold
    // copies.
    for (uint32_t uin = 1; uin <= 120; ++uin) {
        s.dwUin = uin;
        requests.AddRequest(&s);
        requests.AddRequest(&s);
    }
    EXPECT_EQ(requests.GetCount(), 100);
    const unsigned oldest = requests.vRequests.front().dwUin;
    EXPECT_EQ(oldest, 21u);  // the newest hundred are kept
    requests.ClearList();
    EXPECT_EQ(requests.GetCount(), 0);
}

TEST_F(SocialWindowsTest, ChatInputMirrorsTheEditAndPrivateChatCarriesThePrefix) {
    ChatMenu chat;
    ASSERT_NE(chat.pEdit, nullptr);
    chat.InsertItem(nullptr);
    EXPECT_EQ(chat.nItemCnt, 0);
    // Typed text is mirrored; beyond 60 bytes both strings are cut.
    chat.pEdit->SetEdit(std::string(61, 'a').c_str());
    chat.Open();
    chat.Update();
    EXPECT_EQ(chat.strMsg.size(), 60u);
    EXPECT_EQ(std::string(chat.pEdit->GetEdit()).size(), 60u);
    chat.Clear();
    EXPECT_TRUE(chat.strMsg.empty());
    // Deleting the last token drops its link from the count.
    chat.strMsg = "ab/#!WP$";
    // The state is set by hand: the message still ends in a token counted as one link, while the
    // edit already lacks it. Update has to bring both back in step.
    chat.nItemCnt = 1;
    chat.pEdit->SetEdit("ab");
    chat.Update();
    EXPECT_EQ(chat.strMsg, "ab");
    EXPECT_EQ(chat.nItemCnt, 0);
    // Private chat: both strings carry the prefix, the target is kept.
    char name[] = "Aldo";
    chat.SetTargent(name);
    EXPECT_EQ(chat.byChannel, 6);
    EXPECT_EQ(chat.strMsg, "//Aldo//:");
    // Only the lengths are compared here, nine bytes for "//Aldo//:"; the exact text is checked on
    // the message alone.
    EXPECT_EQ(std::string(chat.pEdit->GetEdit()).size(), chat.strMsg.size());
    EXPECT_STREQ(chat.szTarget, "Aldo");
    chat.SetChannel(7);
    // Channel 7 is refused, so the private chat and its target stay as they were.
    EXPECT_EQ(chat.byChannel, 6);
    chat.SetChannel(1);
    EXPECT_EQ(chat.byChannel, 1);
    // Leaving the private channel also forgets the target, so a later message cannot still be
    // bound to Aldo.
    EXPECT_STREQ(chat.szTarget, "");
}

TEST_F(SocialWindowsTest, MailOpensFromLevelTwentyAndListsUnreadFirst) {
    MailMenu mail;
    player->level = 19;
    EXPECT_FALSE(mail.CheckCanOpen());
    player->level = 20;
    EXPECT_TRUE(mail.CheckCanOpen());
    for (int id : {1, 2, 3}) {
        MailObj m{};
        m.dwMailID = uint32_t(id);
        // State 1 marks the unread mail and 5 stands for the rest. Giving it to mail 2 means that
        // plain id order would not pass the check.
        m.byState = id == 2 ? 1 : 5;
        player->mails[id] = m;
    }
    mail.RefreshMailTmpList();
    ASSERT_EQ(mail.vMails.size(), 3u);
    // The unread mail moves to the front, and the other two keep their ascending order behind it.
    EXPECT_EQ(mail.vMails[0], 2u);
    EXPECT_EQ(mail.vMails[1], 1u);
    EXPECT_EQ(mail.vMails[2], 3u);
    EXPECT_EQ(mail.nSelect, 0);
    // Resetting the write form empties the first attachment and the recipient's name, so nothing
    // from an earlier letter is carried into the next.
    mail.ResetWriteMenu();
    EXPECT_EQ(mail.dwAttachIdx[0], 0u);
    EXPECT_STREQ(Comp("youjian2", "name")->GetEdit(), "");
}

}  // namespace
