#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "RoleGroup.h"
#include "ServerWorldFixture.h"
#include "TestStore.h"
#include "engine/base/FileUtils.h"
#include "login/AccountPacket.h"
#include "login/ChooseRoleMenu.h"
#include "net/PacketCenter.h"
#include "net/PacketListener.h"
#include "net/PacketReader.h"
#include "net/ZPacket.h"
#include "state/PlayerPacket.h"
#include "support/PacketPump.h"
#include "support/TempDir.h"

namespace {

using AP = AccountPacket;

struct Reply {
    uint8_t group, cmd;
    std::vector<uint8_t> payload;
};

// Takes every packet of groups 1 and 50 the client receives.
struct Recorder : PacketListener {
    int PacketProcess(ZPacket* p) override {
        if (p->byGroup != AP::kGroup && p->byGroup != PlayerPacket::kGroup) return 0;
        replies.push_back(Reply{p->byGroup, p->byCmd, std::vector<uint8_t>(p->data, p->data + p->wSize)});
        return 1;
    }
    size_t Count(uint8_t group, uint8_t cmd) const {
        size_t n = 0;
        for (const Reply& r : replies) n += r.group == group && r.cmd == cmd;
        return n;
    }
    std::vector<Reply> replies;
};

// A world with one game line whose forbidden words are "GM" and "bad1"; the account
// "walker01" has logged in on it.
class RoleGroupTest : public ServerWorldFixture<> {
protected:
    void SetUp() override {
        engine::FileUtils* files = engine::FileUtils::getInstance();
        m_root = files->getResourceRoot();
        ::mkdir(res.file("cfg").c_str(), 0755);
        std::ofstream(res.file("cfg/Forbid.txt")) << "[forbid]\nCnt=2\n1=GM\n2=bad1\n";
        files->setResourceRoot(res.path());
        ServerWorldFixture::SetUp();
        world->AddDefaultGroups();
        StartWorld();
        account = AddAccount("walker01");
        g_packetCenter.ConnectServer("127.0.0.1", Port());
        ASSERT_TRUE(Await(AP::kGroup, AP::CMD_GREETING));
        PacketWriter login = AP::GameLogin("walker01", "secret99", 1, "device-0001", 10);
        rec.SendPacket(login.Packet());
        ASSERT_TRUE(Await(AP::kGroup, AP::CMD_ROLE_LIST));
    }
    void TearDown() override {
        ServerWorldFixture::TearDown();
        engine::FileUtils::getInstance()->setResourceRoot(m_root);
    }
    // Waits for one more packet of that command than were seen before the call's request.
    bool Await(uint8_t group, uint8_t cmd) {
        const size_t want = ++m_taken[group * 256 + cmd];
        return PumpUntil([&] { return rec.Count(group, cmd) >= want; });
    }
    const Reply& Last(uint8_t group, uint8_t cmd) {
        for (size_t i = rec.replies.size(); i-- > 0;)
            if (rec.replies[i].group == group && rec.replies[i].cmd == cmd) return rec.replies[i];
        static const Reply none{0, 0, {}};
        return none;
    }
    void Create(const char* name, uint8_t sex = 1, uint8_t country = 1, uint8_t job = 2, const char* invite = "") {
        PacketWriter w = AP::CreateRole(name, sex, country, job, invite);
        rec.SendPacket(w.Packet());
    }
    uint8_t AwaitRoleError() {
        if (!Await(PlayerPacket::kGroup, PlayerPacket::CMD_ROLE_ERROR)) return 0;
        const Reply& r = Last(PlayerPacket::kGroup, PlayerPacket::CMD_ROLE_ERROR);
        return r.payload.empty() ? 0 : r.payload[0];
    }
    // The client's own reading of the last role list.
    ACCOUNT_SIMPLEINFOS_Data LastList() {
        ACCOUNT_SIMPLEINFOS_Data list{};
        const Reply& r = Last(AP::kGroup, AP::CMD_ROLE_LIST);
        PacketReader reader(r.payload.data(), r.payload.size());
        list.Read(reader);
        return list;
    }

