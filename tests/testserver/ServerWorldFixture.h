#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "AccountGroup.h"
#include "LineServer.h"
#include "PlayerGroup.h"
#include "RoleGroup.h"
#include "ServerWorld.h"
#include "TestStore.h"
#include "login/AccountPacket.h"
#include "net/PacketCenter.h"
#include "net/PacketListener.h"
#include "net/ZPacket.h"
#include "support/TempDir.h"
#include "support/WaitFor.h"

// Counts the role lists the client receives and passes them on.
struct RoleListCounter : PacketListener {
    int PacketProcess(ZPacket* p) override {
        if (p->byGroup == AccountPacket::kGroup && p->byCmd == AccountPacket::CMD_ROLE_LIST) ++lists;
        return 0;
    }
    int lists = 0;
};

// A test server on a fresh store with the gateway (index 0) and the game line 101 on free
// ports, and the client's packet center running. A suite adds its groups, then StartWorld().
template <class Base = ::testing::Test>
class ServerWorldFixture : public Base {
protected:
    static constexpr int kLine = 101;
    static constexpr const char* kPassword = "secret99";
    // Waits that span a login cross the server's password hashing: on a loaded machine that
    // alone can take seconds, so the bound is the generous one of every test wait.
    static constexpr int kWaitMs = kWaitLimitMs;

    void SetUp() override {
        Base::SetUp();
        g_packetCenter.Start();
        m_running = true;
        NewWorld();
    }
    void TearDown() override {
        StopWorld();
        Base::TearDown();
    }
    // The client's connection and socket threads end, then the world (once).
    void StopWorld() {
        if (!m_running) return;
        m_running = false;
        g_packetCenter.DisConnectServer();
        g_packetCenter.Stop();
        world.reset();
    }
    // A world without groups on the fixture's store (what an earlier world kept is there).
    void NewWorld() {
        world.reset(new ServerWorld());
        world->SetQuiet(true);
        ASSERT_TRUE(world->Store().Open(data.path()));
        world->AddLine({0, "gate", 0});
        world->AddLine({kLine, "one", 0});
    }
    // Adds a group built from the arguments; the world owns it, the suite may keep the pointer.
    template <class Group, class... Args>
    Group* AddGroup(Args&&... args) {
        Group* group = new Group(std::forward<Args>(args)...);
        world->AddGroup(std::unique_ptr<ProtocolGroup>(group));
        return group;
    }
    // The account, role and player groups that a login and an entry need.
    void AddEntryGroups() {
        AddGroup<AccountGroup>();
        AddGroup<RoleGroup>();
        AddGroup<PlayerGroup>(world->Purse());
    }
    void StartWorld() { ASSERT_TRUE(world->Start("", true)); }
    // The world's log is kept for the test to read instead of silenced; before StartWorld.
    void KeepLog() {
        world->SetQuiet(false);
        world->SetLogSink([this](const std::string& line) {
            std::lock_guard<std::mutex> lock(m_logLock);
            m_log.push_back(line);
        });
    }
    std::vector<std::string> LogLines() {
        std::lock_guard<std::mutex> lock(m_logLock);
        return m_log;
    }
    bool Logged(const std::string& part) {
        for (const std::string& line : LogLines())
            if (line.find(part) != std::string::npos) return true;
        return false;
    }
    LineServer* Line() { return world->FindLine(kLine); }
    uint16_t Port() { return Line()->Port(); }

    // An account with kPassword.
    TestStore::Account AddAccount(const char* account) {
        TestStore::Account found;
        EXPECT_TRUE(world->Store().CreateAccount(account, kPassword)) << account;
        EXPECT_TRUE(world->Store().FindAccount(account, &found)) << account;
        return found;
    }
    // A new account with one role on line 101; the role comes back with its id.
    TestStore::Role AddRole(const char* account, const char* name, uint8_t level = 1, uint8_t job = 1,
                            uint8_t country = 1, uint8_t sex = 0) {
        TestStore::Role role;
        role.accountId = AddAccount(account).id;
        role.line = kLine;
        role.name = name;
        role.level = level;
        role.job = job;
        role.country = country;
        role.sex = sex;
        EXPECT_TRUE(world->Store().AddRole(role)) << name;
        return role;
    }

    TempDir data;
    std::unique_ptr<ServerWorld> world;

private:
    bool m_running = false;
    std::mutex m_logLock;
    std::vector<std::string> m_log;
};
