#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "ClientWorldFixture.h"
#include "FriendGroup.h"
#include "ItemGroup.h"
#include "MailGroup.h"
#include "MentoringGroup.h"
#include "TeamGroup.h"
#include "net/PacketCenter.h"
#include "net/PacketListener.h"
#include "net/PacketWriter.h"
#include "net/ZPacket.h"
#include "state/FriendObj.h"
#include "state/ItemCenter.h"
#include "state/MentoringClient.h"
#include "state/UserData.h"
#include "ui/CCtrlFrame.h"
#include "ui/DForm.h"
#include "windows/activity/ManorMenu.h"
#include "windows/social/FriendMenu.h"
#include "windows/social/FriendPacket.h"
#include "windows/social/MailPacket.h"

namespace {

namespace FP = FriendPacket;
namespace MP = MailPacket;

// Friend requests as they arrive, passed on to the next listener.
struct Watch : PacketListener {
    int PacketProcess(ZPacket* p) override {
        if (p->byGroup == FP::kGroup && p->byCmd == FP::CMD_REQUEST && p->wSize >= 4) {
            uint32_t uin;
            std::memcpy(&uin, p->data, 4);
            requests.push_back(uin);
        }
        return 0;
    }
    std::vector<uint32_t> requests;
};

// Two roles of two accounts in the test server's friends, mail and mentoring groups, played
// one after the other by the client: what one writes the other finds at its entry.
class SocialGroupsTest : public ClientWorldFixture {
protected:
    void SetUp() override {
        ClientWorldFixture::SetUp();
        AddEntryGroups();
        ItemGroup* items = AddGroup<ItemGroup>(world->Purse(), world->Store());
        FriendGroup* friends = AddGroup<FriendGroup>(world->Roster());
        AddGroup<MentoringGroup>(*friends);
        AddGroup<MailGroup>(*friends, *items, world->Purse());
        AddGroup<TeamGroup>();
        StartWorld();
        walker = AddRole("walker01", "Walker", 5, 2);
        rover = AddRole("rover002", "Rover", 5, 2);
        MakeClient(false);
        friendsWindow.reset(new FriendMenu());
    }
    void TearDown() override {
        friendsWindow.reset();
        ClientWorldFixture::TearDown();
    }
    // The client leaves whoever it played and enters with this role.
    void Enter(const char* account, const TestStore::Role& role) {
        g_packetCenter.DisConnectServer();
        pChar->InitData();
        ClientWorldFixture::Enter(account, role.id, [] {
            return !pChar->friends.empty() && pChar->mentoring->pListRelation->nCount > 0;
        });
    }
    void Send(const PacketWriter& w) { watch.SendPacket(const_cast<PacketWriter&>(w).Packet()); }