    TempDir res;
    TestStore::Account account;
    Recorder rec;

private:
    std::string m_root;
    std::map<int, size_t> m_taken;
};

// The count byte: none for the login of an account without roles, the bare count for the
// list after a creation (the new role enters at once), the count with the hundreds digit for
// a login with roles, so that even one role is chosen in the role list.
TEST_F(RoleGroupTest, ALoginWithRolesAsksForTheRoleChoice) {
    EXPECT_EQ(LastList().count, 0);
    Create("Hero");
    ASSERT_TRUE(Await(AP::kGroup, AP::CMD_ROLE_LIST));
    EXPECT_EQ(LastList().count, 1);
    for (const char* next : {"Hero2", ""}) {
        const int roles = *next ? 1 : 2;
        PacketWriter login = AP::GameLogin("walker01", "secret99", 1, "device-0001", 10);
        rec.SendPacket(login.Packet());
        ASSERT_TRUE(Await(AP::kGroup, AP::CMD_ROLE_LIST));
        const ACCOUNT_SIMPLEINFOS_Data list = LastList();
        EXPECT_EQ(list.count, 100 + roles);
        ASSERT_EQ(list.recordCount, roles);
        EXPECT_STREQ(list.records[0].name, "Hero");
        if (!*next) break;
        Create(next);
        ASSERT_TRUE(Await(AP::kGroup, AP::CMD_ROLE_LIST));
        EXPECT_EQ(LastList().count, 2);
    }
}

TEST_F(RoleGroupTest, CreatesARoleAndAnswersWithTheNewList) {
    Create("Hero", 0, 2, 3);
    ASSERT_TRUE(Await(AP::kGroup, AP::CMD_ROLE_LIST));
    const ACCOUNT_SIMPLEINFOS_Data list = LastList();
    ASSERT_EQ(list.RoleCount(), 1);
    EXPECT_STREQ(list.records[0].name, "Hero");
    EXPECT_EQ(list.records[0].job, 3);
    EXPECT_EQ(list.records[0].sex, 0);
    EXPECT_EQ(list.records[0].country, 2);
    EXPECT_EQ(list.records[0].level, 1);
    // Stored: a new world over the same store lists it.
    const std::vector<TestStore::Role> stored = world->Store().ListRoles(account.id, 101);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].name, "Hero");

    // A keeper of the world raises the level of the roles made from then on; the first stays.
    world->SetNewRoleLevel(20);
    PacketWriter login = AP::GameLogin("walker01", "secret99", 1, "device-0001", 10);
    rec.SendPacket(login.Packet());
    ASSERT_TRUE(Await(AP::kGroup, AP::CMD_ROLE_LIST));
    Create("Hero2");
    ASSERT_TRUE(Await(AP::kGroup, AP::CMD_ROLE_LIST));
    TestStore::Role first, second;
    ASSERT_TRUE(world->Store().FindRoleByName("Hero", &first));
    ASSERT_TRUE(world->Store().FindRoleByName("Hero2", &second));
    EXPECT_EQ(first.level, 1);
    EXPECT_EQ(second.level, 20);
}

TEST_F(RoleGroupTest, RefusesTakenForbiddenAndMalformedCreations) {
    Create("Hero");
    ASSERT_TRUE(Await(AP::kGroup, AP::CMD_ROLE_LIST));
    struct Case {
        const char* name;
        uint8_t sex, country, job;
        const char* invite;
        uint8_t error;
    } cases[] = {
        {"Hero", 1, 1, 2, "", RoleGroup::ERROR_NAME_TAKEN},
        {"GMHero", 1, 1, 2, "", RoleGroup::ERROR_NAME_INVALID},
        {"xbad1x", 1, 1, 2, "", RoleGroup::ERROR_NAME_INVALID},
        {"abc", 1, 1, 2, "", RoleGroup::ERROR_NAME_INVALID},
        {"7abc", 1, 1, 2, "", RoleGroup::ERROR_NAME_INVALID},
        {"Ab\r\ncd", 1, 1, 2, "", RoleGroup::ERROR_NAME_INVALID},
        {"\x1b[1mAbc", 1, 1, 2, "", RoleGroup::ERROR_NAME_INVALID},
        {"Abc\x7f", 1, 1, 2, "", RoleGroup::ERROR_NAME_INVALID},
        {"Abc\xd5" "1de", 1, 1, 2, "", RoleGroup::ERROR_NAME_INVALID},     // a lead byte before a digit
        {"Ab\x80" "cd", 1, 1, 2, "", RoleGroup::ERROR_NAME_INVALID},       // no GBK lead byte
        {"Ab\xfe\xfe", 1, 1, 2, "", RoleGroup::ERROR_NAME_INVALID},       // a code GBK leaves unmapped
        {"Walker", 1, 3, 2, "", RoleGroup::ERROR_JOB_COUNTRY},
        {"Walker", 1, 1, 5, "", RoleGroup::ERROR_JOB_COUNTRY},
        {"Walker", 2, 1, 2, "", RoleGroup::ERROR_JOB_COUNTRY},
        {"Walker", 1, 1, 2, "ABCD1234", RoleGroup::ERROR_NO_INVITE},
    };
    for (const Case& c : cases) {
        Create(c.name, c.sex, c.country, c.job, c.invite);
        EXPECT_EQ(AwaitRoleError(), c.error) << c.name;
    }
    EXPECT_EQ(world->Store().ListRoles(account.id, 101).size(), 1u);
    EXPECT_EQ(rec.Count(AP::kGroup, AP::CMD_ROLE_LIST), 2u);   // the login's and the creation's

    // Whole GBK characters pass: six bytes, three characters.
    Create("\xd5\xc5\xc8\xfd\xb7\xe1");  // 张三丰
    ASSERT_TRUE(Await(AP::kGroup, AP::CMD_ROLE_LIST));
    TestStore::Role made;
    EXPECT_TRUE(world->Store().FindRoleByName("\xd5\xc5\xc8\xfd\xb7\xe1", &made));  // 张三丰
}

TEST_F(RoleGroupTest, DeletesRolesUpToLevelTwentyAndListsTheRest) {
    TestStore::Role low;
    low.accountId = account.id;
    low.line = 101;
    low.name = "Low";
    low.level = 20;
    TestStore::Role high = low;
    high.name = "High";
    high.level = 21;
    ASSERT_TRUE(world->Store().AddRole(low));
    ASSERT_TRUE(world->Store().AddRole(high));
    PacketWriter tooHigh = AP::DeleteRole(high.id);
    rec.SendPacket(tooHigh.Packet());
    PacketWriter del = AP::DeleteRole(low.id);
    rec.SendPacket(del.Packet());
    ASSERT_TRUE(Await(AP::kGroup, AP::CMD_ROLE_DELETED));
    EXPECT_EQ(PacketReader(Last(AP::kGroup, AP::CMD_ROLE_DELETED).payload.data(), 4).U32(0), low.id);
    EXPECT_EQ(rec.Count(AP::kGroup, AP::CMD_ROLE_DELETED), 1u);   // the level-21 role stayed
    ASSERT_TRUE(Await(AP::kGroup, AP::CMD_ROLE_LIST));
    const ACCOUNT_SIMPLEINFOS_Data list = LastList();
    ASSERT_EQ(list.RoleCount(), 1);
    EXPECT_EQ(list.records[0].id, high.id);
    ASSERT_EQ(world->Store().ListRoles(account.id, 101).size(), 1u);
    // Another account's role is not this session's to delete.
    TestStore::Role theirs = AddRole("other001", "Theirs", 20);
    PacketWriter foreign = AP::DeleteRole(theirs.id);
    rec.SendPacket(foreign.Packet());
    // Requests are answered in order: once a later deletion is answered, the foreign one was refused.
    TestStore::Role fresh = low;
    fresh.name = "Fresh";
    ASSERT_TRUE(world->Store().AddRole(fresh));
    PacketWriter own = AP::DeleteRole(fresh.id);
    rec.SendPacket(own.Packet());
    ASSERT_TRUE(Await(AP::kGroup, AP::CMD_ROLE_DELETED));
    EXPECT_EQ(PacketReader(Last(AP::kGroup, AP::CMD_ROLE_DELETED).payload.data(), 4).U32(0), fresh.id);
    EXPECT_EQ(rec.Count(AP::kGroup, AP::CMD_ROLE_DELETED), 2u);
    EXPECT_TRUE(world->Store().FindRole(theirs.id, &theirs));
}

}  // namespace