    std::unique_ptr<FriendMenu> friendsWindow;
    TestStore::Role walker, rover;
    Watch watch;
};

TEST_F(SocialGroupsTest, FriendsMailAndMentoringReachTheOtherRoleAndStayInTheStore) {
    Enter("walker01", walker);
    TestStore& store = world->Store();
    // The first entry's friend: the village's first player, online, with a stamina gift.
    ASSERT_EQ(pChar->friends.count(int32_t(FriendGroup::kFirstFriend)), 1u);
    EXPECT_TRUE(pChar->CheckFriendOnline(FriendGroup::kFirstFriend));
    const FriendObj& village = pChar->friends[int32_t(FriendGroup::kFirstFriend)];
    EXPECT_TRUE(FriendMenu::_getRsValByType(village.dwUin, village.dwGiftState, 0, false));
    ASSERT_TRUE(Frames([&] { return !watch.requests.empty(); }));
    EXPECT_EQ(watch.requests[0], FriendGroup::kFirstAsker);
    // Taking the gift marks it taken.
    PacketWriter take(FP::kGroup, FP::CMD_TAKE, 4);
    take.PutU32(0, FriendGroup::kFirstFriend);
    Send(take);
    ASSERT_TRUE(Frames([&] {
        const FriendObj& f = pChar->friends[int32_t(FriendGroup::kFirstFriend)];
        return FriendMenu::_getRsValByType(f.dwUin, f.dwGiftState, 1, true);
    }));
    // Asking Rover by name leaves a request in the store; a village player agrees at once.
    PacketWriter add(FP::kGroup, FP::CMD_ADDNAME, uint16_t(FP::kAddNameSize));
    add.PutText(FP::kAddNameText, FP::kAddNameWidth, "Rover");
    Send(add);
    PacketWriter suit(FP::kGroup, FP::CMD_SUITADD, 4);
    suit.PutU32(0, FriendGroup::kFirstAsker);
    Send(suit);
    ASSERT_TRUE(Frames([&] { return pChar->friends.count(int32_t(FriendGroup::kFirstAsker)) == 1; }));
    EXPECT_EQ(store.FriendRequests(rover.id), std::vector<uint32_t>{walker.id});
    // Both village friends are of the level whose manors the manor window lists and visits.
    {
        ManorMenu manor;
        manor.Open();
        manor.Update();
        EXPECT_EQ(manor.pForm->pFrame->GetFPCnt(), 2);
        manor.pForm->Close();
    }
    // A mail to Rover with three of the five packs and 100 gold, after a fee of 5 x 100.
    ItemCenter* items = pChar->itemCenter;
    ASSERT_TRUE(Frames([&] { return items->GetItemByIndex(1) != nullptr; }));
    PacketWriter mail(MP::kGroup, MP::CMD_SEND, uint16_t(MP::kSendSize));
    mail.PutText(MP::kSendTo, MP::kSendToWidth, "Rover");
    mail.PutText(MP::kSendText, MP::kSendTextWidth, "for you");
    mail.PutU32(MP::kSendGold, 100);
    mail.PutU32(MP::kSendCounts, 3);
    mail.PutU32(MP::kSendIndexes, 1);
    Send(mail);
    ASSERT_TRUE(Frames([&] { return items->GetItemCountByID(ItemGroup::kGiftBase, 1) == 2 && pChar->money == 400; }));
    const std::vector<TestStore::Mail> stored = store.Mails(rover.id);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].fromId, walker.id);
    EXPECT_EQ(stored[0].gold, 100u);
    EXPECT_EQ(stored[0].itemBase[0], ItemGroup::kGiftBase);
    EXPECT_EQ(stored[0].itemCount[0], 3);
    // Walker's teacher's gift is taken; the village student's request is accepted.
    MentoringClient* mentoring = pChar->mentoring;
    ASSERT_EQ(mentoring->pListRequest->nCount, 1);
    EXPECT_EQ(mentoring->RequestGetItem(0), 1);
    EXPECT_EQ(mentoring->RequestDealWith(0, true), 1);
    ASSERT_TRUE(Frames([&] { return mentoring->pListRelation->nCount == 2 && mentoring->CheckGift() == 0; }));

    // Rover finds the mail and Walker's request, takes the attachments and agrees.
    Enter("rover002", rover);
    ASSERT_TRUE(Frames([&] { return pChar->mails.count(int(stored[0].id)) == 1; }));
    const MailObj& got = pChar->mails[int(stored[0].id)];
    EXPECT_EQ(got.dwVal1, walker.id);
    EXPECT_STREQ(got.szSender, "Walker");
    EXPECT_STREQ(got.szText, "for you");
    EXPECT_EQ(got.dwGold, 100u);
    ASSERT_TRUE(Frames([&] {
        for (uint32_t uin : watch.requests)
            if (uin == walker.id) return true;
        return false;
    }));
    const uint32_t goldBefore = pChar->money;
    PacketWriter takeMail(50, 58, 4);
    takeMail.PutU32(0, stored[0].id);
    Send(takeMail);
    ASSERT_TRUE(Frames([&] { return pChar->mails[int(stored[0].id)].byState == 6; }));
    ASSERT_TRUE(Frames([&] { return pChar->itemCenter->GetItemCountByID(ItemGroup::kGiftBase, 1) == 5 + 3; }));
    EXPECT_EQ(pChar->money, goldBefore + 100);
    PacketWriter agree(FP::kGroup, FP::CMD_REQANSWER, 5);
    agree.PutU32(0, walker.id);
    agree.PutU8(4, 1);
    Send(agree);
    ASSERT_TRUE(Frames([&] { return pChar->friends.count(int32_t(walker.id)) == 1; }));
    EXPECT_TRUE(store.FindFriendship(walker.id, rover.id, nullptr));
    EXPECT_EQ(store.FriendRequests(rover.id), std::vector<uint32_t>{FriendGroup::kFirstAsker});
    // Deleting the mail removes it from the store.
    PacketWriter del(50, 60, 4);
    del.PutU32(0, stored[0].id);
    Send(del);
    ASSERT_TRUE(Frames([&] { return pChar->mails.count(int(stored[0].id)) == 0; }));
    EXPECT_TRUE(store.Mails(rover.id).empty());
    // The relation Walker took on is in the store with its gift taken.
    bool taught = false;
    for (const TestStore::Mentorship& m : store.Mentorships(walker.id))
        taught = taught || (m.teacher == walker.id && m.student == MentoringGroup::kVillageStudent);
    EXPECT_TRUE(taught);
}

TEST_F(SocialGroupsTest, AMailThatCannotBePaidOrNamesNobodyKeepsEverything) {
    Enter("walker01", walker);
    ItemCenter* items = pChar->itemCenter;
    ASSERT_TRUE(Frames([&] { return items->GetItemByIndex(1) != nullptr && pChar->money > 0; }));
    const uint32_t gold = pChar->money;
    const struct {
        const char* to;
        uint32_t gold;
        int32_t index;
    } cases[] = {{"Nobody", 0, 1}, {"Walker", 0, 1}, {"Rover", 100000, 1}, {"Rover", 0, 999}};
    for (const auto& c : cases) {
        PacketWriter mail(MP::kGroup, MP::CMD_SEND, uint16_t(MP::kSendSize));
        mail.PutText(MP::kSendTo, MP::kSendToWidth, c.to);
        mail.PutU32(MP::kSendGold, c.gold);
        mail.PutU32(MP::kSendCounts, 1);
        mail.PutU32(MP::kSendIndexes, uint32_t(c.index));
        Send(mail);
    }
    // A short request is dropped.
    PacketWriter cut(MP::kGroup, MP::CMD_SEND, uint16_t(MP::kSendSize - 1));
    cut.PutText(MP::kSendTo, MP::kSendToWidth, "Rover");
    Send(cut);
    pChar->SendCmd(250, 0);
    ASSERT_TRUE(world->FindLine(101)->Server().WaitForRequest(250, 0, 1, kWaitMs));
    ASSERT_TRUE(Frames([&] { return pChar->money == gold; }));
    EXPECT_EQ(items->GetItemCountByID(ItemGroup::kGiftBase, 1), 5);
    EXPECT_TRUE(world->Store().Mails(rover.id).empty());
}

}  // namespace
